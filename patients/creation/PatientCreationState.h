#pragma once

#include "frame/net/ApiResult.h"
#include "frame/net/Creation.h"
#include "frame/state/StateHolder.h"
#include "patients/Patient.h"
#include "patients/PatientRequests.h"

// The patient being created on "/patients/creer". Each opening of the page
// starts a new one.
class PatientCreationState : public StateHolder
{
    Q_OBJECT

public:
    explicit PatientCreationState(QObject *parent = nullptr);

    Patient patient;

    // A blank patient (male, born in Morocco) named from the typed text: the
    // first word is the first name, the rest the last name. Does not notify.
    void startNew(const QString &initialText);
    // Sends the patient; the new id on success. Never raises. After a
    // creation left unanswered, the patient sent then is looked for first and
    // its id adopted, so that pressing again never makes a second patient.
    QCoro::Task<ApiResult<int>> create();

    void clearForLogout() override;

private:
    QCoro::Task<ApiResult<int>> send();

};

namespace patientreadback {

// The newest patient found by name with the first name, last name and
// birthday sent. Never raises.
QCoro::Task<creation::ReadBack<int>> findPatient(CreatePatientRequest sent);

const creation::Wording &wording();

} // namespace patientreadback
