#pragma once

#include "frame/core/Enums.h"
#include "frame/net/Json.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

// A pregnancy follow-up as the back-end hands it out with the patient's
// details. The follow-up screens edit a copy of it; the record keeps this one.
struct Pregnancy
{
    int id = 0;
    int patientId = 0;
    QDateTime createdDate;
    std::optional<QDate> lastPeriodDate;
    std::optional<QDate> startDatePregnancy;
    int fetuseNumber = 0;
    int childNumber = 0;
    QDate estimatedDeliveryDate;
    std::optional<QDate> endDatePregnancy;
    std::optional<OutcomeTypeEnum> outcomeType;
    std::optional<QString> closeReason;
    bool breastFeeding = false;
    std::optional<QDate> startDateBreastFeeding;
    std::optional<QDate> endDateBreastFeeding;

    // Raises JsonError (or AppError for an unknown outcome) on a missing or mistyped key.
    static Pregnancy fromJson(const Json &value);
    OrderedJson toJson() const;
};
