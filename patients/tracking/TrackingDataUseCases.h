#pragma once

#include "frame/net/Creation.h"
#include "patients/tracking/TrackingDataRepository.h"

// The use cases over the tracking data; each returns the repository's result,
// which never raises (the repository turns every error into a failure).

class AutocompleteTrackingDataUseCase
{
public:
    explicit AutocompleteTrackingDataUseCase(TrackingDataRepository &repository) : m_repository(repository) {}
    // Also finds the definition of the body-mass index, by the text "IMC".
    QCoro::Task<ApiResult<TrackingDataDefinitions>> call(QString text)
    {
        return m_repository.fetchTrackingDataAutocomplete(std::move(text));
    }

private:
    TrackingDataRepository &m_repository;
};

class GetBiologicalTrackingDataUseCase
{
public:
    explicit GetBiologicalTrackingDataUseCase(TrackingDataRepository &repository) : m_repository(repository) {}
    QCoro::Task<ApiResult<TrackingDataDefinitions>> call() { return m_repository.fetchBiologicalTrackingData(); }

private:
    TrackingDataRepository &m_repository;
};

class DeleteTrackingValueUseCase
{
public:
    explicit DeleteTrackingValueUseCase(TrackingDataRepository &repository) : m_repository(repository) {}
    QCoro::Task<ApiResult<bool>> call(int valueId) { return m_repository.deleteTrackingValue(valueId); }

private:
    TrackingDataRepository &m_repository;
};

struct AddTrackingDataParams
{
    TrackingDataDefinition definition;
    QString valueText;
};

// Checks the form, then gives the definition's id: an existing definition's
// own, or the one the back-end gives a new definition.
class AddTrackingDataUseCase
{
public:
    explicit AddTrackingDataUseCase(TrackingDataRepository &repository) : m_repository(repository) {}
    QCoro::Task<ApiResult<int>> call(AddTrackingDataParams params);

    // Once: after a time-out, the catalogue is searched for the description
    // sent, and the definition found is adopted, never refused as a double.
    static QCoro::Task<creation::ReadBack<int>> findArrived(TrackingDataRepository &repository,
                                                            TrackingDataDefinition sent);
    static const creation::Wording &wording();

    static inline const QString descriptionRequired = QStringLiteral("La description est obligatoire");
    static inline const QString valueRequired = QStringLiteral("La valeur est obligatoire");
    static inline const QString valueNotANumber = QStringLiteral("La valeur doit être un nombre");
    static inline const QString notCreated = QStringLiteral("La donnée de suivi n'a pas pu être créée");

private:
    TrackingDataRepository &m_repository;
};

struct TrackingChartParams
{
    int patientId = 0;
    int definitionId = 0;
};

class GetTrackingChartUseCase
{
public:
    explicit GetTrackingChartUseCase(TrackingDataRepository &repository) : m_repository(repository) {}
    QCoro::Task<ApiResult<TrackingDataValues>> call(TrackingChartParams params)
    {
        return m_repository.fetchTrackingChart(params.patientId, params.definitionId);
    }

private:
    TrackingDataRepository &m_repository;
};

class GetNewConsultationTrackingValuesUseCase
{
public:
    explicit GetNewConsultationTrackingValuesUseCase(TrackingDataRepository &repository) : m_repository(repository) {}
    QCoro::Task<ApiResult<TrackingDataValues>> call(int patientId)
    {
        return m_repository.fetchNewConsultationTrackingValues(patientId);
    }

private:
    TrackingDataRepository &m_repository;
};
