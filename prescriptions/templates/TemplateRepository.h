#pragma once

#include "prescriptions/templates/TemplateRemoteDataSource.h"

#include <memory>

// One data source and one client for the whole run; every call is forwarded
// unchanged. The prescription editors' template searches come through here
// too, each added beside these four by the editors that need it.
class TemplateRepository
{
public:
    TemplateRepository();
    explicit TemplateRepository(std::unique_ptr<TemplateRemoteDataSource> dataSource);
    virtual ~TemplateRepository();

    virtual QCoro::Task<ApiResult<QList<DocumentTemplate>>> getDocumentTemplates();
    virtual QCoro::Task<ApiResult<>> createPrescriptionTemplate(PrescriptionTemplate item, QString resource);
    virtual QCoro::Task<ApiResult<bool>> updatePrescriptionTemplate(qint64 id, QString title, QString model,
                                                                    QString prescription, QString resource);
    virtual QCoro::Task<ApiResult<bool>> deletePrescriptionTemplate(qint64 id, QString resource);

    QCoro::Task<ApiResult<QList<PrescriptionTemplate>>> searchBiologicalTemplates(QString text)
    {
        return m_dataSource->searchBiologicalTemplates(std::move(text));
    }
    QCoro::Task<ApiResult<QList<PrescriptionTemplate>>> searchImagingTemplates(QString text)
    {
        return m_dataSource->searchImagingTemplates(std::move(text));
    }
    QCoro::Task<ApiResult<QList<PrescriptionTemplate>>> searchParamedicalTemplates(QString text)
    {
        return m_dataSource->searchParamedicalTemplates(std::move(text));
    }

    TemplateRemoteDataSource &dataSource() { return *m_dataSource; }

private:
    std::unique_ptr<TemplateRemoteDataSource> m_dataSource;
};
