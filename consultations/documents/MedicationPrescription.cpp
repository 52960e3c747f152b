/*
 * Converts medication prescriptions, their medication and advice lines, and prescription templates
 * to and from JSON. A prescription or template handles its own fields, then hands each array
 * element to the line type's fromJson or toJson. Small function templates shared by these types
 * read and write the author fields and the coverage flags, so that the keys stay alike.
 * fromPrescriptionLine turns a prescription's line into a template's. A value that cannot be read
 * raises out of the whole reading, so no half-filled object is returned.
 */
#include "consultations/documents/MedicationPrescription.h"

#include "frame/core/Clock.h"
#include "frame/text/Formats.h"

#include <nlohmann/json.hpp>

namespace prescriptionDates {

// Written back as it was read: a zone the back-end gave ("Z", "+01:00") is
// kept, a time without zone stays without one.
QString isoText(const QDateTime &value)
{
    // Qt adds the ending that fits the time's zone and writes the milliseconds even when they are
    // zero, as in "2025-03-14T09:05:07.000".
    return value.toString(Qt::ISODateWithMs);
}

std::optional<QDateTime> readIso(const Json &object, const char *key)
{
    const std::optional<QString> text = json::optionalString(object, key);
    if (!text)
        return std::nullopt;
    QDateTime value = QDateTime::fromString(*text, Qt::ISODateWithMs);
    // An absent date gives nothing, but a text that is no date raises, so that a bad date is not
    // taken for a missing one. The text "null", which documentDates::readSpaced accepts, raises
    // here.
    if (!value.isValid())
        throw JsonError(QStringLiteral("Réponse du serveur invalide\u00a0: «\u00a0%1\u00a0» n'est pas une date.")
                            .arg(QString::fromUtf8(key)));
    return value;
}

} // namespace prescriptionDates

namespace {

// Both branches are wrapped because a conditional needs one common type. An absent date keeps its
// key, with a null value.
OrderedJson isoOrNull(const std::optional<QDateTime> &value)
{
    return value ? OrderedJson(prescriptionDates::isoText(*value)) : OrderedJson(nullptr);
}

// Who wrote a line or an advice and when, alike on each of them and on the wire.
template<typename Line>
void readLineAuthors(Line &line, const Json &object)
{
    // Each of the four may be absent on its own: an author can be known without a date, and the
    // other way round.
    line.createdBy = json::optionalInt64(object, "createdBy");
    line.createdDate = prescriptionDates::readIso(object, "createdDate");
    line.updatedBy = json::optionalInt64(object, "updatedBy");
    line.updatedDate = prescriptionDates::readIso(object, "updatedDate");
}

template<typename Line>
void writeLineAuthors(OrderedJson &out, const Line &line)
{
    out["createdBy"] = json::orNull(line.createdBy);
    out["createdDate"] = isoOrNull(line.createdDate);
    out["updatedBy"] = json::orNull(line.updatedBy);
    out["updatedDate"] = isoOrNull(line.updatedDate);
}

// The long-term illness, chronic and renewal flags that a prescription, a
// template and each of their lines carry, in this order on the wire. A
// template's line may leave out its renewal, so it reads them its own way.
template<typename Item>
void readCoverageFlags(Item &item, const Json &object)
{
    item.longTermIllness = json::requireBool(object, "longTermIllness");
    item.chronic = json::requireBool(object, "chronic");
    // A number on the wire, unlike the two booleans before it.
    item.renewable = json::requireInt(object, "renewable");
}

template<typename Item>
void writeCoverageFlags(OrderedJson &out, const Item &item)
{
    out["longTermIllness"] = item.longTermIllness;
    out["chronic"] = item.chronic;
    out["renewable"] = item.renewable;
}

using MedicationText = std::optional<QString> Medication::*;
// Pairs each JSON key with the member it belongs to, so that blank, fromJson and toJson walk the
// same list and cannot drift apart. A text added here is blanked, read and written at once, and
// the order of the table is the order in which toJson sets the keys. The identifier is a number
// and is handled apart.
constexpr std::pair<const char *, MedicationText> medicationTexts[] = {
    {"cisCode", &Medication::cisCode},
    {"denomination", &Medication::denomination},
    {"pharmaceuticalForm", &Medication::pharmaceuticalForm},
    {"administrationRoutes", &Medication::administrationRoutes},
    {"marketingAuthorisationStatus", &Medication::marketingAuthorisationStatus},
    {"typeOfAuthorisationProcedure", &Medication::typeOfAuthorisationProcedure},
    {"marketingStatus", &Medication::marketingStatus},
    {"marketingAuthorisationDate", &Medication::marketingAuthorisationDate},
    {"bdmStatus", &Medication::bdmStatus},
    {"europeanAuthorisationNumber", &Medication::europeanAuthorisationNumber},
    {"holders", &Medication::holders},
    {"reinforcedSurveillance", &Medication::reinforcedSurveillance},
};

} // namespace

