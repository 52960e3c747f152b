#pragma once

#include "administration/users/UserCreationState.h"
#include "frame/ui/controls/LabeledTextField.h"

#include <QCoro/QCoroTask>
#include <QWidget>

class AppDropdown;
class CancelEntryButton;
class LoadingButton;
class QLabel;
class QRadioButton;

// "Création d'un utilisateur", in the side panel. The chosen role shows and
// hides rows in place, all below the rows every role shows, so that no shown
// row moves; what a hidden row holds stays typed but is not sent.
class UserCreationForm : public QWidget
{
    Q_OBJECT

public:
    explicit UserCreationForm(QWidget *parent = nullptr);

    UserCreationState &state() { return m_state; }
    LabeledTextField *field(const QString &objectName) const;
    AppDropdown *roleDropdown() const { return m_role; }
    AppDropdown *specialityDropdown() const { return m_speciality; }
    QLabel *roleMessage() const { return m_roleMessage; }
    QRadioButton *femaleRadio() const { return m_female; }
    QRadioButton *maleRadio() const { return m_male; }
    QWidget *sexRow() const { return m_sexRow; }
    LoadingButton *createButton() const { return m_create; }
    CancelEntryButton *cancelButton() const { return m_cancel; }

    // The rows the role shows now, by object name, in order.
    QStringList shownRows() const;

private:
    LabeledTextField *addField(const char *name, LabeledTextFieldParams params, QWidget *parent);
    void refreshRows();
    bool validate();
    QCoro::Task<> createUser();

    UserCreationState m_state;
    QWidget *m_form = nullptr;
    QList<QWidget *> m_rows;
    AppDropdown *m_role = nullptr;
    QWidget *m_roleRow = nullptr;
    QLabel *m_roleMessage = nullptr;
    AppDropdown *m_speciality = nullptr;
    QWidget *m_sexRow = nullptr;
    QRadioButton *m_female = nullptr;
    QRadioButton *m_male = nullptr;
    CancelEntryButton *m_cancel = nullptr;
    LoadingButton *m_create = nullptr;
};
