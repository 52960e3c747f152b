#pragma once

#include "frame/net/RemoteDataSource.h"
#include "patients/record/TodoTask.h"

// The to-do requests. None of them catches: a refusal ("succeeded" false)
// raises with the server's messages joined by ",", and transport errors pass.
class TodoTaskRemoteDataSource : public RemoteDataSource
{
public:
    // POST "/api/v1/todoTasks/create"; the data is the new note's id, or none.
    QCoro::Task<ApiResult<int>> create(CreateTodoTaskRequest request);
    // DELETE "/api/v1/todoTasks/delete/<id>".
    QCoro::Task<ApiResult<bool>> remove(int id);
    // GET "/api/v1/todoTasks/activated/<patient id>".
    QCoro::Task<TodoTasks> fetchActiveTodoTasks(int patientId);
};
