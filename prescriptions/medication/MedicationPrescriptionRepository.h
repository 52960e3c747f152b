/*
 * Passes the reading of current treatments, the stopping of a treatment and the deletion of a
 * prescription on to a remote data source, and hands back the task it gives.
 */
#pragma once

#include "prescriptions/medication/MedicationPrescriptionRemoteDataSource.h"

#include <memory>

// Holds its one remote data source and forwards to it unchanged.
class MedicationPrescriptionRepository
{
public:
    // Takes ownership of the source, which must not be null: each call goes through it.
    explicit MedicationPrescriptionRepository(std::unique_ptr<MedicationPrescriptionRemoteDataSource> source)
        : m_source(std::move(source))
    {
    }

    QCoro::Task<ApiResult<CurrentTreatments>> fetchCurrentTreatments(int patientId)
    {
        return m_source->fetchCurrentTreatments(patientId);
    }
    QCoro::Task<ApiResult<bool>> stopTreatment(int lineId) { return m_source->stopTreatment(lineId); }
    QCoro::Task<ApiResult<bool>> deleteMedicationPrescription(qint64 id)
    {
        return m_source->deleteMedicationPrescription(id);
    }

private:
    std::unique_ptr<MedicationPrescriptionRemoteDataSource> m_source;
};
