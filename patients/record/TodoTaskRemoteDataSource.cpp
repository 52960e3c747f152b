#include "patients/record/TodoTaskRemoteDataSource.h"

#include "patients/Requests.h"
#include "patients/record/TodoTaskReplies.h"

QCoro::Task<ApiResult<int>> TodoTaskRemoteDataSource::create(CreateTodoTaskRequest request)
{
    // The token is attached anew for each request, before the client sends it.
    attachBearerToken();
    const OrderedJson body = request.toJson();
    const ApiReply reply = co_await client().post(patientrequests::createTodoTask, body);
    co_return todotaskreplies::creation(reply);
}

QCoro::Task<ApiResult<bool>> TodoTaskRemoteDataSource::remove(int id)
{
    attachBearerToken();
    const ApiReply reply = co_await client().del(patientrequests::deleteTodoTask, {id});
    co_return todotaskreplies::removal(reply);
}

QCoro::Task<TodoTasks> TodoTaskRemoteDataSource::fetchActiveTodoTasks(int patientId)
{
    attachBearerToken();
    const ApiReply reply = co_await client().get(patientrequests::activeTodoTasks, {patientId});
    co_return todotaskreplies::activeTasks(reply);
}
