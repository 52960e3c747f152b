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
    std::exception_ptr error;
    try {
        attachBearerToken();
        const ApiReply reply = co_await client().get(prescriptionrequests::templateRequestsOf(resource).search, {text});
        result = templatereplies::search(reply);
    } catch (...) {
        error = std::current_exception();
    }
    // A search that failed found nothing out: its failure, with the reason,
    // reaches the field, which says so and offers to try again; it never
    // passes for "no template".
    if (error)
        co_return guard::failureOf<QList<PrescriptionTemplate>>(error);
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
