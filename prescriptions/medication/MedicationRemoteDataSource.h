#pragma once

#include "frame/net/RemoteDataSource.h"
#include "consultations/documents/MedicationPrescription.h"

#include <memory>

using Medications = QList<Medication>;

// The drug database: the search by name and a medication's monograph.
class MedicationRemoteDataSource : public RemoteDataSource
{
public:
    // GET "/api/v1/medications/search/<text>", the text as one encoded segment.
    // HTTP 200 reads "data"; another 2xx status is an empty failure.
    QCoro::Task<ApiResult<Medications>> searchMedications(QString query);
    // GET "/api/v1/medications/details/<id>": the monograph in Markdown, "" when
    // "data" is null. Every error on the way becomes a failure with its text.
    QCoro::Task<ApiResult<QString>> fetchMedicationDetails(qint64 medicationId);
};

// Holds its one remote data source and forwards to it unchanged.
class MedicationRepository
{
public:
    explicit MedicationRepository(std::unique_ptr<MedicationRemoteDataSource> source) : m_source(std::move(source)) {}

    QCoro::Task<ApiResult<Medications>> searchMedications(QString query)
    {
        return m_source->searchMedications(std::move(query));
    }
    QCoro::Task<ApiResult<QString>> fetchMedicationDetails(qint64 medicationId)
    {
        return m_source->fetchMedicationDetails(medicationId);
    }

private:
    std::unique_ptr<MedicationRemoteDataSource> m_source;
};
