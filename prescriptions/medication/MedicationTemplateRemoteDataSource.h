#pragma once

#include "frame/net/RemoteDataSource.h"
#include "frame/ui/controls/PrescriptionTemplate.h"
#include "consultations/documents/MedicationPrescription.h"
#include "prescriptions/medication/MedicationTemplateReplies.h"

#include <memory>

// The medication templates: found by name, fetched by the id of their entry,
// created from a prescription. Each reply is judged by "succeeded" alone.
class MedicationTemplateRemoteDataSource : public RemoteDataSource
{
public:
    // GET "/api/v1/ModelMedicalPrescriptions/search/<text>", one encoded segment.
    QCoro::Task<ApiResult<PrescriptionTemplates>> searchMedicationTemplates(QString query);
    // GET "/api/v1/ModelMedicalPrescriptions/<id>".
    QCoro::Task<ApiResult<MedicationTemplate>> fetchMedicationTemplate(qint64 templateId);
    // POST "/api/v1/ModelMedicalPrescriptions/create": "data" is the new id.
    QCoro::Task<ApiResult<qint64>> createMedicationTemplate(MedicationTemplate medicationTemplate);
};

// Holds its one remote data source and forwards to it unchanged.
class MedicationTemplateRepository
{
public:
    explicit MedicationTemplateRepository(std::unique_ptr<MedicationTemplateRemoteDataSource> source)
        : m_source(std::move(source))
    {
    }

    QCoro::Task<ApiResult<PrescriptionTemplates>> searchMedicationTemplates(QString query)
    {
        return m_source->searchMedicationTemplates(std::move(query));
    }
    QCoro::Task<ApiResult<MedicationTemplate>> fetchMedicationTemplate(qint64 templateId)
    {
        return m_source->fetchMedicationTemplate(templateId);
    }
    QCoro::Task<ApiResult<qint64>> createMedicationTemplate(MedicationTemplate medicationTemplate)
    {
        return m_source->createMedicationTemplate(std::move(medicationTemplate));
    }

private:
    std::unique_ptr<MedicationTemplateRemoteDataSource> m_source;
};
