/*
 * Converts a pregnancy follow-up between the back-end's JSON and the Pregnancy struct. Reading
 * goes through one tolerant date parser and throws at the first key it can't accept, so a caller
 * gets a whole record or none. Writing turns calendar dates back into date-times at the start of
 * the day and keeps empty optionals as explicit nulls.
 */
#include "patients/pregnancy/Pregnancy.h"

#include <nlohmann/json.hpp>

namespace {

// Tries the strictest reading first, then falls back to the first ten characters as a plain date
// at local start of day: "2024-03-05Txx" still gives 5 March 2024. Text that fails all three
// throws, with `key` in the message to tell which field was wrong.
QDateTime readDateTime(const QString &text, const char *key)
{
    QDateTime value = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!value.isValid())
        value = QDateTime::fromString(text, Qt::ISODate);
    if (!value.isValid()) {
        const QDate date = QDate::fromString(text.left(10), Qt::ISODate);
        if (date.isValid())
            value = date.startOfDay();
    }
    if (!value.isValid())
        throw JsonError(QStringLiteral("Réponse du serveur invalide\u00a0: «\u00a0%1\u00a0» n'est pas une date.")
                            .arg(QString::fromLatin1(key)));
    return value;
}

// A missing value gives nullopt, but a text that is there and unreadable throws. The day is the
// one written in the text, with no shift to local time: "2024-03-05T23:30:00Z" gives 5 March
// everywhere.
std::optional<QDate> optionalDate(const Json &object, const char *key)
{
    const std::optional<QString> text = json::optionalString(object, key);
    if (!text)
        return std::nullopt;
    return readDateTime(*text, key).date();
}

// The date goes out as local start of day without an offset, which optionalDate reads back as the
// same day.
OrderedJson dateOrNull(const std::optional<QDate> &date)
{
    if (!date)
        return nullptr;
    return date->startOfDay().toString(Qt::ISODateWithMs);
}

} // namespace

Pregnancy Pregnancy::fromJson(const Json &value)
{
    const Json &object = json::requireObject(value, "grossesse");
    Pregnancy p;
    p.id = json::requireInt(object, "id");
    p.patientId = json::requireInt(object, "patientId");
    p.fetuseNumber = json::requireInt(object, "fetuseNumber");
    p.childNumber = json::requireInt(object, "childNumber");
    p.createdDate = readDateTime(json::requireString(object, "createdDate"), "createdDate");
    p.estimatedDeliveryDate =
        readDateTime(json::requireString(object, "estimatedDeliveryDate"), "estimatedDeliveryDate").date();
    p.lastPeriodDate = optionalDate(object, "lastPeriodDate");
    p.startDatePregnancy = optionalDate(object, "startDatePregnancy");
    p.endDatePregnancy = optionalDate(object, "endDatePregnancy");
    p.startDateBreastFeeding = optionalDate(object, "startDateBreastFeeding");
    p.endDateBreastFeeding = optionalDate(object, "endDateBreastFeeding");
    if (const std::optional<qint64> outcome = json::optionalInt64(object, "outcomeType"))
        p.outcomeType = enums::requireIndex<OutcomeTypeEnum>(*outcome);
    p.closeReason = json::optionalString(object, "closeReason");
    p.breastFeeding = json::requireBool(object, "breastFeeding");
    return p;
}

OrderedJson Pregnancy::toJson() const
{
    OrderedJson out = OrderedJson::object();
    out["id"] = id;
    out["patientId"] = patientId;
    out["createdDate"] = createdDate.toString(Qt::ISODateWithMs);
    out["lastPeriodDate"] = dateOrNull(lastPeriodDate);
    out["startDatePregnancy"] = dateOrNull(startDatePregnancy);
    out["fetuseNumber"] = fetuseNumber;
    out["childNumber"] = childNumber;
    out["estimatedDeliveryDate"] = estimatedDeliveryDate.startOfDay().toString(Qt::ISODateWithMs);
    out["endDatePregnancy"] = dateOrNull(endDatePregnancy);
    // Both branches are wrapped because an index and nullptr have no common type for the
    // conditional.
    out["outcomeType"] = outcomeType ? OrderedJson(enums::index(*outcomeType)) : OrderedJson(nullptr);
    out["closeReason"] = json::orNull(closeReason);
    out["breastFeeding"] = breastFeeding;
    out["startDateBreastFeeding"] = dateOrNull(startDateBreastFeeding);
    out["endDateBreastFeeding"] = dateOrNull(endDateBreastFeeding);
    return out;
}
