/*
 * Converts a medical letter to and from JSON. Writing includes authors and dates, while reading
 * takes only the identifier, title, text and consultation. A letter read and written back thus
 * goes out with author 0 and the time of its reading.
 */
#include "consultations/documents/MedicalLetter.h"

#include "consultations/documents/DocumentDates.h"

#include <nlohmann/json.hpp>

MedicalLetter MedicalLetter::fromJson(const Json &json)
{
    const Json &object = json::requireObject(json, "courrier");
    MedicalLetter l;
    l.id = json::requireInt(object, "id");
    l.title = json::requireString(object, "title");
    l.letter = json::requireString(object, "letter");
    // A letter without a consultation is still read, with 0 in its place.
    l.consultationId = json::optionalInt(object, "consultationId").value_or(0);
    return l;
}

OrderedJson MedicalLetter::toJson() const
{
    OrderedJson out = OrderedJson::object();
    out["id"] = id;
    out["title"] = title;
    out["letter"] = letter;
    out["createdBy"] = createdBy;
    out["createdDate"] = documentDates::spacedText(createdDate);
    out["updatedBy"] = updatedBy;
    out["updatedDate"] = documentDates::spacedText(updatedDate);
    out["consultationId"] = consultationId;
    return out;
}