Medication Medication::blank()
{
    Medication m;
    // Sets each optional, so the texts count as present though empty.
    for (const auto &[key, field] : medicationTexts)
        m.*field = QString();
    return m;
}

Medication Medication::fromJson(const Json &json)
{
    const Json &object = json::requireObject(json, "médicament");
    Medication m;
    m.id = json::requireInt64(object, "id");
    // None of the texts is required: a medication with only its identifier is read, and the texts
    // it lacks stay unset.
    for (const auto &[key, field] : medicationTexts)
        m.*field = json::optionalString(object, key);
    return m;
}

OrderedJson Medication::toJson() const
{
    OrderedJson out = OrderedJson::object();
    out["id"] = id;
    for (const auto &[key, field] : medicationTexts)
        out[key] = json::orNull(this->*field);
    return out;
}

PrescriptionLine PrescriptionLine::blank()
{
    PrescriptionLine line;
    // Today comes from appClock, as in withDefaults, so a new line and a new prescription's title
    // follow the same clock.
    line.startDate = formatIsoDate(appClock().today());
    return line;
}

PrescriptionLine PrescriptionLine::fromJson(const Json &json)
{
    const Json &object = json::requireObject(json, "ligne de prescription");
    PrescriptionLine line;
    line.id = json::requireInt64(object, "id");
    readLineAuthors(line, object);
    readCoverageFlags(line, object);
    line.medicalPrescriptionId = json::requireInt64(object, "medicalPrescriptionId");
    line.posology = json::requireString(object, "posology");
    line.packageQuantity = json::requireInt(object, "packageQuantity");
    line.startDate = json::requireString(object, "startDate");
    line.endDate = json::optionalString(object, "endDate");
    line.treatmentDuration = json::requireInt(object, "treatmentDuration");
    // A line names its medication by two flat keys, a number and an optional name, not by a nested
    // object as in a template's line. The other texts of the medication are not filled here.
    Medication medication;
    medication.id = json::requireInt64(object, "medicationId");
    medication.denomination = json::optionalString(object, "medicationName");
    line.medication = medication;
    // Not part of the JSON, so it is set by hand; toJson does not write it either.
    line.isEditing = false;
    return line;
}

OrderedJson PrescriptionLine::toJson() const
{
    OrderedJson out = OrderedJson::object();
    out["id"] = id;
    writeLineAuthors(out, *this);
    writeCoverageFlags(out, *this);
    out["medicalPrescriptionId"] = medicalPrescriptionId;
    out["posology"] = posology;
    out["packageQuantity"] = packageQuantity;
    // Only the identifier goes out: the "medicationName" that fromJson reads is not written back.
    out["medicationId"] = medication.id;
    out["startDate"] = startDate;
    out["endDate"] = json::orNull(endDate);
    out["treatmentDuration"] = treatmentDuration;
    return out;
}

