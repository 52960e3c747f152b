/*
 * Converts antecedents and their categories between the server's JSON and the record's objects.
 * Reading is strict: a wrong date or list throws a JsonError, and one bad antecedent makes its
 * whole category fail. Dates are optional in both directions and lose their time of day when read.
 */
#include "patients/antecedents/MedicalComponent.h"

#include <nlohmann/json.hpp>

namespace {

// A missing value gives no date, while a text that yields none throws with the key's name.
std::optional<QDate> optionalIsoDate(const Json &object, const char *key)
{
    const std::optional<QString> text = json::optionalString(object, key);
    if (!text)
        return std::nullopt;
    QDateTime dateTime = QDateTime::fromString(*text, Qt::ISODateWithMs);
    if (!dateTime.isValid())
        dateTime = QDateTime::fromString(*text, Qt::ISODate);
    // The date is taken as written, without conversion to local time: "2024-03-05T23:30:00Z" stays
    // 5 March. If the time part cannot be read, as in "2024-03-05Txx", the first ten characters
    // still give the day.
    const QDate date = dateTime.isValid() ? dateTime.date() : QDate::fromString(text->left(10), Qt::ISODate);
    if (!date.isValid())
        throw JsonError(QStringLiteral("Réponse du serveur invalide\u00a0: «\u00a0%1\u00a0» n'est pas une date.")
                            .arg(QString::fromLatin1(key)));
    return date;
}

OrderedJson dateOrNull(const std::optional<QDate> &date)
{
    if (!date)
        return nullptr;
    // Local start of day, written without an offset: 5 March 2024 normally becomes
    // "2024-03-05T00:00:00.000", which optionalIsoDate reads back as the same day.
    return date->startOfDay().toString(Qt::ISODateWithMs);
}

} // namespace

MedicalComponent MedicalComponent::fromJson(const Json &value)
{
    const Json &object = json::requireObject(value, "antécédent");
    MedicalComponent c;
    c.id = json::requireInt(object, "id");
    c.patientId = json::requireInt(object, "patientId");
    c.medicalComponentCategoryId = json::requireInt(object, "medicalComponentCategoryId");
    c.pathologyId = json::optionalInt(object, "pathologyId");
    c.description = json::requireString(object, "description");
    c.codeCIM = json::requireString(object, "codeCIM");
    c.note = json::requireString(object, "note");
    // Severity travels as its enum index, here and in toJson, so reordering the enum would change
    // the meaning of stored values.
    c.severity = enums::requireIndex<SeverityType>(json::requireInt64(object, "severity"));
    c.startDate = optionalIsoDate(object, "startDate");
    c.endDate = optionalIsoDate(object, "endDate");
    return c;
}

OrderedJson MedicalComponent::toJson() const
{
    OrderedJson out = OrderedJson::object();
    out["id"] = id;
    out["patientId"] = patientId;
    out["medicalComponentCategoryId"] = medicalComponentCategoryId;
    out["pathologyId"] = json::orNull(pathologyId);
    out["description"] = description;
    out["codeCIM"] = codeCIM;
    // An absent date is sent as an explicit null; the key is always there.
    out["startDate"] = dateOrNull(startDate);
    out["endDate"] = dateOrNull(endDate);
    out["severity"] = enums::index(severity);
    out["note"] = note;
    return out;
}

MedicalComponentCategory MedicalComponentCategory::fromJson(const Json &value)
{
    const Json &object = json::requireObject(value, "catégorie");
    MedicalComponentCategory category;
    category.id = json::requireInt(object, "medicalComponentCategoryId");
    category.name = json::requireString(object, "medicalComponentCategoryName");
    auto it = object.find("medicalComponentGroupByCategory");
    // A missing or null list means a category without antecedents; any other value that is not an
    // array is refused.
    if (it != object.end() && !it->is_null()) {
        if (!it->is_array())
            throw JsonError(QStringLiteral(
                "Réponse du serveur invalide\u00a0: «\u00a0medicalComponentGroupByCategory\u00a0» devrait être une liste."));
        for (const Json &item : *it)
            category.components.append(std::make_shared<MedicalComponent>(MedicalComponent::fromJson(item)));
    }
    return category;
}
