/*
 * Sends the template requests, each time attaching the bearer token before the call and leaving it
 * to medicationtemplatereplies to judge the reply.
 */
#include "prescriptions/medication/MedicationTemplateRemoteDataSource.h"

#include "prescriptions/Requests.h"
#include "prescriptions/medication/MedicationTemplateReplies.h"

// A query such as ".." ends as a successful empty list, so the caller sees no match rather than an
// error, and no request leaves.
QCoro::Task<ApiResult<PrescriptionTemplates>> MedicationTemplateRemoteDataSource::searchMedicationTemplates(QString query)
{
    // A text of dots alone would change the path itself: it is never sent.
    if (isDotsOnly(query))
        co_return ApiResult<PrescriptionTemplates>::success(PrescriptionTemplates{});
    attachBearerToken();
    const ApiReply reply =
        co_await client().get(prescriptionrequests::medicationTemplates, {query});
    co_return medicationtemplatereplies::search(reply);
}

QCoro::Task<ApiResult<MedicationTemplate>> MedicationTemplateRemoteDataSource::fetchMedicationTemplate(qint64 templateId)
{
    attachBearerToken();
    const ApiReply reply = co_await client().get(prescriptionrequests::medicationTemplate, {templateId});
    co_return medicationtemplatereplies::medicationTemplate(reply);
}

// The result carries the new template's id; a reply that is not refused but gives no usable id
// still counts as a failure.
QCoro::Task<ApiResult<qint64>>
MedicationTemplateRemoteDataSource::createMedicationTemplate(MedicationTemplate medicationTemplate)
{
    attachBearerToken();
    const ApiReply reply =
        co_await client().post(prescriptionrequests::createMedicationTemplate, medicationTemplate.toJson());
    co_return medicationtemplatereplies::creation(reply);
}
