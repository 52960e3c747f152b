#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;

// A labelled text field of the sign-in and sign-up forms: its label above,
// its message under it when validation fails.
class AuthField : public QWidget
{
    Q_OBJECT

public:
    AuthField(const QString &label, const QString &requiredMessage, QWidget *parent = nullptr);

    QLineEdit *edit() const { return m_edit; }
    QLabel *errorLabel() const { return m_error; }
    QString text() const;
    QString errorText() const;

    void setHidden(bool hidden); // hidden characters
    // Validates at each change once the user has typed in it.
    void setValidateOnChange(bool on) { m_validateOnChange = on; }

    // An empty text fails with the required message; a field without one never fails.
    bool validate();

Q_SIGNALS:
    void edited(const QString &text);
    void submitted();

private:
    QLineEdit *m_edit = nullptr;
    QLabel *m_error = nullptr;
    QString m_requiredMessage;
    bool m_validateOnChange = false;
};
