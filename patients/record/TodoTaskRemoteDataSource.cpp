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
    std::optional<int> id;
    auto data = object.find("data");
    if (data != object.end() && !data->is_null())
        id = json::toInt(*data, "data");
    // No data at all is a done creation the back-end did not number; 0 or -1
    // numbers no task, so none was created.
    if (id && !writeoutcome::saysDone(*id))
        co_return ApiResult<int>::failure(QStringLiteral("La tâche n'a pas été créée\u00a0: le serveur n'a rien enregistré."));
    co_return ApiResult<int>::success(id);
}

QCoro::Task<ApiResult<bool>> TodoTaskRemoteDataSource::remove(int id)
{
    attachBearerToken();
    const ApiReply reply = co_await client().del(QStringLiteral("/api/v1/todoTasks/delete/%1").arg(id));
    const Json &object = json::requireObject(reply.body);
    raiseWhenRefused(object);
    co_return writeoutcome::doneOrFailure(ApiResult<bool>::success(writeoutcome::doneFlagOf(object).value_or(true)),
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
