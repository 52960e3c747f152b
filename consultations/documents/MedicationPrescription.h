#pragma once

#include "frame/core/Enums.h"
#include "frame/net/Json.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// A drug of the database. Lines read back from a consultation know only its
// id and name; the other texts stay absent.
struct Medication
{
    qint64 id = 0;
    std::optional<QString> cisCode;
    std::optional<QString> denomination;
    std::optional<QString> pharmaceuticalForm;
    std::optional<QString> administrationRoutes;
    std::optional<QString> marketingAuthorisationStatus;
    std::optional<QString> typeOfAuthorisationProcedure;
    std::optional<QString> marketingStatus;
    std::optional<QString> marketingAuthorisationDate;
    std::optional<QString> bdmStatus;
    std::optional<QString> europeanAuthorisationNumber;
    std::optional<QString> holders;
    std::optional<QString> reinforcedSurveillance;

    static Medication blank();
    static Medication fromJson(const Json &json);
    OrderedJson toJson() const;

    bool operator==(const Medication &) const = default;
};

// One medication of a prescription.
struct PrescriptionLine
{
    qint64 id = 0;
    std::optional<qint64> createdBy;
    std::optional<QDateTime> createdDate;
    std::optional<qint64> updatedBy;
    std::optional<QDateTime> updatedDate;
    bool longTermIllness = false;
    bool chronic = false;
    int renewable = 0;
    qint64 medicalPrescriptionId = 0;
    QString posology;
    int packageQuantity = 1;
    Medication medication = Medication::blank();
    QString startDate;              // "yyyy-MM-dd"
    std::optional<QString> endDate; // "yyyy-MM-dd"
    int treatmentDuration = 0;
    bool isEditing = false; // shown expanded in the dialog; never sent

    static PrescriptionLine blank();
    static PrescriptionLine fromJson(const Json &json);
    OrderedJson toJson() const;
};

// One advice text of a prescription.
struct AdviceLine
{
    qint64 id = 0;
    std::optional<qint64> createdBy;
    std::optional<QDateTime> createdDate;
    std::optional<qint64> updatedBy;
    std::optional<QDateTime> updatedDate;
    QString advice;
    bool longTermIllness = false;
    bool chronic = false;
    int renewable = 0;

    static AdviceLine fromJson(const Json &json);
    OrderedJson toJson() const;
};

// A medication prescription of a consultation. Its fields of a consultation
// document (id, authors, title, type) come first, as on the wire.
struct MedicationPrescription
{
    qint64 id = 0;
    std::optional<qint64> updatedBy;
    std::optional<qint64> createdBy;
    QString title;
    DocumentType documentType = DocumentType::medicalPrescription;
    bool longTermIllness = false;
    bool chronic = false;
    int renewable = 0;
    QList<PrescriptionLine> lines;
    QList<AdviceLine> advicePrescriptionLines;

    // Titled "Ordonnance médicamenteuse du " + today, with one empty advice.
    static MedicationPrescription withDefaults(qint64 id = 0);
    static MedicationPrescription fromJson(const Json &json);
    OrderedJson toJson() const;
};

// The date-times of prescription lines and advice: ISO-8601 with "T" and the
// milliseconds, local time.
namespace prescriptionDates {
QString isoText(const QDateTime &value);
std::optional<QDateTime> readIso(const Json &object, const char *key);
} // namespace prescriptionDates

// One line of a medication template. Unlike a prescription line it carries
// its whole medication, and an empty end date stands for none.
struct MedicationTemplateLine
{
    qint64 id = 0;
    std::optional<qint64> createdBy;
    std::optional<QDateTime> createdDate;
    std::optional<qint64> updatedBy;
    std::optional<QDateTime> updatedDate;
    bool longTermIllness = false;
    bool chronic = false;
    int renewable = 0;
    qint64 medicalPrescriptionId = 0;
    QString posology;
    int packageQuantity = 1;
    Medication medication = Medication::blank();
    qint64 medicationId = 0;
    QString startDate;
    QString endDate;
    int treatmentDuration = 0;

    static MedicationTemplateLine fromPrescriptionLine(const PrescriptionLine &line);
    static MedicationTemplateLine fromJson(const Json &json);
    OrderedJson toJson() const;

    bool operator==(const MedicationTemplateLine &) const = default;
};

// A named medication prescription template. It has no id of its own: it is
// found through its entry of the template search.
struct MedicationTemplate
{
    QString model;
    bool longTermIllness = false;
    bool chronic = false;
    int renewable = 0;
    QList<MedicationTemplateLine> lines;

    static MedicationTemplate fromJson(const Json &json);
    OrderedJson toJson() const;

    bool operator==(const MedicationTemplate &) const = default;
};
