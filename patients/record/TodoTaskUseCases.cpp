/*
 * Creates a to-do note through creation::createOnce, supplying it with the steps to send a note
 * and to look for one sent earlier, the messages, and a memory chosen by request and patient.
 */
#include "patients/record/TodoTaskUseCases.h"

QCoro::Task<creation::ReadBack<int>> CreateTodoTaskUseCase::findArrived(TodoTaskRepository &repository,
                                                                       CreateTodoTaskRequest sent)
{
    using Found = creation::ReadBack<int>;
    std::optional<ApiResult<TodoTasks>> read;
    try {
        read = co_await repository.fetchActiveTodoTasks(sent.patientId);
    } catch (...) {
    }
    // An unread list does not prove the note is missing, so this outcome is kept apart from
    // "nothing".
    if (!read || !read->succeeded || !read->data)
        co_return Found::failed();
    std::optional<int> newest;
    // A note matches by its exact text, and the highest id wins: ids 4 and 9 with the same notes
    // give 9.
    for (const TodoTask &task : *read->data)
        if (task.notes == sent.notes && (!newest || task.id > *newest))
            newest = task.id;
    co_return newest ? Found::found(*newest) : Found::nothing();
}

const creation::Wording &CreateTodoTaskUseCase::wording()
{
    static const creation::Wording texts{
        QStringLiteral("La tâche a peut-être déjà été enregistrée\u00a0: le serveur n'a pas répondu à temps. Avant tout "
                       "nouvel envoi, l'application vérifiera si elle est arrivée, sans en créer une seconde."),
        QStringLiteral("La tâche envoyée plus tôt était bien arrivée\u00a0: elle a été reprise, sans en créer une seconde."),
        QStringLiteral("La tâche a peut-être déjà été enregistrée"),
    };
    return texts;
}

QCoro::Task<ApiResult<int>> CreateTodoTaskUseCase::call(CreateTodoTaskParams params)
{
    // The steps capture this pointer, not a copy, so the repository must outlive the creation.
    TodoTaskRepository *repository = &m_repository;
    creation::Steps<CreateTodoTaskRequest, int> steps;
    steps.findArrived = [repository](CreateTodoTaskRequest sent) { return findArrived(*repository, std::move(sent)); };
    steps.create = [repository](CreateTodoTaskRequest sent) {
        return guard::unansweredAsFailure(repository->create(std::move(sent)));
    };
    steps.wording = wording();
    // The patient's id is read here before the next statement moves the request away.
    const auto memory = creation::memoryFor<CreateTodoTaskRequest>(QStringLiteral("POST /api/v1/todoTasks/create"),
                                                                   QString::number(params.request.patientId));
    QCoro::Task<ApiResult<int>> creating = creation::createOnce(memory, std::move(params.request), std::move(steps));
    co_return co_await std::move(creating);
}