// Uses the same two helpers as a medication line, so an advice has the same rules for authors and
// flags; only its identifier and text are read here.
AdviceLine AdviceLine::fromJson(const Json &json)
{
    const Json &object = json::requireObject(json, "conseil");
    AdviceLine a;
    a.id = json::requireInt64(object, "id");
    a.advice = json::requireString(object, "advice");
    readLineAuthors(a, object);
    readCoverageFlags(a, object);
    return a;
}

OrderedJson AdviceLine::toJson() const
{
    OrderedJson out = OrderedJson::object();
    out["id"] = id;
    out["advice"] = advice;
    writeLineAuthors(out, *this);
    writeCoverageFlags(out, *this);
    return out;
}

MedicationPrescription MedicationPrescription::withDefaults(qint64 id)
{
    MedicationPrescription p;
    p.id = id;
    p.title = QStringLiteral("Ordonnance médicamenteuse du ") + formatDate(appClock().today());
    // A new prescription starts with one default advice line, which fromJson has to remove before
    // adding those it reads.
    p.advicePrescriptionLines = {AdviceLine{}};
    return p;
}

MedicationPrescription MedicationPrescription::fromJson(const Json &json)
{
    const Json &object = json::requireObject(json, "ordonnance médicamenteuse");
    // The defaults come first and are then replaced: the title dated today gives way to the one
    // read, and both lists are emptied before they are filled.
    MedicationPrescription p = withDefaults(json::requireInt64(object, "id"));
    p.title = json::requireString(object, "title");
    readCoverageFlags(p, object);
    p.lines.clear();
    for (const Json &line : json::requireArray(object, "lines"))
        p.lines.append(PrescriptionLine::fromJson(line));
    // Without this the default advice line would stay ahead of those read, and toJson would send
    // it back with them.
    p.advicePrescriptionLines.clear();
    for (const Json &advice : json::requireArray(object, "advicePrescriptionLines"))
        p.advicePrescriptionLines.append(AdviceLine::fromJson(advice));
    p.createdBy = json::optionalInt64(object, "createdBy");
    p.updatedBy = json::optionalInt64(object, "updatedBy");
    // Fixed by the kind of object being read; a "documentType" in the JSON is not looked at.
    p.documentType = DocumentType::medicalPrescription;
    return p;
}

OrderedJson MedicationPrescription::toJson() const
{
    OrderedJson out = OrderedJson::object();
    out["id"] = id;
    out["title"] = title;
    // The back-end expects the type as it was named on the client that wrote it first.
    out["documentType"] = "DocumentType.medicalPrescription";
    writeCoverageFlags(out, *this);
    // Both lists are created as arrays before their loops, so an empty one is written as [] and
    // not null. fromJson requires an array for each.
    OrderedJson lineArray = OrderedJson::array();
    for (const PrescriptionLine &line : lines)
        lineArray.push_back(line.toJson());
    out["lines"] = std::move(lineArray);
    OrderedJson adviceArray = OrderedJson::array();
    for (const AdviceLine &advice : advicePrescriptionLines)
        adviceArray.push_back(advice.toJson());
    out["advicePrescriptionLines"] = std::move(adviceArray);
    out["createdBy"] = json::orNull(createdBy);
    // The prescription's own dates go out as null and fromJson does not read them. Its lines and
    // advices carry theirs through writeLineAuthors.
    out["createdDate"] = nullptr;
    out["updatedBy"] = json::orNull(updatedBy);
    out["updatedDate"] = nullptr;
    return out;
}

