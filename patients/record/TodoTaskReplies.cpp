#include "patients/record/TodoTaskReplies.h"

#include "frame/net/WriteOutcome.h"

#include <nlohmann/json.hpp>

namespace {

// Only a "succeeded" that is exactly false counts as a refusal here.
void raiseWhenRefused(const Json &body)
{
    auto it = body.find("succeeded");
    if (it != body.end() && it->is_boolean() && !it->get<bool>())
        throw RaisedFailure(replies::messagesOf(body).join(QLatin1Char(',')));
}

} // namespace

namespace todotaskreplies {

ApiResult<int> creation(const ApiReply &reply)
{
    const Json &object = json::requireObject(reply.body);
    raiseWhenRefused(object);
    std::optional<int> id;
    auto data = object.find("data");
    if (data != object.end() && !data->is_null())
        id = json::toInt(*data, "data");
    // No data at all is a done creation the back-end did not number; 0 or -1
    // numbers no task, so none was created.
    if (id && !writeoutcome::saysDone(*id))
        return ApiResult<int>::failure(QStringLiteral("La tâche n'a pas été créée\u00a0: le serveur n'a rien enregistré."));
    return ApiResult<int>::success(id);
}

ApiResult<bool> removal(const ApiReply &reply)
{
    const Json &object = json::requireObject(reply.body);
    raiseWhenRefused(object);
    return writeoutcome::doneOrFailure(ApiResult<bool>::success(writeoutcome::doneFlagOf(object).value_or(true)),
                                       QStringLiteral("Le serveur n'a supprimé aucune tâche."));
}

TodoTasks activeTasks(const ApiReply &reply)
{
    return replies::raising<TodoTasks>(
        reply, [](const Json &data) { return replies::list<TodoTask>(data, &TodoTask::fromJson); },
        replies::RaiseJoin::Comma);
}

} // namespace todotaskreplies
