#pragma once

#include "patients/Patient.h"

#include <QPointer>
#include <QWidget>

class BirthplacePicker;
class LabeledTextField;
class PatientIdentityFormState;
class QButtonGroup;
class QGridLayout;
class QRadioButton;

// The identity card of a patient: sex, names, birth, identity number, maiden
// name, contact and occupation. It edits the patient it is given in place
// (the creation page's, or the administrative tab's copy) and tells
// `PatientIdentityFormState` after every edit.
class PatientIdentityForm : public QWidget
{
    Q_OBJECT

public:
    PatientIdentityForm(const QString &title, Patient *patient, QWidget *parent = nullptr);

    // Runs every field's validator; each shows its message.
    bool validate();

    QRadioButton *femaleRadio() const { return m_female; }
    QRadioButton *maleRadio() const { return m_male; }
    LabeledTextField *field(const QString &objectName) const;
    BirthplacePicker *birthplacePicker() const { return m_birthplace; }

    // Points the form at another patient and shows its values.
    void setPatient(Patient *patient);

private:
    void build(const QString &title);
    LabeledTextField *addField(const QString &name, const QString &label, const QString &value, bool required,
                               const QString &requiredMessage, std::function<void(const QString &)> onChanged,
                               bool words = false, bool date = false, bool readOnly = false);
    void makeMaidenNameField();
    void edited();
    void refresh();

    Patient *m_patient;
    QGridLayout *m_grid = nullptr;
    QButtonGroup *m_group = nullptr;
    QRadioButton *m_female = nullptr;
    QRadioButton *m_male = nullptr;
    BirthplacePicker *m_birthplace = nullptr;
    LabeledTextField *m_lastName = nullptr;
    LabeledTextField *m_firstName = nullptr;
    LabeledTextField *m_birthday = nullptr;
    LabeledTextField *m_identityNumber = nullptr;
    QPointer<LabeledTextField> m_maidenName;
    LabeledTextField *m_address = nullptr;
    LabeledTextField *m_phone = nullptr;
    LabeledTextField *m_email = nullptr;
    LabeledTextField *m_occupation = nullptr;
    bool m_maidenReadOnly = true;
};
