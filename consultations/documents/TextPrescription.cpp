/*
 * Builds, reads, writes and compares a text prescription. fromJson and toJson use the same nine
 * keys, so a field added to one belongs in the other too. Equality goes through toJson as well, so
 * what it writes also decides what can count as a change.
 */
#include "consultations/documents/TextPrescription.h"

#include "consultations/documents/DocumentDates.h"
#include "frame/net/Creation.h"

#include <nlohmann/json.hpp>

// The clock is read once: updatedDate copies createdDate, which the struct declares first and so
// is set first. Swapping the two declarations would copy an unset date.
TextPrescription::TextPrescription(const QString &newTitle)
    : createdDate(QDateTime::currentDateTime())
    , updatedBy(0)
    , updatedDate(createdDate)
    , createdBy(0)
    , title(newTitle)
{
}

TextPrescription TextPrescription::fromJson(const Json &json)
{
    const Json &object = json::requireObject(json, "prescription");
    TextPrescription p;
    p.id = json::requireInt(object, "id");
    p.title = json::requireString(object, "title");
    p.prescription = json::requireString(object, "prescription");
    p.longTermIllness = json::requireBool(object, "longTermIllness");
    p.consultationId = json::requireInt(object, "consultationId");
    // Authors may be absent here, which is not the same as the 0 a new prescription starts with.
    p.createdBy = json::optionalInt(object, "createdBy");
    p.updatedBy = json::optionalInt(object, "updatedBy");
    // We write these dates ourselves, so a consultation read back may carry them.
    p.createdDate = documentDates::readSpaced(object, "createdDate");
    p.updatedDate = documentDates::readSpaced(object, "updatedDate");
    return p;
}

bool TextPrescription::operator==(const TextPrescription &other) const
{
    return creation::asDraft(toJson()) == creation::asDraft(other.toJson());
}

OrderedJson TextPrescription::toJson() const
{
    OrderedJson out = OrderedJson::object();
    out["id"] = id;
    out["title"] = title;
    out["prescription"] = prescription;
    out["createdBy"] = json::orNull(createdBy);
    out["createdDate"] = documentDates::spacedTextOrNull(createdDate);
    out["updatedBy"] = json::orNull(updatedBy);
    out["updatedDate"] = documentDates::spacedTextOrNull(updatedDate);
    out["longTermIllness"] = longTermIllness;
    out["consultationId"] = consultationId;
    return out;
}
