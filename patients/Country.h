#pragma once

#include "frame/net/Json.h"

#include <QDateTime>
#include <QString>

#include <optional>

// Base of the back-end entities that carry their audit trail. Only `id` is
// filled for the shapes the patients feature reads.
struct AuditedEntity
{
    int id = 0;
    std::optional<QDateTime> createdDate;
    std::optional<int> createdBy;
    std::optional<QDateTime> updatedDate;
    std::optional<int> updatedBy;
};

// A country of birth, as the birthplace picker offers it.
struct Country : AuditedEntity
{
    QString name;
    QString code; // two letters, such as "MA"

    static Country make(int id, QString name, QString code);
    // Keys `id` (integer), `name`, `code` (texts), all required.
    static Country fromJson(const Json &value);
    OrderedJson toJson() const;

    bool operator==(const Country &other) const
    {
        return id == other.id && name == other.name && code == other.code;
    }
};
