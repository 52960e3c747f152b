#pragma once

#include "patients/CountryRepository.h"
#include "patients/PatientRepository.h"

// The use cases of the patients feature: one class, one `call` each. Only
// the creation catches; the others rely on their data source, which catches
// everything except in the country search.

struct SearchPatientsParams
{
    QString query;
};

class SearchPatients
{
public:
    explicit SearchPatients(PatientRepository &repository) : m_repository(repository) {}
    QCoro::Task<ApiResult<QList<PatientLite>>> call(SearchPatientsParams params)
    {
        return m_repository.search(std::move(params.query));
    }

private:
    PatientRepository &m_repository;
};

class CreatePatientUseCase
{
public:
    explicit CreatePatientUseCase(PatientRepository &repository) : m_repository(repository) {}
    // Never raises: any error is a failure with the error's text, status 500.
    QCoro::Task<ApiResult<int>> call(CreatePatientRequest request);

private:
    PatientRepository &m_repository;
};

struct PatientsPageQuery
{
    int page = 1;
    int size = 10;
};

class GetPatientsPageUseCase
{
public:
    explicit GetPatientsPageUseCase(PatientRepository &repository) : m_repository(repository) {}
    QCoro::Task<PagedApiResult<PatientListItem>> call(PatientsPageQuery query)
    {
        return m_repository.getPage(query.page, query.size);
    }

private:
    PatientRepository &m_repository;
};

struct ArchivePatientParams
{
    int patientId = 0;
};

class ArchivePatientUseCase
{
public:
    explicit ArchivePatientUseCase(PatientRepository &repository) : m_repository(repository) {}
    QCoro::Task<ApiResult<bool>> call(ArchivePatientParams params) { return m_repository.archive(params.patientId); }

private:
    PatientRepository &m_repository;
};

class SavePatientUseCase
{
public:
    explicit SavePatientUseCase(PatientRepository &repository) : m_repository(repository) {}
    QCoro::Task<ApiResult<bool>> call(SavePatientRequest request) { return m_repository.save(std::move(request)); }

private:
    PatientRepository &m_repository;
};

struct SearchCountriesParams
{
    QString query;
};

class SearchCountriesUseCase
{
public:
    explicit SearchCountriesUseCase(CountryRepository &repository) : m_repository(repository) {}
    // Raises when the reply holds no list of countries.
    QCoro::Task<ApiResult<QList<Country>>> call(SearchCountriesParams params)
    {
        return m_repository.search(std::move(params.query));
    }

private:
    CountryRepository &m_repository;
};
