#include "patients/tracking/TrackingValueField.h"

#include <QRegularExpression>

namespace {

LabeledTextFieldParams trackingFieldParams(bool readOnly, std::function<void(const QString &)> onChanged,
                                           const QString &initialText, const QString &label)
{
    LabeledTextFieldParams p;
    p.initialValue = initialText;
    p.label = label;
    p.required = false;
    p.readOnly = readOnly;
    p.keyboardType = FieldKind::Number;
    auto accepted = std::make_shared<QString>(initialText);
    p.inputFormatters = {[accepted](const QString &typed) {
        *accepted = TrackingValueField::filtered(typed, *accepted);
        return *accepted;
    }};
    // An emptied field reaches its owner too: a value the user cleared is no
    // longer a value, and must not be saved with the text it had before.
    p.onChanged = std::move(onChanged);
    return p;
}

} // namespace

TrackingValueField::TrackingValueField(bool readOnly, std::function<void(const QString &)> onChanged,
                                       const QString &initialText, const QString &label, QWidget *parent)
    : LabeledTextField(trackingFieldParams(readOnly, std::move(onChanged), initialText, label), parent)
{
    setObjectName(QStringLiteral("trackingValueField"));
}

QString TrackingValueField::filtered(const QString &typed, const QString &previous)
{
    static const QRegularExpression pattern(QStringLiteral("^-?\\d*\\.?\\d*$"));
    QString text = typed;
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    if (pattern.match(text).hasMatch())
        return text;
    // What breaks the pattern is not taken; what was there stays.
    return pattern.match(previous).hasMatch() ? previous : QString();
}
