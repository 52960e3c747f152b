#include "consultations/ConsultationRemoteDataSource.h"

#include "frame/net/WriteOutcome.h"

namespace {

// "succeeded" must be a boolean here: a reply without it is not an answer.
bool strictlySucceeded(const Json &body)
{
    return json::requireBool(body, "succeeded");
}

ApiResult<int> savedIdentifier(const ApiReply &reply)
{
    const Json &body = json::requireObject(reply.body);
    if (strictlySucceeded(body))
        return writeoutcome::newIdOutcome(ApiResult<int>::success(), body,
                                          QStringLiteral("Le serveur n'a pas enregistré la consultation."));
    return ApiResult<int>::failureWithMessages(replies::messagesOf(body));
}

} // namespace

QCoro::Task<ApiResult<int>> ConsultationRemoteDataSource::createConsultation(Consultation consultation)
{
    attachBearerToken();
    const ApiReply reply = co_await client().post(QStringLiteral("/api/v1/consultations/create"), consultation.toJson());
    co_return writeoutcome::newIdOrFailure(savedIdentifier(reply),
                                      QStringLiteral("Le serveur n'a pas enregistré la consultation."));
}

QCoro::Task<ApiResult<int>> ConsultationRemoteDataSource::updateConsultation(Consultation consultation)
{
    std::exception_ptr error;
    try {
        attachBearerToken();
        const ApiReply reply =
            co_await client().put(QStringLiteral("/api/v1/consultations/update"), consultation.toJson());
        co_return writeoutcome::newIdOrFailure(savedIdentifier(reply),
                                          QStringLiteral("Le serveur n'a pas enregistré la consultation."));
    } catch (const ApiError &e) {
        // A refused update gives the back-end's reasons, as a refused creation does.
        if (!e.serverMessages().isEmpty())
            co_return ApiResult<int>::failureWithMessages(e.serverMessages());
        error = std::current_exception();
    } catch (...) {
        error = std::current_exception();
    }
    co_return ApiResult<int>::failure(errorText(error));
}

QCoro::Task<ApiResult<Consultation>> ConsultationRemoteDataSource::getConsultation(int id)
{
    std::exception_ptr error;
    try {
        attachBearerToken();
        const ApiReply reply = co_await client().get(QStringLiteral("/api/v1/consultations/%1").arg(id));
        const Json &body = json::requireObject(reply.body);
        if (strictlySucceeded(body))
            co_return ApiResult<Consultation>::success(Consultation::fromJson(json::require(body, "data")));
        co_return ApiResult<Consultation>::failureWithMessages(replies::messagesOf(body));
    } catch (...) {
        error = std::current_exception();
    }
    co_return ApiResult<Consultation>::failure(errorText(error));
}

QCoro::Task<QStringList> ConsultationRemoteDataSource::autocompleteConsultationSubject(QString text)
{
    // A text of dots alone would change the path itself: it is never sent.
    if (isDotsOnly(text))
        co_return QStringList();
    try {
        attachBearerToken();
        const ApiReply reply =
            co_await client().get(QStringLiteral("/api/v1/consultations/autocomplete-subject/") + pathSegment(text));
        const Json &body = json::requireObject(reply.body);
        auto data = body.find("data");
        if (data == body.end() || data->is_null() || (data->is_array() && data->empty()))
            co_return QStringList();
        QStringList subjects;
        if (!data->is_array())
            co_return QStringList();
        for (const Json &item : *data)
            subjects << json::toString(item, "data");
        co_return subjects;
    } catch (...) {
    }
    co_return QStringList();
}
