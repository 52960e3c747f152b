#pragma once

#include "administration/templates/DocumentTemplate.h"
#include "frame/net/RemoteDataSource.h"
#include "frame/ui/controls/PrescriptionTemplate.h"

#include <QCoro/QCoroTask>
#include <QList>

// The practice's document templates. Replies share one envelope: only a
// `succeeded` of false is a refusal (its "messages"); true, null or absent is
// a success. Nothing is caught here: a transport error, a refused status or a
// reply of another shape reaches the caller raised.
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
};

namespace templatereplies {

// A refusal only when "succeeded" is exactly false.
bool refused(const Json &body);

} // namespace templatereplies