// Copies the line as it stands, with its identifier, authors and prescription number: nothing is
// reset for the template.
MedicationTemplateLine MedicationTemplateLine::fromPrescriptionLine(const PrescriptionLine &line)
{
    MedicationTemplateLine t;
    t.id = line.id;
    t.createdBy = line.createdBy;
    t.createdDate = line.createdDate;
    t.updatedBy = line.updatedBy;
    t.updatedDate = line.updatedDate;
    t.longTermIllness = line.longTermIllness;
    t.chronic = line.chronic;
    t.renewable = line.renewable;
    t.medicalPrescriptionId = line.medicalPrescriptionId;
    t.posology = line.posology;
    t.packageQuantity = line.packageQuantity;
    t.medication = line.medication;
    // The identifier is held twice in a template's line, here and inside the medication. toJson
    // writes both, so a change of medication must set both.
    t.medicationId = line.medication.id;
    t.startDate = line.startDate;
    // The end date is optional on a prescription's line but a plain text here, so an absent one
    // becomes empty.
    t.endDate = line.endDate.value_or(QString());
    t.treatmentDuration = line.treatmentDuration;
    return t;
}

MedicationTemplateLine MedicationTemplateLine::fromJson(const Json &json)
{
    const Json &object = json::requireObject(json, "ligne de modèle");
    MedicationTemplateLine t;
    t.id = json::requireInt64(object, "id");
    readLineAuthors(t, object);
    t.longTermIllness = json::requireBool(object, "longTermIllness");
    t.chronic = json::requireBool(object, "chronic");
    // A missing renewal counts as 0, where readCoverageFlags requires the key. The prescription
    // number below is just as lenient, though a prescription's line must have it.
    t.renewable = json::optionalInt(object, "renewable").value_or(0);
    t.medicalPrescriptionId = json::optionalInt64(object, "medicalPrescriptionId").value_or(0);
    t.posology = json::requireString(object, "posology");
    t.packageQuantity = json::requireInt(object, "packageQuantity");
    t.startDate = json::requireString(object, "startDate");
    // Required here, while a prescription's line may have no end date.
    t.endDate = json::requireString(object, "endDate");
    t.treatmentDuration = json::requireInt(object, "treatmentDuration");
    t.medicationId = json::requireInt64(object, "medicationId");
    // The medication must come as a whole object with its own "id", in addition to the
    // "medicationId" read above.
    t.medication = Medication::fromJson(json::require(object, "medication"));
    return t;
}

OrderedJson MedicationTemplateLine::toJson() const
{
    OrderedJson out = OrderedJson::object();
    out["id"] = id;
    writeLineAuthors(out, *this);
    writeCoverageFlags(out, *this);
    out["medicalPrescriptionId"] = medicalPrescriptionId;
    out["posology"] = posology;
    out["packageQuantity"] = packageQuantity;
    out["medicationId"] = medicationId;
    out["startDate"] = startDate;
    out["endDate"] = endDate;
    out["treatmentDuration"] = treatmentDuration;
    out["medication"] = medication.toJson();
    return out;
}

MedicationTemplate MedicationTemplate::fromJson(const Json &json)
{
    const Json &object = json::requireObject(json, "modèle d'ordonnance");
    MedicationTemplate t;
    t.model = json::requireString(object, "model");
    readCoverageFlags(t, object);
    // Looked up by find because the key may be missing: a missing or null "lines" gives a template
    // without lines, and any other value that is not an array raises.
    auto lines = object.find("lines");
    if (lines != object.end() && !lines->is_null()) {
        if (!lines->is_array())
            throw JsonError(QStringLiteral("Réponse du serveur invalide\u00a0: «\u00a0lines\u00a0» devrait être une liste."));
        for (const Json &line : *lines)
            t.lines.append(MedicationTemplateLine::fromJson(line));
    }
    return t;
}

OrderedJson MedicationTemplate::toJson() const
{
    OrderedJson out = OrderedJson::object();
    out["model"] = model;
    writeCoverageFlags(out, *this);
    // A template without lines writes [], which fromJson reads back as no lines, the same as a
    // missing key.
    OrderedJson lineArray = OrderedJson::array();
    for (const MedicationTemplateLine &line : lines)
        lineArray.push_back(line.toJson());
    out["lines"] = std::move(lineArray);
    return out;
}
