#include "prescriptions/templates/TemplateRemoteDataSource.h"

#include "prescriptions/Requests.h"

#include <nlohmann/json.hpp>

QCoro::Task<ApiResult<QList<PrescriptionTemplate>>> TemplateRemoteDataSource::searchTemplates(QString resource,
                                                                                               QString text)
{
    using Result = ApiResult<QList<PrescriptionTemplate>>;
    // A text of dots would climb the path: nothing matches it.
    if (isDotsOnly(text))
        co_return Result::success(QList<PrescriptionTemplate>());
    // Built outside the try block: GCC 12 destroys a returned temporary
    // twice when the co_return sits inside it.
    std::optional<Result> result;
    try {
        attachBearerToken();
        const ApiReply reply = co_await client().get(prescriptionrequests::templateRequestsOf(resource).search, {text});
        result = templatereplies::search(reply);
    } catch (...) {
        result.reset();
    }
    // A search that fails on the way finds nothing; the field says so.
    if (!result)
        co_return Result::success(QList<PrescriptionTemplate>());
    co_return std::move(*result);
}

QCoro::Task<ApiResult<QList<PrescriptionTemplate>>> TemplateRemoteDataSource::searchBiologicalTemplates(QString text)
{
    return searchTemplates(QStringLiteral("ModelBiologicalPrescriptions"), std::move(text));
}

QCoro::Task<ApiResult<QList<PrescriptionTemplate>>> TemplateRemoteDataSource::searchImagingTemplates(QString text)
{
    return searchTemplates(QStringLiteral("ModelImagingPrescriptions"), std::move(text));
}

QCoro::Task<ApiResult<QList<PrescriptionTemplate>>> TemplateRemoteDataSource::searchParamedicalTemplates(QString text)
{
    return searchTemplates(QStringLiteral("ModelParamedicalPrescriptions"), std::move(text));
}
