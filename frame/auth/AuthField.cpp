/*
 * Builds a caption, a line edit and a hidden error label in a column, and keeps the label in step
 * with the text. Typing leads to validate() when the field checks each change or already shows an
 * error, and then to edited(); the enter key leads to submitted().
 */
#include "frame/auth/AuthField.h"

#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QVBoxLayout>

AuthField::AuthField(const QString &label, const QString &requiredMessage, QWidget *parent)
    : QWidget(parent)
    , m_requiredMessage(requiredMessage)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto *caption = new QLabel(label, this);
    caption->setObjectName(QStringLiteral("fieldLabel"));
    caption->setStyleSheet(QStringLiteral("font-size: 13px; font-weight: 500; color: #424242;"));
    layout->addWidget(caption);
    m_edit = new QLineEdit(this);
    m_edit->setMinimumHeight(44);
    m_edit->setAccessibleName(label);
    caption->setBuddy(m_edit);
    layout->addWidget(m_edit);
    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("fieldError"));
    m_error->setTextFormat(Qt::PlainText);
    m_error->setStyleSheet(QStringLiteral("font-size: 12px; color: #D32F2F;"));
    m_error->hide();
    layout->addWidget(m_error);
    // textEdited fires for the user's typing, not for setText(). Validation runs before edited(),
    // so listeners find the error already up to date.
    connect(m_edit, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (m_validateOnChange)
            validate();
        else if (m_error->isVisible() && !text.isEmpty())
            validate();
        Q_EMIT edited(text);
    });
    connect(m_edit, &QLineEdit::returnPressed, this, &AuthField::submitted);
}

QString AuthField::text() const
{
    return m_edit->text();
}

QString AuthField::errorText() const
{
    // isHidden() reflects the explicit hide or show, so the message is returned even while the
    // form itself is not on screen.
    return m_error->isHidden() ? QString() : m_error->text();
}

void AuthField::setHidden(bool hidden)
{
    m_edit->setEchoMode(hidden ? QLineEdit::Password : QLineEdit::Normal);
}

bool AuthField::validate()
{
    // The text is not trimmed: a single space counts as filled in.
    const bool valid = m_requiredMessage.isEmpty() || !m_edit->text().isEmpty();
    m_error->setText(valid ? QString() : m_requiredMessage);
    m_error->setVisible(!valid);
    m_edit->setProperty("invalid", !valid);
    // A style sheet rule on the "invalid" property is evaluated again only when the widget is
    // repolished.
    m_edit->style()->unpolish(m_edit);
    m_edit->style()->polish(m_edit);
    return valid;
}
