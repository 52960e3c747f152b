/*
 * Turns an assistant reply into a result: the text of "data" when the body reports success,
 * otherwise a failure line built from "message".
 */
#include "consultations/assistant/AssistantReply.h"

#include "frame/net/Replies.h"

#include <nlohmann/json.hpp>

ApiResult<QString> readAssistantReply(const ApiReply &reply)
{
    const Json &body = json::requireObject(reply.body);
    if (replies::succeeded(body))
        return ApiResult<QString>::success(json::optionalString(body, "data"));
    // A refusal without a word of its own still reads as French.
    QString message = QStringLiteral("l'assistant n'a pas donné de réponse.");
    // A null message keeps the default above. One that is not a string is shown as its JSON text:
    // 42 gives "Erreur : 42".
    if (auto it = body.find("message"); it != body.end() && !it->is_null())
        message = it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString::fromStdString(it->dump());
    return ApiResult<QString>::failure(QStringLiteral("Erreur\u00a0: ") + message);
}
