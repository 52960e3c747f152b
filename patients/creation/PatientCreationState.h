#pragma once

#include "frame/net/ApiResult.h"
#include "frame/state/StateHolder.h"
#include "patients/Patient.h"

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
    // Sends the patient; the new id on success. Never raises.
    QCoro::Task<ApiResult<int>> create();

    void clearForLogout() override;

private:
    QCoro::Task<ApiResult<int>> send();
};
