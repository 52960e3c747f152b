#pragma once

#include "frame/net/Json.h"

#include <QList>
#include <QString>

// One to-do note of a patient's record.
struct TodoTask
{
    int id = 0;
    QString notes;

    static TodoTask fromJson(const Json &value)
    {
        const Json &object = json::requireObject(value, "tâche");
        return {json::requireInt(object, "id"), json::requireString(object, "notes")};
    }
};

using TodoTasks = QList<TodoTask>;

// The body of a note's creation; the id is never sent.
struct CreateTodoTaskRequest
{
    int id = 0;
    int patientId = 0;
    QString notes;

    OrderedJson toJson() const
    {
        OrderedJson out = OrderedJson::object();
        out["patientId"] = patientId;
        out["notes"] = notes;
        return out;
    }

    bool operator==(const CreateTodoTaskRequest &) const = default;
};
