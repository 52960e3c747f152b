#include "patients/record/TodoTaskRemoteDataSource.h"

#include "patients/record/TodoTaskReplies.h"

QCoro::Task<ApiResult<int>> TodoTaskRemoteDataSource::create(CreateTodoTaskRequest request)
{
    attachBearerToken();
    const OrderedJson body = request.toJson();
    const ApiReply reply = co_await client().post(QStringLiteral("/api/v1/todoTasks/create"), body);
    co_return todotaskreplies::creation(reply);
}

QCoro::Task<ApiResult<bool>> TodoTaskRemoteDataSource::remove(int id)
{
    attachBearerToken();
    const ApiReply reply = co_await client().del(QStringLiteral("/api/v1/todoTasks/delete/%1").arg(id));
    co_return todotaskreplies::removal(reply);
}

QCoro::Task<TodoTasks> TodoTaskRemoteDataSource::fetchActiveTodoTasks(int patientId)
{
    attachBearerToken();
    const ApiReply reply = co_await client().get(QStringLiteral("/api/v1/todoTasks/activated/%1").arg(patientId));
    co_return todotaskreplies::activeTasks(reply);
}
