#pragma once

#include <QCoro/QCoroTask>
#include <QWidget>

class LoadingButton;
class CancelEntryButton;
class QStackedWidget;
class PatientIdentityForm;

// The record's administrative panel: the identity form over a copy of the
// record's patient. "Annuler" brings the record's values back; "Enregistrer"
// saves, and only a successful save reaches the record's header.
class PatientAdministrativeTab : public QWidget
{
    Q_OBJECT

public:
    explicit PatientAdministrativeTab(QWidget *parent = nullptr);
    ~PatientAdministrativeTab() override;

    PatientIdentityForm *form() const { return m_form; }
    LoadingButton *saveButton() const { return m_save; }
    CancelEntryButton *cancelButton() const { return m_cancel; }

private:
    void refresh();
    QCoro::Task<> save();
    void discardEdits();

    QStackedWidget *m_body = nullptr;
    QWidget *m_placeholder = nullptr;
    PatientIdentityForm *m_form = nullptr;
    LoadingButton *m_save = nullptr;
    CancelEntryButton *m_cancel = nullptr;
};
