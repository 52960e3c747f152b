/*
 * Owns the to-do data source and passes calls on to it, giving the active list the same ApiResult
 * shape as the other two calls.
 */
#pragma once

#include "patients/record/TodoTaskRemoteDataSource.h"

#include <memory>

// Forwards each call unchanged; the active list comes back wrapped in a success.
class TodoTaskRepository
{
public:
    explicit TodoTaskRepository(std::unique_ptr<TodoTaskRemoteDataSource> source) : m_source(std::move(source)) {}

    QCoro::Task<ApiResult<int>> create(CreateTodoTaskRequest request) { return m_source->create(std::move(request)); }
    QCoro::Task<ApiResult<bool>> remove(int id) { return m_source->remove(id); }
    QCoro::Task<ApiResult<TodoTasks>> fetchActiveTodoTasks(int patientId)
    {
        // An exception from the source leaves here before anything is wrapped, so failures reach
        // the caller as exceptions, not as a failed result.
        TodoTasks tasks = co_await m_source->fetchActiveTodoTasks(patientId);
        co_return ApiResult<TodoTasks>::success(std::move(tasks));
    }

private:
    std::unique_ptr<TodoTaskRemoteDataSource> m_source;
};
