/*
 * Builds the send functions that a chat panel calls for each prompt, and opens that panel for a
 * consultation. A send function starts a request on a data source and hands both to keepAlive(),
 * whose task ends with the request and carries its result back to the panel.
 */
#include "consultations/assistant/AssistantBindings.h"

#include "frame/ui/display/SidePanel.h"

#include <memory>

namespace {

// Keeps the data source alive until its request has ended, whoever asked.
QCoro::Task<ApiResult<QString>> keepAlive(std::shared_ptr<AssistantRemoteDataSource> source,
                                          QCoro::Task<ApiResult<QString>> request)
{
    // The request is a member coroutine running on the source, so the share held here must outlast
    // the await. It is let go before the caller gets the result.
    ApiResult<QString> result = co_await std::move(request);
    source.reset();
    co_return result;
}

} // namespace

AssistantSend consultationChat(std::function<ConsultationTexts()> texts)
{
    // A plain lambda, not a coroutine: its captures are read before it returns, so the pending
    // task does not depend on the lambda staying alive.
    return [texts = std::move(texts)](QString prompt) {
        const ConsultationTexts now = texts ? texts() : ConsultationTexts{};
        auto source = std::make_shared<AssistantRemoteDataSource>();
        auto request = source->chatWithAssistant(prompt, now.subject, now.exam, now.examination, now.patientId);
        return keepAlive(std::move(source), std::move(request));
    };
}

AssistantSend documentAnalysis(int patientId, std::function<AnalysedDocument()> document)
{
    // Built once, outside the lambda, so successive prompts share this source.
    auto source = std::make_shared<AssistantRemoteDataSource>();
    return [source, patientId, document = std::move(document)](QString prompt) {
        auto request = source->analyseExternalDocument(prompt, patientId, document ? document() : AnalysedDocument{});
        return keepAlive(source, std::move(request));
    };
}

AssistantSend templateGeneration(std::optional<DocumentType> documentType)
{
    auto source = std::make_shared<AssistantRemoteDataSource>();
    return [source, documentType](QString prompt) {
        return keepAlive(source, source->generateDocument(prompt, documentType));
    };
}

QCoro::Task<> openConsultationAssistant(QWidget *context, std::function<ConsultationTexts()> texts)
{
    AiAssistantChatParams params;
    params.onSend = consultationChat(std::move(texts));
    params.onCopy = [](const QString &) {};
    params.showClose = true;
    co_await openSidePanel(new AiAssistantChat(std::move(params)), context);
}
