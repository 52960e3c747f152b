#pragma once

#include "consultations/ExternalDocument.h"
#include "frame/net/Json.h"
#include "patients/tracking/TrackingDataValue.h"
#include "consultations/documents/DentalCare.h"
#include "consultations/documents/MedicalLetter.h"
#include "consultations/documents/TextPrescription.h"
#include "consultations/documents/MedicationPrescription.h"

#include <QList>
#include <QString>

#include <memory>

// The documents of a consultation are held by pointer: the care plan and the
// editors name a document by its identity, never by the position it had when
// a tile was built, so a removal or a move cannot send an edit elsewhere.
template<typename T>
using DocumentList = QList<std::shared_ptr<T>>;

// One consultation of one patient: its texts and every document written or
// imported during it. It is the body of the create and update requests.
struct Consultation
{
    int id = 0;
    int patientId = 0;
    int userId = 0;
    QString date;  // "yyyy-MM-dd", kept as the back-end sent it
    QString title; // "Consultation du dd/MM/yyyy" by default
    QString model; // always empty: written, never read back
    QString subject;
    QString examination; // HTML of "Interrogatoire"
    QString exam;        // HTML of "Examen et conclusion"
    DocumentList<MedicationPrescription> medicalPrescriptions;
    TrackingDataValues trackingDataValues;
    DocumentList<TextPrescription> biologicalPrescriptions;
    DocumentList<TextPrescription> imagingPrescriptions;
    DocumentList<TextPrescription> paramedicalPrescriptions;
    DocumentList<MedicalLetter> medicalLetters;
    DocumentList<ExternalDocument> externalDocuments;
    DocumentList<DentalCare> dentalCares;

    static Consultation withDefaults();
    static Consultation fromJson(const Json &json);
    // The 17 keys in the back-end's order.
    OrderedJson toJson() const;

    // All seven document lists are empty (tracking values do not count).
    bool hasNoDocuments() const;

    // The same consultation written again: what its body holds, documents
    // by their content (never their identity in memory), without the moments
    // their forms stamped when they opened.
    bool operator==(const Consultation &other) const;
};

using ConsultationPtr = std::shared_ptr<Consultation>;
