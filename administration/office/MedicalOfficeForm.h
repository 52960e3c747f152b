#pragma once

#include "administration/office/MedicalOffice.h"

#include <QCoro/QCoroTask>
#include <QWidget>

class AutoConfirmationCheckbox;
class CancelEntryButton;
class LabeledTextField;
class LoadingButton;
class QLabel;
class QStackedWidget;
class RemoteView;

// "Mon cabinet": the practice's record, loaded anew each time the section is
// made and edited in place; "Enregistrer" sends it whole.
class MedicalOfficeForm : public QWidget
{
    Q_OBJECT

public:
    explicit MedicalOfficeForm(QWidget *parent = nullptr);

    const MedicalOffice &office() const { return m_office; }
    bool isLoaded() const { return m_loaded; }
    // The field of an office value by its object name ("nameField"…), once loaded.
    LabeledTextField *field(const QString &objectName) const;
    AutoConfirmationCheckbox *confirmationBox() const { return m_confirmation; }
    LoadingButton *saveButton() const { return m_save; }
    CancelEntryButton *cancelButton() const { return m_cancel; }
    QLabel *errorLabel() const { return m_error; }

private:
    QCoro::Task<> load();
    QCoro::Task<> save();
    void buildForm();

    MedicalOffice m_office;
    bool m_loaded = false;
    RemoteView *m_remote = nullptr;
    QStackedWidget *m_stack = nullptr;
    QLabel *m_error = nullptr;
    QWidget *m_card = nullptr;
    AutoConfirmationCheckbox *m_confirmation = nullptr;
    CancelEntryButton *m_cancel = nullptr;
    LoadingButton *m_save = nullptr;
};
