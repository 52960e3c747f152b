#pragma once

#include "frame/net/Creation.h"
#include "patients/record/TodoTaskRepository.h"

struct GetActiveTodoTasksParams
{
    int patientId = 0;
};
struct CreateTodoTaskParams
{
    CreateTodoTaskRequest request;
};
struct DeleteTodoTaskParams
{
    int id = 0;
};

// The to-do use cases handle no error of their own: the record's operations do.
class GetActiveTodoTasksUseCase
{
public:
    explicit GetActiveTodoTasksUseCase(TodoTaskRepository &repository) : m_repository(repository) {}
    QCoro::Task<ApiResult<TodoTasks>> call(GetActiveTodoTasksParams params)
    {
        return m_repository.fetchActiveTodoTasks(params.patientId);
    }

private:
    TodoTaskRepository &m_repository;
};

// Once: after a time-out, the patient's active notes are read before the
// note is sent again. Errors other than a missing answer still raise.
class CreateTodoTaskUseCase
{
public:
    explicit CreateTodoTaskUseCase(TodoTaskRepository &repository) : m_repository(repository) {}
    QCoro::Task<ApiResult<int>> call(CreateTodoTaskParams params);

    // The patient's newest active note with the text sent.
    static QCoro::Task<creation::ReadBack<int>> findArrived(TodoTaskRepository &repository, CreateTodoTaskRequest sent);
    static const creation::Wording &wording();

private:
    TodoTaskRepository &m_repository;
};

class DeleteTodoTaskUseCase
{
public:
    explicit DeleteTodoTaskUseCase(TodoTaskRepository &repository) : m_repository(repository) {}
    QCoro::Task<ApiResult<bool>> call(DeleteTodoTaskParams params) { return m_repository.remove(params.id); }

private:
    TodoTaskRepository &m_repository;
};
