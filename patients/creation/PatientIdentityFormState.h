#pragma once

#include "frame/state/StateHolder.h"
#include "patients/Patient.h"

// The patient that the identity form is editing. The form writes straight
// into the patient it was given (owned by the creation page or the
// administrative tab); this holder only points at it and tells the listeners.
class PatientIdentityFormState : public StateHolder
{
    Q_OBJECT

public:
    explicit PatientIdentityFormState(QObject *parent = nullptr);

    Patient *patient() const { return m_patient; }
    // Set by the form for the patient it was given; does not notify.
    void setPatient(Patient *patient) { m_patient = patient; }

    void setGender(Gender gender);

    void clearForLogout() override { m_patient = nullptr; }

private:
    Patient *m_patient = nullptr;
};
