#include "consultations/assistant/AssistantReply.h"

#include "frame/net/Replies.h"

#include <nlohmann/json.hpp>

ApiResult<QString> readAssistantReply(const ApiReply &reply)
{
    const Json &body = json::requireObject(reply.body);
    if (replies::succeeded(body))
        return ApiResult<QString>::success(json::optionalString(body, "data"));
    QString message = QStringLiteral("null");
    if (auto it = body.find("message"); it != body.end() && !it->is_null())
        message = it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString::fromStdString(it->dump());
    return ApiResult<QString>::failure(QStringLiteral("Error: ") + message);
}
