#pragma once

#include "prescriptions/templates/DocumentTemplate.h"
#include "frame/net/RemoteDataSource.h"
#include "frame/ui/controls/PrescriptionTemplate.h"
#include "prescriptions/templates/TemplateReplies.h"

#include <QCoro/QCoroTask>
#include <QList>

// The practice's document templates. Replies share one envelope: only a
// `succeeded` of false is a refusal (its "messages"); true, null or absent is
// a success, except an update or deletion whose "data" is false: the
// back-end did nothing, which is a failure. Nothing is caught here: a
// transport error, a refused status or a reply of another shape reaches the
// caller raised.
class TemplateRemoteDataSource : public RemoteDataSource
{
public:
    virtual ~TemplateRemoteDataSource() = default;

    virtual QCoro::Task<ApiResult<QList<DocumentTemplate>>> getDocumentTemplates();
    // `resource` is the kind's path word (templateResourceOf).
    virtual QCoro::Task<ApiResult<>> createPrescriptionTemplate(PrescriptionTemplate item, QString resource);
    virtual QCoro::Task<ApiResult<bool>> updatePrescriptionTemplate(qint64 id, QString title, QString model,
                                                                    QString prescription, QString resource);
    virtual QCoro::Task<ApiResult<bool>> deletePrescriptionTemplate(qint64 id, QString resource);

    // The text prescription editors' searches, GET "/api/v1/<resource>/search/<text>":
    // a `succeeded` of false gives its messages, any other reply the list of
    // "data"; any error on the way gives an empty list. These never raise.
    QCoro::Task<ApiResult<QList<PrescriptionTemplate>>> searchBiologicalTemplates(QString text);
    QCoro::Task<ApiResult<QList<PrescriptionTemplate>>> searchImagingTemplates(QString text);
    QCoro::Task<ApiResult<QList<PrescriptionTemplate>>> searchParamedicalTemplates(QString text);

private:
    QCoro::Task<ApiResult<QList<PrescriptionTemplate>>> searchTemplates(QString resource, QString text);
};
