/*
 * Posts the assistant's prompts as JSON. Each public request method fills a body and passes it to
 * send(), which attaches the token, waits for the reply and has readAssistantReply() read it. A
 * refusal and an exception both come back as a failed result.
 */
#include "consultations/assistant/AssistantRemoteDataSource.h"

#include "consultations/Requests.h"
#include "consultations/assistant/AssistantReply.h"

AssistantRemoteDataSource::AssistantRemoteDataSource()
{
    initApiClient();
}

// A coroutine keeps a reference parameter as a reference, so `request` must stay alive until the
// post is done. The body is taken by value and belongs to the coroutine.
QCoro::Task<ApiResult<QString>> AssistantRemoteDataSource::send(const ApiRequest &request, OrderedJson body)
{
    std::exception_ptr error;
    try {
        // Inside the try like the post and the reading, so a throw from here also becomes the
        // failure below.
        attachBearerToken();
        const ApiReply reply = co_await client().post(request, std::move(body));
        co_return readAssistantReply(reply);
    } catch (...) {
        error = std::current_exception();
    }
    co_return ApiResult<QString>::failure(QStringLiteral("Erreur\u00a0: ") + errorText(error));
}

QCoro::Task<ApiResult<QString>> AssistantRemoteDataSource::chatWithAssistant(QString prompt, QString subject,
                                                                             QString exam, QString examination,
                                                                             int patientId)
{
    OrderedJson body;
    body["userPrompt"] = prompt;
    body["subject"] = subject;
    body["exam"] = exam;
    body["examination"] = examination;
    body["patientId"] = patientId;
    return send(consultationrequests::chat, std::move(body));
}

QCoro::Task<ApiResult<QString>> AssistantRemoteDataSource::generateDocument(QString prompt,
                                                                            std::optional<DocumentType> documentType)
{
    OrderedJson body;
    body["prompt"] = prompt;
    // The field is present in both cases: an enumerator of value 2 is sent as 2, no type as -1.
    body["documentType"] = documentType ? int(*documentType) : -1;
    return send(consultationrequests::generateDocument, std::move(body));
}

QCoro::Task<ApiResult<QString>> AssistantRemoteDataSource::analyseExternalDocument(QString prompt, int patientId,
                                                                                   AnalysedDocument document)
{
    // Must come before send(), which posts through client().
    initApiClientLongTimeout();
    OrderedJson body;
    body["userPrompt"] = prompt;
    body["patientId"] = patientId;
    // JSON text cannot hold raw bytes. Base64 is pure ASCII, so reading it as Latin-1 loses
    // nothing; 3 bytes become 4 characters.
    body["content"] = QString::fromLatin1(document.content.toBase64());
    body["contentType"] = document.contentType;
    return send(consultationrequests::analyseExternalDocument, std::move(body));
}
