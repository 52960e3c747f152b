/*
 * Passes the calls of the prescription use cases on to the remote data source. Each method returns
 * the source's own task without awaiting it, so errors surface where the caller awaits. Those
 * tasks are coroutines of the source, which dies with this object: keep the repository alive until
 * they finish.
 */
#pragma once

#include "patients/treatments/MedicationPrescriptionRemoteDataSource.h"

#include <memory>

// Holds its one remote data source and forwards to it unchanged.
class MedicationPrescriptionRepository
{
public:
    // Takes sole ownership. The source must not be null, as the methods use it unchecked.
    explicit MedicationPrescriptionRepository(std::unique_ptr<MedicationPrescriptionRemoteDataSource> source)
        : m_source(std::move(source))
    {
    }

    QCoro::Task<ApiResult<CurrentTreatments>> fetchCurrentTreatments(int patientId)
    {
        return m_source->fetchCurrentTreatments(patientId);
    }
    QCoro::Task<ApiResult<bool>> stopTreatment(qint64 lineId) { return m_source->stopTreatment(lineId); }
    QCoro::Task<ApiResult<bool>> deleteMedicationPrescription(qint64 id)
    {
        return m_source->deleteMedicationPrescription(id);
    }
    QCoro::Task<ApiResult<PrescriptionSummary>> fetchMedicationPrescription(qint64 id)
    {
        return m_source->fetchMedicationPrescription(id);
    }
    QCoro::Task<ApiResult<PrescriptionSummaries>> fetchPatientPrescriptions(qint64 patientId)
    {
        return m_source->fetchPatientPrescriptions(patientId);
    }
    QCoro::Task<ApiResult<bool>> deletePrescriptionLine(qint64 lineId)
    {
        return m_source->deletePrescriptionLine(lineId);
    }
    QCoro::Task<QStringList> suggestPosology(qint64 medicationId, QString text)
    {
        // Moved, as this copy of the text is not needed afterwards.
        return m_source->suggestPosology(medicationId, std::move(text));
    }

private:
    std::unique_ptr<MedicationPrescriptionRemoteDataSource> m_source;
};
