#pragma once

#include "frame/net/Creation.h"
#include "prescriptions/medication/MedicationRemoteDataSource.h"
#include "prescriptions/medication/MedicationTemplateRemoteDataSource.h"

// The drug database and the medication templates. Only the creation of a
// template catches: the others let an error reach their caller.

class SearchMedicationsUseCase
{
public:
    explicit SearchMedicationsUseCase(MedicationRepository &repository) : m_repository(repository) {}
    QCoro::Task<ApiResult<Medications>> call(QString query) { return m_repository.searchMedications(std::move(query)); }

private:
    MedicationRepository &m_repository;
};

// The data source already turns every error into a failure.
class GetMedicationDetailsUseCase
{
public:
    explicit GetMedicationDetailsUseCase(MedicationRepository &repository) : m_repository(repository) {}
    QCoro::Task<ApiResult<QString>> call(qint64 medicationId) { return m_repository.fetchMedicationDetails(medicationId); }

private:
    MedicationRepository &m_repository;
};

class SearchMedicationTemplatesUseCase
{
public:
    explicit SearchMedicationTemplatesUseCase(MedicationTemplateRepository &repository) : m_repository(repository) {}
    QCoro::Task<ApiResult<PrescriptionTemplates>> call(QString query)
    {
        return m_repository.searchMedicationTemplates(std::move(query));
    }

private:
    MedicationTemplateRepository &m_repository;
};

class GetMedicationTemplateUseCase
{
public:
    explicit GetMedicationTemplateUseCase(MedicationTemplateRepository &repository) : m_repository(repository) {}
    QCoro::Task<ApiResult<MedicationTemplate>> call(qint64 templateId)
    {
        return m_repository.fetchMedicationTemplate(templateId);
    }

private:
    MedicationTemplateRepository &m_repository;
};

// A template needs a name, then at least one line; neither refusal sends
// anything. Every failure carries -1 as its data.
class CreateMedicationTemplateUseCase
{
public:
    explicit CreateMedicationTemplateUseCase(MedicationTemplateRepository &repository) : m_repository(repository) {}
    // Once: after a time-out, the templates are searched by the name sent,
    // and the one found is adopted rather than refused as a double.
    QCoro::Task<ApiResult<qint64>> call(MedicationTemplate medicationTemplate);

    static QCoro::Task<creation::ReadBack<qint64>> findArrived(MedicationTemplateRepository &repository,
                                                               MedicationTemplate sent);
    static const creation::Wording &wording();

private:
    MedicationTemplateRepository &m_repository;
};
