#pragma once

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

class CreateTodoTaskUseCase
{
public:
    explicit CreateTodoTaskUseCase(TodoTaskRepository &repository) : m_repository(repository) {}
    QCoro::Task<ApiResult<int>> call(CreateTodoTaskParams params) { return m_repository.create(params.request); }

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
