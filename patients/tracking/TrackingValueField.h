#pragma once

#include "frame/ui/controls/LabeledTextField.h"

// A measured value as typed: an optional minus sign, digits, one decimal
// separator, digits. A typed comma becomes a point; a keystroke that would
// break the pattern is not taken. The change callback sees every text, the
// empty one included.
class TrackingValueField : public LabeledTextField
{
    Q_OBJECT

public:
    TrackingValueField(bool readOnly, std::function<void(const QString &)> onChanged, const QString &initialText,
                       const QString &label, QWidget *parent = nullptr);

    // The filter alone: the text to keep when `typed` follows `previous`.
    static QString filtered(const QString &typed, const QString &previous);
};
