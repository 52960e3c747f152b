#include "patients/creation/PatientIdentityFormState.h"

PatientIdentityFormState::PatientIdentityFormState(QObject *parent)
    : StateHolder(parent)
{
}

void PatientIdentityFormState::setGender(Gender gender)
{
    if (!m_patient)
        return;
    m_patient->gender = gender;
    // A sex chosen by hand replaces whatever text the back-end had sent.
    m_patient->unknownGenderText.clear();
    if (gender == Gender::male)
        m_patient->maidenName.clear();
    notify();
}
