#pragma once

#include "frame/net/Json.h"

#include <QDateTime>
#include <QString>

#include <optional>

// A biology, imaging or paramedical prescription of a consultation: a titled
// HTML text. The same record serves the three kinds.
struct TextPrescription
{
    int id = 0;
    std::optional<QDateTime> createdDate;
    std::optional<int> updatedBy;
    std::optional<QDateTime> updatedDate;
    std::optional<int> createdBy;
    QString title;
    int consultationId = 0;
    QString prescription;
    bool longTermIllness = false;

    TextPrescription() = default;
    // A new prescription: authors 0, dates now.
    explicit TextPrescription(const QString &title);

    static TextPrescription fromJson(const Json &json);
    OrderedJson toJson() const;

    // The same prescription written again: the moments its form stamped
    // when it opened are no part of it.
    bool operator==(const TextPrescription &other) const;
};
