#pragma once

#include "frame/net/RemoteDataSource.h"
#include "patients/record/CurrentTreatment.h"
#include "patients/treatments/PrescriptionSummary.h"

#include <QStringList>

// The requests of saved medication prescriptions: the patient record's
// current treatments, a prescription or a patient's prescriptions read back,
// one line deleted or stopped, and the posology suggestions.
class MedicationPrescriptionRemoteDataSource : public RemoteDataSource
{
public:
    // GET "/api/v1/medicalPrescriptions/current-treatment/<patient id>".
    QCoro::Task<ApiResult<CurrentTreatments>> fetchCurrentTreatments(int patientId);
    // PUT "/api/v1/medicalPrescriptions/line/<id>/stop-treatment" with {}: only
    // HTTP 200 with "data" true is a success.
    QCoro::Task<ApiResult<bool>> stopTreatment(qint64 lineId);
    // DELETE "/api/v1/medicalPrescriptions/<id>": only HTTP 200 with "data" true
    // is a success; otherwise the reply's "message" and "data". Errors pass.
    QCoro::Task<ApiResult<bool>> deleteMedicationPrescription(qint64 id);

    // GET "/api/v1/medicalPrescriptions/<id>": HTTP 200 reads "data"; another
    // 2xx status is a failure with the reply's "message".
    QCoro::Task<ApiResult<PrescriptionSummary>> fetchMedicationPrescription(qint64 id);
    // GET "/api/v1/medicalPrescriptions/patient/<id>": HTTP 200 with "success"
    // not false reads "data"; otherwise the reply's "message".
    QCoro::Task<ApiResult<PrescriptionSummaries>> fetchPatientPrescriptions(qint64 patientId);
    // DELETE "/api/v1/medicalPrescriptions/line/<id>": as stopTreatment.
    QCoro::Task<ApiResult<bool>> deletePrescriptionLine(qint64 lineId);
    // GET "/api/v1/medicalPrescriptions/autocomplete-posology/<text>/<medication id>",
    // the text as one encoded segment. "data" is read whatever the status.
    QCoro::Task<QStringList> suggestPosology(qint64 medicationId, QString text);
};
