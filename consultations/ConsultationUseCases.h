#pragma once

#include "consultations/ConsultationRepositories.h"
#include "frame/ui/controls/AutocompleteOption.h"
#include "patients/treatments/MedicationPrescriptionRepository.h"

#include <QList>

struct CreateConsultationParams { Consultation consultation; };
struct UpdateConsultationParams { Consultation consultation; };
struct ConsultationIdParams { int consultationId = 0; };
struct SubjectQueryParams { QString text; };
struct DentalCareIdParams { int id = 0; };
struct ExternalDocumentIdParams { int id = 0; };
struct ParamedicalPrescriptionIdParams { int id = 0; };
struct ImagingPrescriptionIdParams { int id = 0; };
struct BiologicalPrescriptionIdParams { int id = 0; };
struct MedicationPrescriptionIdParams { qint64 id = 0; };

// Any error on the way becomes a failure with its text; a creation the
// back-end refuses with a status and its reasons (400 with "messages")
// shows those reasons, which tell the doctor what to change.
class CreateConsultationUseCase
{
public:
    explicit CreateConsultationUseCase(ConsultationRepository &repository) : m_repository(repository) {}
    QCoro::Task<ApiResult<int>> call(CreateConsultationParams params);

private:
    ConsultationRepository &m_repository;
};

// Its data source already turns errors into failures.
class UpdateConsultationUseCase
{
public:
    explicit UpdateConsultationUseCase(ConsultationRepository &repository) : m_repository(repository) {}
    QCoro::Task<ApiResult<int>> call(UpdateConsultationParams params)
    {
        return m_repository.updateConsultation(std::move(params.consultation));
    }

private:
    ConsultationRepository &m_repository;
};

class GetConsultationUseCase
{
public:
    explicit GetConsultationUseCase(ConsultationRepository &repository) : m_repository(repository) {}
    QCoro::Task<ApiResult<Consultation>> call(ConsultationIdParams params)
    {
        return guard::asFailure(m_repository.getConsultation(params.consultationId));
    }

private:
    ConsultationRepository &m_repository;
};

// The subjects offered under "Motif de consultation": the back-end's past
// subjects when it has any, else the built-in ones that contain the text;
// when the back-end could not be asked, the built-in ones and the failure.
class SuggestConsultationSubjectsUseCase
{
public:
    explicit SuggestConsultationSubjectsUseCase(ConsultationRepository &repository) : m_repository(repository) {}
    QCoro::Task<AutocompleteAnswer> call(SubjectQueryParams params);

    static const QStringList &defaultConsultationSubjects();

private:
    ConsultationRepository &m_repository;
};

// The deletions below let the errors of their data sources through, except
// the imported document's, which answers them with status 500.
class DeleteDentalCareUseCase
{
public:
    explicit DeleteDentalCareUseCase(DentalCareRepository &repository) : m_repository(repository) {}
    QCoro::Task<ApiResult<bool>> call(DentalCareIdParams params) { return m_repository.deleteDentalCare(params.id); }

private:
    DentalCareRepository &m_repository;
};

class DeleteExternalDocumentUseCase
{
public:
    explicit DeleteExternalDocumentUseCase(ExternalDocumentRepository &repository) : m_repository(repository) {}
    QCoro::Task<ApiResult<bool>> call(ExternalDocumentIdParams params)
    {
        return guard::asStatus500(m_repository.deleteExternalDocument(params.id));
    }

private:
    ExternalDocumentRepository &m_repository;
};

class FetchExternalDocumentUseCase
{
public:
    explicit FetchExternalDocumentUseCase(ExternalDocumentRepository &repository) : m_repository(repository) {}
    QCoro::Task<ApiResult<ExternalDocument>> call(ExternalDocumentIdParams params)
    {
        return m_repository.fetchExternalDocument(params.id);
    }

private:
    ExternalDocumentRepository &m_repository;
};

class DeleteParamedicalPrescriptionUseCase
{
public:
    explicit DeleteParamedicalPrescriptionUseCase(ParamedicalPrescriptionRepository &repository)
        : m_repository(repository)
    {
    }
    QCoro::Task<ApiResult<bool>> call(ParamedicalPrescriptionIdParams params)
    {
        return m_repository.deletePrescription(params.id);
    }

private:
    ParamedicalPrescriptionRepository &m_repository;
};

class DeleteImagingPrescriptionUseCase
{
public:
    explicit DeleteImagingPrescriptionUseCase(ImagingPrescriptionRepository &repository) : m_repository(repository) {}
    QCoro::Task<ApiResult<bool>> call(ImagingPrescriptionIdParams params)
    {
        return m_repository.deletePrescription(params.id);
    }

private:
    ImagingPrescriptionRepository &m_repository;
};

// An identifier of 0 is refused without a request.
class DeleteBiologicalPrescriptionUseCase
{
public:
    explicit DeleteBiologicalPrescriptionUseCase(BiologicalPrescriptionRepository &repository)
        : m_repository(repository)
    {
    }
    QCoro::Task<ApiResult<bool>> call(BiologicalPrescriptionIdParams params)
    {
        if (params.id == 0)
            co_return ApiResult<bool>::failureWithData(
                QStringLiteral("L'identifiant de la prescription biologique est requis"), false);
        co_return co_await m_repository.deletePrescription(params.id);
    }

private:
    BiologicalPrescriptionRepository &m_repository;
};

class DeleteMedicationPrescriptionUseCase
{
public:
    explicit DeleteMedicationPrescriptionUseCase(MedicationPrescriptionRepository &repository)
        : m_repository(repository)
    {
    }
    QCoro::Task<ApiResult<bool>> call(MedicationPrescriptionIdParams params)
    {
        return m_repository.deleteMedicationPrescription(params.id);
    }

private:
    MedicationPrescriptionRepository &m_repository;
};

// The consultation read back by its identifier, through the locator; never raises.
QCoro::Task<ApiResult<Consultation>> fetchConsultationById(int id);
