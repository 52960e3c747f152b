#include "consultations/documents/DocumentRemoteDataSources.h"

#include "consultations/Requests.h"
#include "frame/net/WriteOutcome.h"

namespace {

const QString notDeleted = QStringLiteral("Le serveur n'a pas supprimé le document.");

// A "data" other than true: the back-end says it deleted nothing, or not
// that it deleted anything.
ApiResult<bool> deletedUnlessNothingDone(const Json &body)
{
    return writeoutcome::flagOutcome(ApiResult<bool>::success(), body, notDeleted);
}

// Only HTTP 200 counts; another 2xx raises with what the reply says.
ApiResult<bool> deletedWhen200(const ApiReply &reply)
{
    if (reply.status == 200)
        return deletedUnlessNothingDone(reply.body);
    QStringList messages;
    if (reply.body.is_object()) {
        try {
            messages = replies::messagesOf(reply.body);
        } catch (...) {
        }
    }
    throw RaisedFailure(messages);
}

} // namespace

QCoro::Task<ApiResult<bool>> DentalCareRemoteDataSource::deleteDentalCare(int id)
{
    attachBearerToken();
    const ApiReply reply = co_await client().del(consultationrequests::deleteDentalCare, {id});
    co_return deletedWhen200(reply);
}

QCoro::Task<ApiResult<bool>> ExternalDocumentRemoteDataSource::deleteExternalDocument(int id)
{
    attachBearerToken();
    const ApiReply reply = co_await client().del(consultationrequests::deleteExternalDocument, {id});
    const Json &body = json::requireObject(reply.body);
    if (json::requireBool(body, "succeeded"))
        co_return deletedUnlessNothingDone(body);
    co_return ApiResult<bool>::failureWithMessages(replies::messagesOf(body));
}

QCoro::Task<ApiResult<ExternalDocument>> ExternalDocumentRemoteDataSource::fetchExternalDocument(int id)
{
    attachBearerToken();
    const ApiReply reply = co_await client().get(consultationrequests::externalDocument, {id});
    co_return replies::envelope<ExternalDocument>(reply, &ExternalDocument::fromJson);
}

QCoro::Task<ApiResult<bool>> TextPrescriptionRemoteDataSource::deletePrescription(int id)
{
    attachBearerToken();
    const ApiReply reply = co_await client().del(*m_deletion, {id});
    co_return deletedWhen200(reply);
}

namespace {

// The identifier the back-end gives a new biology prescription: decimal
// digits in a text, above 0. Anything else is no identifier at all.
std::optional<int> createdIdOf(const Json &body)
{
    const auto it = body.find("data");
    if (it == body.end())
        return std::nullopt;
    QString digits;
    if (it->is_string())
        digits = QString::fromStdString(it->get<std::string>()).trimmed();
    else if (json::isInteger(*it))
        digits = QString::number(json::toInt64(*it, "data"));
    else
        return std::nullopt;
    bool ok = false;
    const int id = digits.toInt(&ok, 10);
    if (!ok || id <= 0)
        return std::nullopt;
    return id;
}

} // namespace

QCoro::Task<ApiResult<QList<DentalActDefinition>>> DentalCareRemoteDataSource::searchDentalActs(QString text)
{
    // A text of dots alone would change the path itself: it is never sent.
    if (isDotsOnly(text))
        co_return ApiResult<QList<DentalActDefinition>>::success(QList<DentalActDefinition>());
    // Results are built outside the try block: GCC 12 destroys a returned
    // temporary twice when the co_return sits inside it.
    std::optional<QList<DentalActDefinition>> acts;
    std::exception_ptr error;
    try {
        attachBearerToken();
        const ApiReply reply = co_await client().get(consultationrequests::dentalActs, {text});
        const Json &body = json::requireObject(reply.body);
        acts = replies::list<DentalActDefinition>(json::require(body, "data"), DentalActDefinition::fromJson);
    } catch (...) {
        error = std::current_exception();
    }
    if (acts)
        co_return ApiResult<QList<DentalActDefinition>>::success(std::move(*acts));
    co_return ApiResult<QList<DentalActDefinition>>{{errorText(error)}, false, std::nullopt, 500};
}

QCoro::Task<ApiResult<int>> BiologicalPrescriptionRemoteDataSource::createBiologicalPrescription(
    TextPrescription prescription)
{
    attachBearerToken();
    const ApiReply reply =
        co_await client().post(consultationrequests::createBiologicalPrescription, prescription.toJson());
    const Json &body = json::requireObject(reply.body);
    if (replies::succeeded(body) || !body.contains("succeeded") || body["succeeded"].is_null()) {
        // A number of none (0, -1), or no number at all, is the back-end
        // saying it saved nothing.
        if (reply.status != 200 && reply.status != 201)
            co_return ApiResult<int>::failure(
                QStringLiteral("Réponse du serveur invalide\u00a0: l'identifiant de l'ordonnance est manquant."));
        ApiResult<int> result = writeoutcome::newIdOrFailure(
            ApiResult<int>::success(createdIdOf(body)), QStringLiteral("L'ordonnance biologique n'a pas été enregistrée."));
        if (result.succeeded)
            result.statusCode = reply.status;
        co_return result;
    }
    QStringList messages;
    try {
        messages = replies::messagesOf(body);
    } catch (...) {
    }
    if (messages.isEmpty())
        messages = {QStringLiteral("L'ordonnance biologique n'a pas été enregistrée.")};
    co_return ApiResult<int>::failureWithMessages(messages);
}
