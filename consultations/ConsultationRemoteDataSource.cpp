/*
 * Sends the consultation requests and passes each reply to its reader in consultationreplies. A
 * call attaches the bearer token, awaits the client, then turns the reply into a result. Where
 * errors are caught here, the exception is kept in a pointer and becomes a failure after the
 * handlers.
 */
#include "consultations/ConsultationRemoteDataSource.h"

#include "consultations/ConsultationReplies.h"
#include "consultations/Requests.h"

// With no handler here, whatever the request or the reading of its reply throws reaches the
// awaiting caller. The consultation is taken by value, so the coroutine owns its copy while
// suspended.
QCoro::Task<ApiResult<int>> ConsultationRemoteDataSource::createConsultation(Consultation consultation)
{
    attachBearerToken();
    const ApiReply reply = co_await client().post(consultationrequests::create, consultation.toJson());
    co_return consultationreplies::saved(reply, QStringLiteral("Le serveur n'a pas enregistré la consultation."));
}

QCoro::Task<ApiResult<int>> ConsultationRemoteDataSource::updateConsultation(Consultation consultation)
{
    std::exception_ptr error;
    try {
        attachBearerToken();
        const ApiReply reply =
            co_await client().put(consultationrequests::update, consultation.toJson());
        co_return consultationreplies::saved(reply, QStringLiteral("Le serveur n'a pas enregistré la consultation."));
    } catch (const ApiError &e) {
        // A refused update gives the back-end's reasons, as a refused creation does.
        if (!e.serverMessages().isEmpty())
            co_return ApiResult<int>::failureWithMessages(e.serverMessages());
        // An ApiError without messages ends in the same general failure as any other exception.
        error = std::current_exception();
    } catch (...) {
        error = std::current_exception();
    }
    co_return guard::failureOf<int>(error);
}

QCoro::Task<ApiResult<Consultation>> ConsultationRemoteDataSource::getConsultation(int id)
{
    std::exception_ptr error;
    try {
        attachBearerToken();
        const ApiReply reply = co_await client().get(consultationrequests::consultation, {id});
        // A reply whose "succeeded" is false returns from here as a failure with the server's
        // messages; only an exception goes on to errorText.
        co_return consultationreplies::consultation(reply);
    } catch (...) {
        error = std::current_exception();
    }
    co_return ApiResult<Consultation>::failure(errorText(error));
}

// For "..", the answer is an empty success and no request leaves. The use case then filters its
// built-in subjects, finds none containing "..", and suggests nothing.
QCoro::Task<ApiResult<QStringList>> ConsultationRemoteDataSource::autocompleteConsultationSubject(QString text)
{
    // A text of dots alone would change the path itself: it is never sent.
    if (isDotsOnly(text))
        co_return ApiResult<QStringList>::success(QStringList());
    std::exception_ptr error;
    try {
        attachBearerToken();
        const ApiReply reply =
            co_await client().get(consultationrequests::subjects, {text});
        co_return ApiResult<QStringList>::success(consultationreplies::subjects(reply));
    } catch (...) {
        error = std::current_exception();
    }
    co_return ApiResult<QStringList>::failure(errorText(error));
}
