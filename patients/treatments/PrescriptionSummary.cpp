/*
 * Converts saved prescriptions between the back-end's JSON and the structs of the header, in both
 * directions. A prescription reads its own fields, then hands each line and each advice to that
 * type's fromJson; writing goes down the same way. A line or advice that does not read is not
 * skipped: it fails the whole prescription.
 */
#include "patients/treatments/PrescriptionSummary.h"

#include <nlohmann/json.hpp>

PrescriptionSummaryLine PrescriptionSummaryLine::fromJson(const Json &json)
{
    const Json &object = json::requireObject(json, "ligne d'ordonnance");
    PrescriptionSummaryLine line;
    line.id = json::requireInt64(object, "id");
    line.posology = json::requireString(object, "posology");
    line.packageQuantity = json::requireInt(object, "packageQuantity");
    line.medicationName = json::requireString(object, "medicationName");
    line.startDate = json::requireString(object, "startDate");
    // The only field of a line read as optional; without an end date the line is still valid.
    line.endDate = json::optionalString(object, "endDate");
    line.treatmentDuration = json::requireInt(object, "treatmentDuration");
    line.longTermIllness = json::requireBool(object, "longTermIllness");
    line.chronic = json::requireBool(object, "chronic");
    line.medicationId = json::requireInt64(object, "medicationId");
    return line;
}

OrderedJson PrescriptionSummaryLine::toJson() const
{
    // OrderedJson keeps keys in insertion order, so the order of these assignments is the order in
    // the output.
    OrderedJson out = OrderedJson::object();
    out["id"] = id;
    out["posology"] = posology;
    out["packageQuantity"] = packageQuantity;
    out["medicationName"] = medicationName;
    out["startDate"] = startDate;
    out["endDate"] = json::orNull(endDate);
    out["treatmentDuration"] = treatmentDuration;
    out["longTermIllness"] = longTermIllness;
    out["chronic"] = chronic;
    out["medicationId"] = medicationId;
    return out;
}

PrescriptionSummaryAdvice PrescriptionSummaryAdvice::fromJson(const Json &json)
{
    const Json &object = json::requireObject(json, "conseil d'ordonnance");
    // The braces fill the members in declaration order, id then advice: reordering the struct
    // means reordering this too.
    return {json::requireInt64(object, "id"), json::requireString(object, "advice")};
}

OrderedJson PrescriptionSummaryAdvice::toJson() const
{
    OrderedJson out = OrderedJson::object();
    out["id"] = id;
    out["advice"] = advice;
    return out;
}

PrescriptionSummary PrescriptionSummary::fromJson(const Json &json)
{
    const Json &object = json::requireObject(json, "ordonnance");
    PrescriptionSummary summary;
    summary.id = json::requireInt64(object, "id");
    summary.title = json::requireString(object, "title");
    summary.longTermIllness = json::requireBool(object, "longTermIllness");
    // The dropped results are intended: these two calls only check the fields, and removing them
    // would accept replies that are refused today.
    json::requireBool(object, "chronic");
    json::requireInt(object, "renewable");
    const Json &lines = json::requireArray(object, "lines");
    // The JSON size is unsigned and QList counts in signed qsizetype, hence the cast.
    summary.lines.reserve(qsizetype(lines.size()));
    for (const Json &line : lines)
        summary.lines.append(PrescriptionSummaryLine::fromJson(line));
    const Json &advice = json::requireArray(object, "adviceLines");
    summary.adviceLines.reserve(qsizetype(advice.size()));
    for (const Json &item : advice)
        summary.adviceLines.append(PrescriptionSummaryAdvice::fromJson(item));
    return summary;
}

OrderedJson PrescriptionSummary::toJson() const
{
    OrderedJson out = OrderedJson::object();
    out["id"] = id;
    out["title"] = title;
    out["longTermIllness"] = longTermIllness;
    // Constants, because the struct has no member for them: a prescription read with "renewable" 3
    // is written back with 0. Both keys have to stay, since fromJson refuses an object without
    // them.
    out["chronic"] = false;
    out["renewable"] = 0;
    OrderedJson lineArray = OrderedJson::array();
    for (const PrescriptionSummaryLine &line : lines)
        lineArray.push_back(line.toJson());
    out["lines"] = std::move(lineArray);
    OrderedJson adviceArray = OrderedJson::array();
    for (const PrescriptionSummaryAdvice &advice : adviceLines)
        adviceArray.push_back(advice.toJson());
    out["adviceLines"] = std::move(adviceArray);
    return out;
}
