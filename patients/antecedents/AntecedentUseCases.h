#pragma once

#include "frame/net/Creation.h"
#include "frame/ui/controls/AutocompleteOption.h"
#include "patients/antecedents/MedicalComponentRepository.h"
#include "patients/antecedents/PathologyRepository.h"

// The antecedent operations, one class and one `call` each. Their checks run
// in order and stop at the first that fails. Only the creation catches.

struct CreateMedicalComponentParams
{
    MedicalComponent component;
};

class CreateMedicalComponentUseCase
{
public:
    explicit CreateMedicalComponentUseCase(MedicalComponentRepository &repository) : m_repository(repository) {}

    // Never raises; every failure carries the data 0. Once: after a time-out,
    // the patient's antecedents are read before anything is sent again.
    QCoro::Task<ApiResult<int>> call(CreateMedicalComponentParams params);

    // The patient's antecedent of that category with the description,
    // pathology and dates sent.
    static QCoro::Task<creation::ReadBack<int>> findArrived(MedicalComponentRepository &repository, MedicalComponent sent);
    static const creation::Wording &wording();

private:
    static QCoro::Task<ApiResult<int>> send(MedicalComponentRepository &repository, MedicalComponent component);

    MedicalComponentRepository &m_repository;
};

struct UpdateMedicalComponentParams
{
    MedicalComponent component;
};

class UpdateMedicalComponentUseCase
{
public:
    explicit UpdateMedicalComponentUseCase(MedicalComponentRepository &repository) : m_repository(repository) {}

    // Refusals carry the data false; a transport error is raised.
    QCoro::Task<ApiResult<bool>> call(UpdateMedicalComponentParams params);

private:
    MedicalComponentRepository &m_repository;
};

struct DeleteMedicalComponentParams
{
    int id = 0;
};

class DeleteMedicalComponentUseCase
{
public:
    explicit DeleteMedicalComponentUseCase(MedicalComponentRepository &repository) : m_repository(repository) {}

    QCoro::Task<ApiResult<bool>> call(DeleteMedicalComponentParams params);

private:
    MedicalComponentRepository &m_repository;
};

struct SearchPathologiesParams
{
    QString text;
};

class SearchPathologiesUseCase
{
public:
    explicit SearchPathologiesUseCase(PathologyRepository &repository) : m_repository(repository) {}

    // The suggestions for a text: each found pathology with its label. An
    // empty text asks nothing; a refusal gives none; a transport error is raised.
    QCoro::Task<AutocompleteAnswer> call(SearchPathologiesParams params);

private:
    PathologyRepository &m_repository;
};

namespace antecedentChecks {
inline const QString invalidPatient = QStringLiteral("L'identifiant du patient est invalide.");
inline const QString invalidComponent = QStringLiteral("L'identifiant du composant médical est invalide.");
inline const QString emptyDescription = QStringLiteral("La description ne peut pas être vide.");
inline const QString startAfterEnd = QStringLiteral("La date de début doit être inférieure à la date de fin.");
} // namespace antecedentChecks
