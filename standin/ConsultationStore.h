#pragma once

#include "standin/Practice.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace standin {

// An imported file as the back-end keeps it: its metadata and its bytes.
struct StoredExternalDocument
{
    int id = 0;
    QString title;
    QString contentType;
    int patientId = 0;
    std::optional<int> consultationId;
    QString date; // "yyyy-MM-dd"
    QString note;
    QByteArray content;
};

// A saved consultation: the body it was last sent with, its documents
// numbered, the imported files kept apart with their bytes.
struct StoredConsultation
{
    int id = 0;
    OrderedJson body; // the consultation's JSON, "externalDocuments" left out
    QList<int> externalDocumentIds;
};

// The consultations of the practice, seeded for the first patients with every
// kind of document a consultation carries.
class ConsultationStore
{
public:
    explicit ConsultationStore(Practice &practice);

    QList<StoredConsultation> consultations;
    QList<StoredExternalDocument> externalDocuments;

    StoredConsultation *find(int id);
    StoredExternalDocument *findDocument(int id);
    QList<StoredConsultation *> ofPatient(int patientId);

    // The reasons for consultation typed so far, each once.
    QStringList pastSubjects() const;

    // Stores a consultation sent by the application; its new documents get
    // identifiers. Answers the consultation's id.
    int save(const OrderedJson &body, std::optional<int> existingId = std::nullopt);

    // The consultation as GET "/consultations/<id>" answers it: imported
    // documents without content, their date as "dd/MM/yyyy".
    OrderedJson readJson(const StoredConsultation &consultation) const;
    static OrderedJson documentJson(const StoredExternalDocument &document, bool withContent);

    // Removes a document of that list from the consultation holding it.
    bool removeDocument(const char *list, int id);
    // The treatment of that prescription line leaves the patient's record.
    void forgetTreatment(int patientId, int lineId);

    // Sample files: a one-page PDF and a small PNG.
    static QByteArray samplePdf(const QString &text);
    static QByteArray samplePng();

private:
    void seed();
    // What a saved consultation measured and prescribed, moved from its
    // former form to its new one in the patient's record and charts.
    void recordOnThePatient(int patientId, const OrderedJson &before, const OrderedJson &after);
    int nextId(const QString &kind) { return m_practice.nextId(kind); }

    Practice &m_practice;
};

} // namespace standin
