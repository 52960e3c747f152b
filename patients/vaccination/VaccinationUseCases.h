/*
 * Gives each vaccination operation its own object, which takes its parameters in a struct and
 * returns the task of an ApiResult. Reading, deleting and searching go straight to the repository;
 * saving first checks the patient and the vaccine, then separates changes from creations. The use
 * cases hold a reference to a repository they do not own.
 */
#pragma once

#include "frame/net/Creation.h"
#include "patients/vaccination/VaccinationRepository.h"

struct CreateVaccineInjectionParams
{
    VaccineInjection injection;
};

// Saves a new or changed injection. The patient is checked before the
// vaccine, so an injection lacking both reports the patient alone. A new one
// is created once: after a time-out, the patient's injections are read first.
class CreateVaccineInjectionUseCase
{
public:
    explicit CreateVaccineInjectionUseCase(VaccinationRepository &repository) : m_repository(repository) {}

    // A plain function, not a coroutine: the checks run at once and the caller gets the task of
    // the path chosen.
    QCoro::Task<ApiResult<int>> call(CreateVaccineInjectionParams params)
    {
        // 0 stands for no patient; a refusal here comes back without a request being sent.
        if (params.injection.patientId == 0)
            return ApiResult<int>::failureAsync(QStringLiteral("Le patient est requis"));
        if (params.injection.vaccineId == 0)
            return ApiResult<int>::failureAsync(QStringLiteral("Le vaccin est requis"));
        // A positive id, say 42, names a stored injection, so it is sent as a change with no
        // read-back. An id of 0 or less goes to createOnce.
        if (params.injection.id > 0)
            return guard::asFailure(m_repository.saveInjection(std::move(params.injection)));
        return createOnce(std::move(params.injection));
    }

    // The patient's injection of that vaccine, that day, with that lot.
    static QCoro::Task<creation::ReadBack<int>> findArrived(VaccinationRepository &repository, VaccineInjection sent);
    static const creation::Wording &wording();

private:
    QCoro::Task<ApiResult<int>> createOnce(VaccineInjection injection);

    // Borrowed: it must outlive this object and the creations it starts.
    VaccinationRepository &m_repository;
};

struct GetPatientVaccineInjectionsParams
{
    int patientId = 0;
};

class GetPatientVaccineInjectionsUseCase
{
public:
    explicit GetPatientVaccineInjectionsUseCase(VaccinationRepository &repository) : m_repository(repository) {}

    QCoro::Task<ApiResult<QList<VaccineInjection>>> call(GetPatientVaccineInjectionsParams params)
    {
        return m_repository.fetchPatientInjections(params.patientId);
    }

private:
    VaccinationRepository &m_repository;
};

struct DeleteVaccineInjectionParams
{
    int id = 0;
};

class DeleteVaccineInjectionUseCase
{
public:
    explicit DeleteVaccineInjectionUseCase(VaccinationRepository &repository) : m_repository(repository) {}

    QCoro::Task<ApiResult<bool>> call(DeleteVaccineInjectionParams params)
    {
        return m_repository.deleteInjection(params.id);
    }

private:
    VaccinationRepository &m_repository;
};

struct SearchVaccinesParams
{
    QString text;
};

class SearchVaccinesUseCase
{
public:
    explicit SearchVaccinesUseCase(VaccinationRepository &repository) : m_repository(repository) {}

    // The text is passed on as given; the data source answers one made of dots alone without a
    // request.
    QCoro::Task<ApiResult<QList<Vaccine>>> call(SearchVaccinesParams params)
    {
        return m_repository.searchVaccines(std::move(params.text));
    }

private:
    VaccinationRepository &m_repository;
};
