#pragma once

#include <QWidget>

#include <functional>

class QCheckBox;

// "Confirmation automatique des rendez-vous" of the medical office form. It
// keeps its own copy of the value, taken when it is made.
class AutoConfirmationCheckbox : public QWidget
{
    Q_OBJECT

public:
    AutoConfirmationCheckbox(bool value, std::function<void(bool)> onChanged, QWidget *parent = nullptr);

    bool isTicked() const { return m_ticked; }
    QCheckBox *checkBox() const { return m_box; }

    static inline const QString text = QStringLiteral("Confirmation automatique des rendez-vous");

private:
    QCheckBox *m_box;
    std::function<void(bool)> m_onChanged;
    bool m_ticked;
};
