#include "patients/record/TodoTaskRemoteDataSource.h"

#include "frame/net/WriteOutcome.h"

namespace {

// Only a "succeeded" that is exactly false counts as a refusal here.
void raiseWhenRefused(const Json &body)
{
    auto it = body.find("succeeded");
    if (it != body.end() && it->is_boolean() && !it->get<bool>())
        throw RaisedFailure(replies::messagesOf(body).join(QLatin1Char(',')));
}

} // namespace

QCoro::Task<ApiResult<int>> TodoTaskRemoteDataSource::create(CreateTodoTaskRequest request)
{
    attachBearerToken();
    const OrderedJson body = request.toJson();
    const ApiReply reply = co_await client().post(QStringLiteral("/api/v1/todoTasks/create"), body);
    const Json &object = json::requireObject(reply.body);
    raiseWhenRefused(object);
    // A creation that numbers no task (0, -1, or no number at all) made none.
    co_return writeoutcome::newIdOutcome(ApiResult<int>::success(), object,
                                         QStringLiteral("La tâche n'a pas été créée : le serveur n'a rien enregistré."));
}

QCoro::Task<ApiResult<bool>> TodoTaskRemoteDataSource::remove(int id)
{
    attachBearerToken();
    const ApiReply reply = co_await client().del(QStringLiteral("/api/v1/todoTasks/delete/%1").arg(id));
    const Json &object = json::requireObject(reply.body);
    raiseWhenRefused(object);
    co_return writeoutcome::flagOutcome(ApiResult<bool>::success(), object,
                                        QStringLiteral("Le serveur n'a supprimé aucune tâche."));
}

QCoro::Task<TodoTasks> TodoTaskRemoteDataSource::fetchActiveTodoTasks(int patientId)
{
    attachBearerToken();
    const ApiReply reply = co_await client().get(QStringLiteral("/api/v1/todoTasks/activated/%1").arg(patientId));
    co_return replies::raising<TodoTasks>(
        reply, [](const Json &data) { return replies::list<TodoTask>(data, &TodoTask::fromJson); },
        replies::RaiseJoin::Comma);
}
