/*
 * Keeps consultations as JSON bodies and their imported files apart, joined by a list of document
 * ids. Saving numbers the new items, completes drug lines and tracking values, and compares the
 * old body with the new one to bring the patient's record and charts up to date, before the old
 * body is replaced. Reading puts the file descriptions back into the body, and removing a
 * prescription also ends its treatments. The seeded consultations are appended directly, without
 * going through save, so their drug lines are not carried into the patient's record here.
 */
#include "standin/ConsultationStore.h"
#include "standin/Body.h"

#include "standin/MedicationStore.h"
#include "standin/PatientStore.h"
#include "standin/RecordStore.h"
#include "standin/TrackingStore.h"

#include <QDate>
#include <QDateTime>
#include <QSet>

#include <algorithm>

namespace standin {

namespace {


// Takes the value itself, unlike the reader in Body.h, which takes a body and a key. Callers pass
// a null default for a missing key, so missing, null and mistyped values all come out as an empty
// text.
QString textOf(const OrderedJson &value)
{
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString();
}

// Stored document dates use this form, and documentJson parses them back with the same pattern, so
// the two must change together.
QString isoDay(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QString spacedDay(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 09:30:00.000");
}

// Serves the biological, imaging and paramedical lists, which share one shape: a title and an HTML
// text. Letters differ in keeping their text under "letter" and in having no longTermIllness key.
OrderedJson textPrescription(int id, int consultationId, const QString &title, const QString &html, const QDate &day)
{
    OrderedJson p;
    p["id"] = id;
    p["title"] = utf8(title);
    p["prescription"] = utf8(html);
    p["createdBy"] = 2;
    p["createdDate"] = utf8(spacedDay(day));
    p["updatedBy"] = 2;
    p["updatedDate"] = utf8(spacedDay(day));
    p["longTermIllness"] = false;
    p["consultationId"] = consultationId;
    return p;
}

OrderedJson letter(int id, int consultationId, const QString &title, const QString &html, const QDate &day)
{
    OrderedJson l;
    l["id"] = id;
    l["title"] = utf8(title);
    l["letter"] = utf8(html);
    l["createdBy"] = 2;
    l["createdDate"] = utf8(spacedDay(day));
    l["updatedBy"] = 2;
    l["updatedDate"] = utf8(spacedDay(day));
    l["consultationId"] = consultationId;
    return l;
}

// Builds a prescription with one drug line and one advice line. It carries no consultationId,
// unlike the other documents, and the line points back to the prescription through
// medicalPrescriptionId.
OrderedJson medication(int id, const QString &title, int lineId, int medicationId, const QString &name,
                       const QString &posology, const QDate &day, const QString &advice)
{
    OrderedJson line;
    line["id"] = lineId;
    line["createdBy"] = 2;
    line["createdDate"] = utf8(day.startOfDay().toString(Qt::ISODateWithMs));
    line["updatedBy"] = nullptr;
    line["updatedDate"] = nullptr;
    line["longTermIllness"] = false;
    line["chronic"] = false;
    line["renewable"] = 0;
    line["medicalPrescriptionId"] = id;
    line["posology"] = utf8(posology);
    line["packageQuantity"] = 2;
    line["medicationName"] = utf8(name);
    line["medicationId"] = medicationId;
    line["startDate"] = utf8(isoDay(day));
    // The end date and the treatmentDuration below both say 30 days and have to agree. The end
    // date is also the key that recordOnThePatient reads to tell whether a treatment is still
    // running.
    line["endDate"] = utf8(isoDay(day.addDays(30)));
    line["treatmentDuration"] = 30;
    OrderedJson adviceLine;
    adviceLine["id"] = lineId + 1;
    adviceLine["advice"] = utf8(advice);
    adviceLine["createdBy"] = nullptr;
    adviceLine["createdDate"] = nullptr;
    adviceLine["updatedBy"] = nullptr;
    adviceLine["updatedDate"] = nullptr;
    adviceLine["longTermIllness"] = false;
    adviceLine["chronic"] = false;
    adviceLine["renewable"] = 0;
    OrderedJson p;
    p["id"] = id;
    p["title"] = utf8(title);
    p["documentType"] = "DocumentType.medicalPrescription";
    p["longTermIllness"] = false;
    p["chronic"] = false;
    p["renewable"] = 0;
    p["lines"] = OrderedJson::array({line});
    p["advicePrescriptionLines"] = OrderedJson::array({adviceLine});
    p["createdBy"] = 2;
    p["createdDate"] = nullptr;
    p["updatedBy"] = nullptr;
    p["updatedDate"] = nullptr;
    return p;
}

OrderedJson dentalCare(int id, int consultationId, const QString &title, int tooth, const QDate &day)
{
    OrderedJson t;
    // The single tooth entry derives its id from the care's own, so care 3 holds tooth entry 30.
    t["id"] = id * 10;
    t["toothNumber"] = tooth;
    OrderedJson c;
    c["id"] = id;
    c["title"] = utf8(title);
    c["note"] = "Contrôle dans trois semaines";
    c["createdAt"] = utf8(day.startOfDay().addSecs(9 * 3600).toString(Qt::ISODateWithMs));
    c["userId"] = 2;
    c["consultationId"] = consultationId;
    c["actDefinitionId"] = 14;
    c["actDefinitionLabel"] = "Obturation composite deux faces";
    c["teeth"] = OrderedJson::array({t});
    return c;
}

// The body keys under which save() numbers documents. A key added here also needs its entry in the
// kinds table there, or its new items would be numbered under an empty kind.
const char *documentLists[] = {"medicalPrescriptions", "biologicalPrescriptions", "imagingPrescriptions",
                               "paramedicalPrescriptions", "medicalLetters", "dentalCares"};

} // namespace

ConsultationStore::ConsultationStore(Practice &practice) : m_practice(practice)
{
    seed();
}

// Builds the file in memory as numbered objects, then a table of their byte positions, then a
// trailer pointing at that table. The text is placed between parentheses as it stands, so it must
// hold no backslash or unbalanced parenthesis, and characters outside Latin-1 do not survive the
// conversion.
QByteArray ConsultationStore::samplePdf(const QString &text)
{
    // A real one-page PDF with one line of text, offsets computed as written.
    const QByteArray line = text.toLatin1();
    // The position in this list gives the object number: index 0 is object 1, the catalog, and
    // references such as "4 0 R" rely on that order. The empty entry keeps the place of object 4
    // until its stream is known.
    QList<QByteArray> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R "
        "/Resources << /Font << /F1 5 0 R >> >> >>",
        QByteArray(),
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    };
    const QByteArray stream = "BT /F1 16 Tf 60 780 Td (" + line + ") Tj ET";
    // The length counts the stream's bytes alone, without the line breaks around it.
    objects[3] = "<< /Length " + QByteArray::number(stream.size()) + " >>\nstream\n" + stream + "\nendstream";
    QByteArray pdf = "%PDF-1.4\n";
    QList<int> offsets;
    for (int i = 0; i < objects.size(); ++i) {
        // The position is taken before the object is written. The header line is 9 bytes long, so
        // object 1 starts at 9.
        offsets.append(int(pdf.size()));
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const int xref = int(pdf.size());
    // The table has one entry more than there are objects, because entry 0 is the head of the free
    // list: five objects give "0 6".
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    // Each entry must be exactly 20 bytes, as readers compute where an entry lies. Offset 9
    // becomes "0000000009 00000 n", followed by a space and a line break.
    for (int offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    // The trailer repeats the entry count, names object 1 as the root and gives the position of
    // the table, which was measured before the table was written.
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
        + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

QByteArray ConsultationStore::samplePng()
{
    // A 16 × 16 greyscale checkerboard PNG.
    return QByteArray::fromBase64("iVBORw0KGgoAAAANSUhEUgAAABAAAAAQCAAAAAA6mKC9AAAAG0lEQVR4nGOQA4L/QACjGcgQQOaAaHIEBok7ALl1"
                                  "joEW808ZAAAAAElFTkSuQmCC");
}

// Adds one consultation for each of the first two active patients, dated back from the current
// day. With no active patient nothing is added, and with one only the first consultation is.
void ConsultationStore::seed()
{
    PatientStore &patients = m_practice.part<PatientStore>();
    const QList<const StoredPatient *> active = patients.active();
    if (active.isEmpty())
        return;
    const QDate today = QDate::currentDate();
    // Makes a consultation body with all its lists present, empty at first, so that callers can
    // push documents straight into them. The order of the keys matters too: readJson copies them
    // in this order and inserts the imported files after medicalLetters.
    auto consultation = [](int id, int patientId, const QDate &day, const QString &subject, const QString &examination,
                           const QString &exam) {
        OrderedJson c;
        c["id"] = id;
        c["patientId"] = patientId;
        c["userId"] = 2;
        c["date"] = utf8(isoDay(day));
        c["title"] = utf8(QStringLiteral("Consultation du ") + day.toString(QStringLiteral("dd/MM/yyyy")));
        c["model"] = "";
        c["subject"] = utf8(subject);
        c["examination"] = utf8(examination);
        c["exam"] = utf8(exam);
        c["medicalPrescriptions"] = OrderedJson::array();
        c["trackingDataValues"] = OrderedJson::array();
        c["biologicalPrescriptions"] = OrderedJson::array();
        c["imagingPrescriptions"] = OrderedJson::array();
        c["paramedicalPrescriptions"] = OrderedJson::array();
        c["medicalLetters"] = OrderedJson::array();
        c["dentalCares"] = OrderedJson::array();
        return c;
    };
    // Stores an imported file and returns its id. The link is held on both sides, so the caller
    // must add the id to the consultation's externalDocumentIds; readJson finds the files through
    // that list alone.
    auto document = [this](int patientId, int consultationId, const QString &title, const QString &category,
                           const QDate &day, const QString &note, const QByteArray &content) {
        StoredExternalDocument d;
        d.id = nextId(QStringLiteral("externalDocument"));
        d.title = title;
        d.contentType = category;
        d.patientId = patientId;
        d.consultationId = consultationId;
        d.date = isoDay(day);
        d.note = note;
        d.content = content;
        externalDocuments.append(d);
        return d.id;
    };

    // The first patient: diabetes follow-up with every kind of document.
    {
        const int patientId = active[0]->id;
        // The 30-day drug line starts on this day, 21 days ago, so it still has 9 days to run.
        const QDate day = today.addDays(-21);
        const int id = nextId(QStringLiteral("consultation"));
        OrderedJson c = consultation(
            id, patientId, day, QStringLiteral("Suivi diabète type 2"),
            QStringLiteral("<p>Patient diabétique de type 2 depuis 2019, sous metformine. Pas d'hypoglycémie "
                           "ressentie. Polyurie modérée.</p>"),
            QStringLiteral("<p>TA 13/8, poids 84 kg. Pieds : pas de plaie. <b>Conclusion</b> : équilibre "
                           "glycémique insuffisant, renforcer les mesures hygiéno-diététiques.</p>"));
        c["medicalPrescriptions"].push_back(medication(nextId(QStringLiteral("medicalPrescription")),
                                                       QStringLiteral("Ordonnance médicamenteuse du ")
                                                           + day.toString(QStringLiteral("dd/MM/yyyy")),
                                                       nextId(QStringLiteral("line")), 3412,
                                                       QStringLiteral("METFORMINE 850 mg, comprimé pelliculé"),
                                                       QStringLiteral("1 comprimé matin et soir pendant 30 jours"),
                                                       day, QStringLiteral("Prendre au milieu des repas.")));
        c["biologicalPrescriptions"].push_back(textPrescription(
            nextId(QStringLiteral("biologicalPrescription")), id, QStringLiteral("Bilan HbA1c et lipidique"),
            QStringLiteral("<ul><li>Hémoglobine glyquée (HbA1c)</li><li>Glycémie à jeun</li><li>Cholestérol total, "
                           "HDL, LDL, triglycérides</li><li>Créatininémie</li></ul>"),
            day));
        c["imagingPrescriptions"].push_back(textPrescription(
            nextId(QStringLiteral("imagingPrescription")), id, QStringLiteral("Échographie abdominale"),
            QStringLiteral("<p>Échographie abdominale : recherche de stéatose hépatique.</p>"), day));
        c["paramedicalPrescriptions"].push_back(textPrescription(
            nextId(QStringLiteral("paramedicalPrescription")), id, QStringLiteral("Consultation diététique"),
            QStringLiteral("<p>Prise en charge diététique, 4 séances.</p>"), day));
        c["medicalLetters"].push_back(letter(
            nextId(QStringLiteral("medicalLetter")), id, QStringLiteral("Courrier au cardiologue"),
            QStringLiteral("<p>Cher confrère,</p><p>Je vous adresse mon patient diabétique de type 2 pour un "
                           "bilan cardiologique (ECG d'effort).</p><p>Bien confraternellement.</p>"),
            day));
        // This copies the body, so every document has to be pushed into it before this line. The
        // file ids are added to the stored copy afterwards.
        StoredConsultation stored{id, c, {}};
        stored.externalDocumentIds.append(document(patientId, id, QStringLiteral("Résultats HbA1c.pdf"),
                                                   QStringLiteral("Analyses biologiques"), day.addDays(-3),
                                                   QStringLiteral("HbA1c à 8,1 %"),
                                                   samplePdf(QStringLiteral("HbA1c : 8,1 %"))));
        stored.externalDocumentIds.append(document(patientId, id, QStringLiteral("Photo pied gauche.png"),
                                                   QStringLiteral("Autre"), day, QString(), samplePng()));
        consultations.append(stored);
    }
    // The second patient: a sore throat and a dental care entry.
    if (active.size() > 1) {
        const int patientId = active[1]->id;
        const QDate day = today.addDays(-7);
        const int id = nextId(QStringLiteral("consultation"));
        OrderedJson c = consultation(id, patientId, day, QStringLiteral("Angine érythémateuse"),
                                     QStringLiteral("<p>Odynophagie depuis 48 h, fébricule à 38,2 °C.</p>"),
                                     QStringLiteral("<p>Amygdales érythémateuses sans exsudat, TDR négatif. "
                                                    "<b>Angine virale probable</b>.</p>"));
        c["dentalCares"].push_back(dentalCare(nextId(QStringLiteral("dentalCare")), id,
                                              QStringLiteral("Soin de la dent 36"), 36, day));
        StoredConsultation stored{id, c, {}};
        stored.externalDocumentIds.append(document(patientId, id, QStringLiteral("Radio panoramique.pdf"),
                                                   QStringLiteral("Imagerie radiologique"), day,
                                                   QStringLiteral("Carie distale de la 36"),
                                                   samplePdf(QStringLiteral("Panoramique dentaire"))));
        consultations.append(stored);
    }
}

// The pointer leads into the list and is good only until a consultation is added or removed. An
// unknown id gives null.
StoredConsultation *ConsultationStore::find(int id)
{
    for (StoredConsultation &c : consultations)
        if (c.id == id)
            return &c;
    return nullptr;
}

StoredExternalDocument *ConsultationStore::findDocument(int id)
{
    for (StoredExternalDocument &d : externalDocuments)
        if (d.id == id)
            return &d;
    return nullptr;
}

// The patient is known only from the body, where a missing patientId counts as 0. The pointers
// lead into the stored consultations, so callers can change them in place, but must not keep them
// once the list changes.
QList<StoredConsultation *> ConsultationStore::ofPatient(int patientId)
{
    QList<StoredConsultation *> found;
    for (StoredConsultation &c : consultations)
        if (c.body.value("patientId", 0) == patientId)
            found.append(&c);
    return found;
}

// Lists each subject once, in the order in which the consultations first used it. The comparison
// is exact, so two spellings that differ in case are both kept.
QStringList ConsultationStore::pastSubjects() const
{
    QStringList subjects;
    for (const StoredConsultation &c : consultations) {
        const QString subject = textOf(c.body.value("subject", OrderedJson()));
        if (!subject.isEmpty() && !subjects.contains(subject))
            subjects.append(subject);
    }
    return subjects;
}

// Saves a new consultation, or replaces the one with the given id, and returns its id. An id that
// matches no consultation is kept and a new entry is added under it. The defaults passed to
// value() cover missing keys only: a key that is present with another type, such as a null id,
// throws.
int ConsultationStore::save(const OrderedJson &sent, std::optional<int> existingId)
{
    const int id = existingId ? *existingId : nextId(QStringLiteral("consultation"));
    // Numbers and names are filled into this copy. What was sent stays unchanged and is read again
    // below for the tracking values and the imported files.
    OrderedJson body = sent;
    body["id"] = id;
    body["model"] = "";
    const int patientId = body.value("patientId", 0);
    const QHash<QString, QString> kinds = {
        {QStringLiteral("medicalPrescriptions"), QStringLiteral("medicalPrescription")},
        {QStringLiteral("biologicalPrescriptions"), QStringLiteral("biologicalPrescription")},
        {QStringLiteral("imagingPrescriptions"), QStringLiteral("imagingPrescription")},
        {QStringLiteral("paramedicalPrescriptions"), QStringLiteral("paramedicalPrescription")},
        {QStringLiteral("medicalLetters"), QStringLiteral("medicalLetter")},
        {QStringLiteral("dentalCares"), QStringLiteral("dentalCare")},
    };
    for (const char *list : documentLists) {
        // A list missing from the request is created here as null, which loops as empty. That also
        // guarantees the medicalLetters key, after which readJson places the imported files.
        for (auto &item : body[list]) {
            // A missing, zero or negative id marks a new item; a positive one is kept as sent.
            if (item.value("id", 0) <= 0)
                item["id"] = nextId(kinds.value(QString::fromUtf8(list)));
            // Items of a new consultation were sent before its id existed, so the real one is
            // written in. Items without the key, such as seeded drug prescriptions, stay without
            // it.
            if (item.contains("consultationId"))
                item["consultationId"] = id;
        }
    }
    // The application sends a drug by its id alone; the back-end names it
    // from its database, as every reading of the line (the history, the
    // printed prescription, the record's treatments) shows it.
    const MedicationStore &medications = m_practice.part<MedicationStore>();
    for (auto &prescription : body["medicalPrescriptions"]) {
        for (auto &line : prescription["lines"]) {
            if (line.value("id", 0) <= 0)
                // Above the seeded records' treatment lines (the patient's id
                // times 100): stopping this line's treatment stops no one else's.
                line["id"] = 8000000 + nextId(QStringLiteral("line"));
            // A name sent as text is kept. Otherwise the drug is looked up by its id, and an
            // unknown drug or an id that is not a whole number gives a null name, which the
            // patient's treatments later show as an empty text.
            if (!line.contains("medicationName") || !line["medicationName"].is_string()) {
                const auto medicationId = line.find("medicationId");
                const OrderedJson *drug = medicationId != line.end() && medicationId->is_number_integer()
                    ? medications.medication(medicationId->get<int>())
                    : nullptr;
                line["medicationName"] = drug && drug->contains("denomination") ? (*drug)["denomination"]
                                                                                : OrderedJson(nullptr);
            }
        }
    }
    // Tracking values come back as the back-end gives them: with their own
    // id, their consultation, when and by whom they were made, and the
    // definition they measure (its name and unit).
    QHash<int, OrderedJson> earlierValues;
    // Only an update of a stored consultation has earlier values; for a new one the table stays
    // empty and each value sent counts as new.
    if (const StoredConsultation *known = existingId ? find(*existingId) : nullptr)
        for (const auto &value : known->body.value("trackingDataValues", OrderedJson::array()))
            earlierValues.insert(value.value("id", 0), value);
    const TrackingStore &tracking = m_practice.part<TrackingStore>();
    OrderedJson values = OrderedJson::array();
    for (const auto &item : sent.value("trackingDataValues", OrderedJson::array())) {
        const int valueId = item.value("id", 0);
        const int definitionId = item.value("trackingDataId", 0);
        // An id that this consultation did not hold before gives null here. Such a value is
        // treated as new even if its id is positive: it gets a fresh number, date and maker, while
        // a known value keeps all three.
        const OrderedJson earlier = earlierValues.value(valueId);
        OrderedJson value;
        // Numbered above the seeded records' and charts' values (the patient's
        // id times 100 or 10000): a deletion by id reaches this value only.
        value["id"] = valueId > 0 && !earlier.is_null() ? valueId : 8000000 + nextId(QStringLiteral("trackingValue"));
        value["value"] = item.value("value", OrderedJson(""));
        value["trackingDataId"] = definitionId;
        value["patientId"] = item.value("patientId", patientId);
        value["consultationId"] = id;
        value["createdDate"] = earlier.is_null()
            ? OrderedJson(utf8(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"))))
            : earlier.value("createdDate", OrderedJson(nullptr));
        value["createdBy"] = earlier.is_null() ? body.value("userId", OrderedJson(nullptr))
                                               : earlier.value("createdBy", OrderedJson(nullptr));
        if (const StoredTrackingDefinition *definition = tracking.findDefinition(definitionId)) {
            value["trackingData"] = TrackingStore::definitionJson(*definition);
        } else {
            // An unknown definition still yields a trackingData object of the usual shape, with
            // the id sent and defaults for the rest.
            StoredTrackingDefinition unknown;
            unknown.id = definitionId;
            value["trackingData"] = TrackingStore::definitionJson(unknown);
        }
        values.push_back(std::move(value));
    }
    body["trackingDataValues"] = std::move(values);
    // This has to come before the stored body is replaced below, since the comparison needs the
    // old one. It also has to follow the numbering above, because values and treatments are
    // matched by id. A new consultation is compared with an empty object, so nothing counts as
    // taken out.
    const StoredConsultation *before = existingId ? find(*existingId) : nullptr;
    recordOnThePatient(patientId, before ? before->body : OrderedJson::object(), body);
    // The imported files are kept apart, with the bytes exactly as sent: an
    // empty content replaces the file with nothing, as the back-end does.
    QList<int> documentIds;
    for (const auto &item : sent.value("externalDocuments", OrderedJson::array())) {
        StoredExternalDocument d;
        d.id = item.value("id", 0);
        d.title = textOf(item.value("title", OrderedJson()));
        d.contentType = textOf(item.value("contentType", OrderedJson()));
        d.patientId = patientId;
        d.consultationId = id;
        d.date = textOf(item.value("date", OrderedJson()));
        d.note = textOf(item.value("note", OrderedJson()));
        d.content = QByteArray::fromBase64(textOf(item.value("content", OrderedJson())).toLatin1());
        // A file already stored is replaced as a whole, its description as well as its bytes. A
        // positive id that matches no stored file is not kept; the file is added under a new
        // number.
        if (StoredExternalDocument *known = d.id > 0 ? findDocument(d.id) : nullptr) {
            *known = d;
        } else {
            d.id = nextId(QStringLiteral("externalDocument"));
            externalDocuments.append(d);
        }
        // The ids are gathered in the order sent, which is also the order in which readJson lists
        // the files.
        documentIds.append(d.id);
    }
    // The files now live in their own list, so the body must not carry a second copy with their
    // contents. Erasing a missing key does nothing.
    body.erase("externalDocuments");
    if (StoredConsultation *known = existingId ? find(*existingId) : nullptr) {
        // Files the request no longer names are deleted: if the consultation held 4 and 5 and only
        // 5 was sent, 4 goes. The loop reads the old ids, so it must run before they are
        // overwritten.
        for (int old : known->externalDocumentIds)
            if (!documentIds.contains(old))
                externalDocuments.removeIf([old](const StoredExternalDocument &d) { return d.id == old; });
        known->body = body;
        known->externalDocumentIds = documentIds;
    } else {
        consultations.append({id, body, documentIds});
    }
    return id;
}

// Describes an imported file, with its bytes in base64 only when asked. The date is shown as
// day/month/year while createdDate keeps the stored form; a stored date that cannot be parsed
// gives an empty date.
OrderedJson ConsultationStore::documentJson(const StoredExternalDocument &d, bool withContent)
{
    OrderedJson out;
    out["id"] = d.id;
    out["title"] = utf8(d.title);
    out["contentType"] = utf8(d.contentType);
    out["patientId"] = d.patientId;
    out["consultationId"] = d.consultationId ? OrderedJson(*d.consultationId) : OrderedJson(nullptr);
    out["date"] = utf8(QDate::fromString(d.date, QStringLiteral("yyyy-MM-dd")).toString(QStringLiteral("dd/MM/yyyy")));
    out["note"] = utf8(d.note);
    out["createdBy"] = 2;
    out["createdDate"] = utf8(d.date);
    out["updatedBy"] = nullptr;
    out["updatedDate"] = nullptr;
    if (withContent)
        out["content"] = d.content.toBase64().toStdString();
    return out;
}

// Copies the body key by key instead of as a whole, so that externalDocuments can be placed right
// after medicalLetters. The files come without their contents, and an id whose file is gone is
// passed over.
OrderedJson ConsultationStore::readJson(const StoredConsultation &c) const
{
    OrderedJson out;
    for (auto it = c.body.begin(); it != c.body.end(); ++it) {
        out[it.key()] = it.value();
        if (it.key() == "medicalLetters") {
            OrderedJson documents = OrderedJson::array();
            for (int id : c.externalDocumentIds)
                for (const StoredExternalDocument &d : externalDocuments)
                    if (d.id == id)
                        documents.push_back(documentJson(d, false));
            out["externalDocuments"] = documents;
        }
    }
    return out;
}

// Searches one list, named by its body key, through all consultations and removes the first item
// with the id. It returns false when there is none.
bool ConsultationStore::removeDocument(const char *list, int id)
{
    for (StoredConsultation &c : consultations) {
        auto &items = c.body[list];
        for (auto it = items.begin(); it != items.end(); ++it) {
            if (it->value("id", 0) == id) {
                // A deleted prescription's drugs are no longer taken.
                for (const auto &line : it->value("lines", OrderedJson::array()))
                    forgetTreatment(c.body.value("patientId", 0), line.value("id", 0));
                // The drug lines are read before the erase, which destroys them. The erase also
                // invalidates the iterator, so the method returns at once.
                items.erase(it);
                return true;
            }
        }
    }
    return false;
}

// A treatment carries the id of the drug line it came from, which is what links the two. A patient
// without a record is left without one.
void ConsultationStore::forgetTreatment(int patientId, int lineId)
{
    auto &records = m_practice.part<RecordStore>().records();
    if (auto record = records.find(patientId); record != records.end())
        record->treatments.removeIf([lineId](const StoredTreatment &t) { return t.id == lineId; });
}

// Carries the difference between two versions of a consultation into the patient's chart and
// record. Both halves work alike: they collect the earlier ids, strike out each one met again, and
// treat what is left as taken out. A patient id that matches no one changes nothing.
void ConsultationStore::recordOnThePatient(int patientId, const OrderedJson &before, const OrderedJson &after)
{
    const StoredPatient *patient = m_practice.part<PatientStore>().find(patientId);
    if (!patient)
        return;
    StoredRecord &record = m_practice.part<RecordStore>().recordOf(patientId, patient->isPregnant);
    TrackingStore &tracking = m_practice.part<TrackingStore>();

    // The measures: each value with its text joins the patient's chart and
    // becomes the record's value of its measurement; a value emptied or taken
    // out of the consultation leaves both.
    QHash<int, int> earlierDefinitions; // value id → definition id
    for (const auto &value : before.value("trackingDataValues", OrderedJson::array()))
        earlierDefinitions.insert(value.value("id", 0), value.value("trackingDataId", 0));
    // Removes a value from one chart and from the record. The chart is chosen by definition, so
    // the caller must pass the definition under which the value was filed. An older value that it
    // had replaced in the record does not come back.
    auto drop = [&](int valueId, int definitionId) {
        tracking.seriesOf(patientId, definitionId).removeIf([valueId](const StoredTrackingValue &v) { return v.id == valueId; });
        record.trackingValues.removeIf([valueId](const StoredTrackingValue &v) { return v.id == valueId; });
    };
    for (const auto &value : after.value("trackingDataValues", OrderedJson::array())) {
        const int valueId = value.value("id", 0);
        const int definitionId = value.value("trackingDataId", 0);
        // Taking the id out of the table marks the value as still present. If its definition
        // changed, say from 3 to 5, it first leaves chart 3, or it would appear in both. An id not
        // seen before gives 0 and skips this.
        if (const int earlier = earlierDefinitions.take(valueId); earlier != 0 && earlier != definitionId)
            drop(valueId, earlier);
        const QString text = textOf(value.value("value", OrderedJson())).trimmed();
        // A value of blanks alone counts as emptied. Its id was already struck out above, so the
        // loop over the leftovers does not meet it again.
        if (text.isEmpty()) {
            drop(valueId, definitionId);
            continue;
        }
        StoredTrackingValue stored;
        stored.id = valueId;
        stored.definitionId = definitionId;
        stored.value = text;
        // This reads the form that save() writes for new values. A missing or unreadable date
        // becomes the current time.
        stored.createdDate = QDateTime::fromString(textOf(value.value("createdDate", OrderedJson())), Qt::ISODateWithMs);
        if (!stored.createdDate.isValid())
            stored.createdDate = QDateTime::currentDateTime();
        // The description, unit and limits are copied into the value, so a later change to the
        // definition does not reach it. With an unknown definition these fields keep their
        // defaults.
        if (const StoredTrackingDefinition *definition = tracking.findDefinition(definitionId)) {
            stored.description = definition->description;
            stored.unit = definition->unit;
            stored.minValue = definition->minValue;
            stored.maxValue = definition->maxValue;
        }
        // The chart is seeded before it changes, so that its seeded end is not this value.
        QList<StoredTrackingValue> &series = tracking.seriesOf(patientId, definitionId);
        // A value already on the chart is changed in its place, so saving the same consultation
        // twice does not add it again.
        auto inSeries = std::find_if(series.begin(), series.end(), [valueId](const StoredTrackingValue &v) { return v.id == valueId; });
        if (inSeries != series.end())
            *inSeries = stored;
        else
            series.append(stored);
        // The chart keeps every value, but the record shows one for each measurement. The same
        // value is looked for first by its id; failing that, the record's value for the same
        // definition is replaced, and only a measurement not yet shown is appended.
        auto shown = std::find_if(record.trackingValues.begin(), record.trackingValues.end(),
                                  [&](const StoredTrackingValue &v) { return v.id == valueId; });
        if (shown == record.trackingValues.end())
            shown = std::find_if(record.trackingValues.begin(), record.trackingValues.end(),
                                 [&](const StoredTrackingValue &v) { return v.definitionId == definitionId; });
        if (shown != record.trackingValues.end())
            *shown = stored;
        else
            record.trackingValues.append(stored);
    }
    // What remains in the table was in the earlier version but not in the new one, so it leaves
    // the chart and the record.
    for (auto it = earlierDefinitions.constBegin(); it != earlierDefinitions.constEnd(); ++it)
        drop(it.key(), it.value());

    // The treatments: a new line whose end is not past is a treatment the
    // patient takes; a line changed changes it, a line ended or taken out
    // ends it; a treatment stopped stays stopped.
    QSet<int> earlierLines;
    for (const auto &prescription : before.value("medicalPrescriptions", OrderedJson::array()))
        for (const auto &line : prescription.value("lines", OrderedJson::array()))
            earlierLines.insert(line.value("id", 0));
    const QDate today = QDate::currentDate();
    for (const auto &prescription : after.value("medicalPrescriptions", OrderedJson::array())) {
        for (const auto &line : prescription.value("lines", OrderedJson::array())) {
            const int lineId = line.value("id", 0);
            // Strikes the line out of the earlier ones and notes whether it was there, which
            // decides below whether a missing treatment may be added.
            const bool known = earlierLines.remove(lineId);
            const QDate end = QDate::fromString(textOf(line.value("endDate", OrderedJson())), QStringLiteral("yyyy-MM-dd"));
            // The last day counts as running: a line ending today stays, one that ended yesterday
            // goes. A missing or unreadable end date means no end.
            const bool running = !end.isValid() || end >= today;
            auto treatment = std::find_if(record.treatments.begin(), record.treatments.end(),
                                          [lineId](const StoredTreatment &t) { return t.id == lineId; });
            if (!running) {
                if (treatment != record.treatments.end())
                    record.treatments.erase(treatment);
                continue;
            }
            const StoredTreatment taken{lineId, textOf(line.value("medicationName", OrderedJson())),
                                        textOf(line.value("posology", OrderedJson()))};
            // A treatment still in the record takes the line's new name and posology. One that is
            // missing is added only for a new line: if the line was already known, the treatment
            // was stopped in the meantime, and saving the consultation again must not bring it
            // back.
            if (treatment != record.treatments.end())
                *treatment = taken;
            else if (!known)
                record.treatments.append(taken);
        }
    }
    // The lines left over are no longer in the consultation, so their treatments end with them.
    for (int lineId : std::as_const(earlierLines))
        record.treatments.removeIf([lineId](const StoredTreatment &t) { return t.id == lineId; });
}

} // namespace standin
