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
    // A creation that numbers no task (0, -1, or no number at all) made none.
    return writeoutcome::newIdOutcome(ApiResult<int>::success(), object,
                                      QStringLiteral("La tâche n'a pas été créée\u00a0: le serveur n'a rien enregistré."));
}

ApiResult<bool> removal(const ApiReply &reply)
{
    const Json &object = json::requireObject(reply.body);
    raiseWhenRefused(object);
    return writeoutcome::flagOutcome(ApiResult<bool>::success(), object,
                                     QStringLiteral("Le serveur n'a supprimé aucune tâche."));
}

TodoTasks activeTasks(const ApiReply &reply)
{
    return replies::raising<TodoTasks>(
        reply, [](const Json &data) { return replies::list<TodoTask>(data, &TodoTask::fromJson); },
        replies::RaiseJoin::Comma);
}

} // namespace todotaskreplies
