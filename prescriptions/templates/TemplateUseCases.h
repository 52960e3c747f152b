#pragma once

#include "prescriptions/templates/DocumentTemplate.h"
#include "frame/net/ApiResult.h"
#include "frame/net/Creation.h"

#include <QCoro/QCoroTask>
#include <QList>

class TemplateRepository;

struct CreatePrescriptionTemplateParams
{
    QString model;
    QString title;
    QString prescription;
    DocumentType documentType = DocumentType::biologicalPrescription;

    bool operator==(const CreatePrescriptionTemplateParams &) const = default;
};

struct UpdatePrescriptionTemplateParams
{
    qint64 id = 0;
    QString title;
    QString model;
    QString prescription;
    DocumentType documentType = DocumentType::biologicalPrescription;
};

struct DeletePrescriptionTemplateParams
{
    qint64 id = 0;
    DocumentType documentType = DocumentType::biologicalPrescription;
};

// The administration's template calls. None catches: a raised error reaches
// the screen that asked, which reports it.
class GetDocumentTemplatesUseCase
{
public:
    GetDocumentTemplatesUseCase();
    explicit GetDocumentTemplatesUseCase(TemplateRepository &repository);
    virtual ~GetDocumentTemplatesUseCase() = default;

    virtual QCoro::Task<ApiResult<QList<DocumentTemplate>>> call();

private:
    TemplateRepository &m_repository;
};

// Only biology, imaging and paramedical templates can be created; any other
// kind sends nothing and fails with "Type de document inconnu", status 500.
class CreatePrescriptionTemplateUseCase
{
public:
    CreatePrescriptionTemplateUseCase();
    explicit CreatePrescriptionTemplateUseCase(TemplateRepository &repository);
    virtual ~CreatePrescriptionTemplateUseCase() = default;

    // Once: after a time-out, the practice's templates are read before the
    // template is sent again.
    virtual QCoro::Task<ApiResult<>> call(CreatePrescriptionTemplateParams params);

    // A template of that kind with the title, category and content sent.
    static QCoro::Task<creation::ReadBack<NoValue>> findArrived(TemplateRepository &repository,
                                                                CreatePrescriptionTemplateParams sent);
    static const creation::Wording &wording();

private:
    TemplateRepository &m_repository;
};

// Any kind without a resource sends nothing: "Unknown document type".
class UpdatePrescriptionTemplateUseCase
{
public:
    UpdatePrescriptionTemplateUseCase();
    explicit UpdatePrescriptionTemplateUseCase(TemplateRepository &repository);
    virtual ~UpdatePrescriptionTemplateUseCase() = default;

    virtual QCoro::Task<ApiResult<bool>> call(UpdatePrescriptionTemplateParams params);

private:
    TemplateRepository &m_repository;
};

class DeletePrescriptionTemplateUseCase
{
public:
    DeletePrescriptionTemplateUseCase();
    explicit DeletePrescriptionTemplateUseCase(TemplateRepository &repository);
    virtual ~DeletePrescriptionTemplateUseCase() = default;

    virtual QCoro::Task<ApiResult<bool>> call(DeletePrescriptionTemplateParams params);

private:
    TemplateRepository &m_repository;
};
