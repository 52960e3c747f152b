/*
 * Turns a consultation into the JSON body of its requests and back, and compares two consultations
 * through that same body. Reading starts from the default consultation and overwrites it key by
 * key, then builds each document list from its array. Writing walks the same members in a fixed
 * order. Equality rests on the writer, so a member takes part in a comparison only once it is
 * written to the body.
 */
#include "consultations/Consultation.h"

#include "frame/text/Formats.h"
#include "frame/net/Creation.h"

#include <nlohmann/json.hpp>

namespace {

// Gives each array element its own newly allocated object, so two readings of the same JSON share
// no document. An exception from `read` leaves the function and drops the items gathered so far.
template<typename T, typename Read>
DocumentList<T> readList(const Json &object, const char *key, Read read)
{
    DocumentList<T> items;
    for (const Json &item : json::requireArray(object, key))
        items.append(std::make_shared<T>(read(item)));
    return items;
}

// Each pointer is dereferenced without a test, so a list must not hold a null entry.
template<typename T>
OrderedJson writeList(const DocumentList<T> &items)
{
    // Started as an array, not a default value: an empty list is then written as [] instead of
    // null.
    OrderedJson out = OrderedJson::array();
    for (const std::shared_ptr<T> &item : items)
        out.push_back(item->toJson());
    return out;
}

QString textOrEmpty(const Json &object, const char *key)
{
    return json::optionalString(object, key).value_or(QString());
}

} // namespace

Consultation Consultation::withDefaults()
{
    Consultation c;
    // The clock is read once for both texts, so the date and the title cannot name different days
    // around midnight.
    const QDate today = QDate::currentDate();
    c.date = formatIsoDate(today);
    c.title = QStringLiteral("Consultation du ") + formatDate(today);
    return c;
}

Consultation Consultation::fromJson(const Json &json)
{
    const Json &object = json::requireObject(json, "consultation");
    // The default date and title do not survive a successful reading, since both keys are required
    // below. `model` is not read and keeps its empty default.
    Consultation c = withDefaults();
    c.id = json::requireInt(object, "id");
    c.patientId = json::requireInt(object, "patientId");
    c.userId = json::requireInt(object, "userId");
    c.date = json::requireString(object, "date");
    c.title = json::requireString(object, "title");
    c.subject = textOrEmpty(object, "subject");
    c.examination = textOrEmpty(object, "examination");
    c.exam = textOrEmpty(object, "exam");
    c.medicalPrescriptions = readList<MedicationPrescription>(object, "medicalPrescriptions",
                                                              &MedicationPrescription::fromJson);
    // Tracking values are held by value, not by shared pointer, hence a loop of their own in place
    // of readList.
    for (const Json &value : json::requireArray(object, "trackingDataValues"))
        c.trackingDataValues.append(TrackingDataValue::fromJson(value));
    c.biologicalPrescriptions = readList<TextPrescription>(object, "biologicalPrescriptions", &TextPrescription::fromJson);
    c.imagingPrescriptions = readList<TextPrescription>(object, "imagingPrescriptions", &TextPrescription::fromJson);
    c.paramedicalPrescriptions = readList<TextPrescription>(object, "paramedicalPrescriptions",
                                                            &TextPrescription::fromJson);
    c.medicalLetters = readList<MedicalLetter>(object, "medicalLetters", &MedicalLetter::fromJson);
    c.externalDocuments = readList<ExternalDocument>(object, "externalDocuments", &ExternalDocument::fromJson);
    c.dentalCares = readList<DentalCare>(object, "dentalCares", &DentalCare::fromJson);
    return c;
}

OrderedJson Consultation::toJson() const
{
    // An ordered object keeps its keys as they are inserted, so the order of these statements is
    // the order in the body.
    OrderedJson out = OrderedJson::object();
    out["id"] = id;
    out["patientId"] = patientId;
    out["userId"] = userId;
    out["date"] = date;
    out["title"] = title;
    out["model"] = "";
    out["subject"] = subject;
    out["examination"] = examination;
    out["exam"] = exam;
    out["medicalPrescriptions"] = writeList(medicalPrescriptions);
    OrderedJson tracking = OrderedJson::array();
    for (const TrackingDataValue &v : trackingDataValues)
        tracking.push_back(v.toJson());
    out["trackingDataValues"] = std::move(tracking);
    out["biologicalPrescriptions"] = writeList(biologicalPrescriptions);
    out["imagingPrescriptions"] = writeList(imagingPrescriptions);
    out["paramedicalPrescriptions"] = writeList(paramedicalPrescriptions);
    out["medicalLetters"] = writeList(medicalLetters);
    out["externalDocuments"] = writeList(externalDocuments);
    out["dentalCares"] = writeList(dentalCares);
    return out;
}

bool Consultation::operator==(const Consultation &other) const
{
    return creation::asDraft(toJson()) == creation::asDraft(other.toJson());
}

// A document list added to the struct must join this chain, or a consultation holding only that
// kind would count as having none.
bool Consultation::hasNoDocuments() const
{
    return medicalPrescriptions.isEmpty() && biologicalPrescriptions.isEmpty() && imagingPrescriptions.isEmpty()
        && paramedicalPrescriptions.isEmpty() && medicalLetters.isEmpty() && externalDocuments.isEmpty()
        && dentalCares.isEmpty();
}
