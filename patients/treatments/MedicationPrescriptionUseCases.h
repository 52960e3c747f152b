#pragma once

#include "patients/treatments/MedicationPrescriptionRepository.h"

// The use cases of saved medication prescriptions. None catches: an error on
// the way reaches the caller, which reports it.

// A saved prescription read back by its id.
class GetMedicationPrescriptionUseCase
{
public:
    explicit GetMedicationPrescriptionUseCase(MedicationPrescriptionRepository &repository) : m_repository(repository)
    {
    }
    QCoro::Task<ApiResult<PrescriptionSummary>> call(qint64 prescriptionId)
    {
        return m_repository.fetchMedicationPrescription(prescriptionId);
    }

private:
    MedicationPrescriptionRepository &m_repository;
};

// Every saved medication prescription of a patient.
class GetPatientPrescriptionsUseCase
{
public:
    explicit GetPatientPrescriptionsUseCase(MedicationPrescriptionRepository &repository) : m_repository(repository) {}
    QCoro::Task<ApiResult<PrescriptionSummaries>> call(qint64 patientId)
    {
        return m_repository.fetchPatientPrescriptions(patientId);
    }

private:
    MedicationPrescriptionRepository &m_repository;
};

// One saved line of a prescription removed on the back-end.
class DeletePrescriptionLineUseCase
{
public:
    explicit DeletePrescriptionLineUseCase(MedicationPrescriptionRepository &repository) : m_repository(repository) {}
    QCoro::Task<ApiResult<bool>> call(qint64 lineId) { return m_repository.deletePrescriptionLine(lineId); }

private:
    MedicationPrescriptionRepository &m_repository;
};

// The posologies the back-end suggests for a medication and a typed text.
class SuggestPosologyUseCase
{
public:
    explicit SuggestPosologyUseCase(MedicationPrescriptionRepository &repository) : m_repository(repository) {}
    QCoro::Task<ApiResult<QStringList>> call(qint64 medicationId, QString text)
    {
        QStringList suggestions = co_await m_repository.suggestPosology(medicationId, std::move(text));
        co_return ApiResult<QStringList>::success(std::move(suggestions));
    }

private:
    MedicationPrescriptionRepository &m_repository;
};
