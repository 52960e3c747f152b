/*
 * Turns stored consultations into a patient's history, a search over its documents, and PDF files.
 * The list and the search both start from historyOf, which seeds the demonstration patient if
 * needed and sorts by day; each consultation then becomes a reduced item through historyItemOf,
 * and groupsOf gathers the items by period. That grouping counts on the order historyOf gives. The
 * PDF routes instead look for a document by identifier with findDocumentOf, and pass its text and
 * its consultation's patient and user to renderDocumentPdf.
 */
#include "standin/Body.h"
#include "standin/ConsultationStore.h"
#include "standin/PatientStore.h"
#include "standin/StandinServer.h"

#include <QBuffer>
#include <QDate>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace standin {

namespace {

// A missing, null or non-text value gives an empty string, whereas asking it for a std::string
// directly would throw. This lets optional fields be read without a test at each place.
QString historyText(const OrderedJson &value)
{
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString();
}

// The list keys of a consultation by DocumentType index, as the search filters them.
const QList<QPair<int, const char *>> &historyKindLists()
{
    // The numbers are those the client sends in documentTypes. 2 and 7 have no list here, so a
    // search limited to one of them empties every list and finds nothing.
    static const QList<QPair<int, const char *>> kinds = {
        {0, "medicalPrescriptions"}, {1, "paramedicalPrescriptions"}, {3, "medicalLetters"},
        {4, "biologicalPrescriptions"}, {5, "externalDocuments"},   {6, "imagingPrescriptions"},
        {8, "dentalCares"},
    };
    return kinds;
}

// A patient followed since 2012: five hundred consultations of every kind,
// seeded once into the practice's consultations the first time the history
// of anyone is asked for.
class LongFollowUp
{
public:
    // All the work happens in the constructor: asking the practice for this part is what fills the
    // store, and callers make no further call on it.
    explicit LongFollowUp(Practice &practice)
    {
        const QList<const StoredPatient *> active = practice.part<PatientStore>().active();
        // With fewer than three active patients nothing is seeded and patientId stays 0.
        if (active.size() < 3)
            return;
        // seedLongFollowUpFor picks the patient by this same index; the two must change together,
        // or the history would be seeded for one patient on the request of another.
        patientId = active[2]->id;
        ConsultationStore &store = practice.part<ConsultationStore>();
        const QDate today = QDate::currentDate();
        const QDate first(2012, 3, 5);
        const qint64 span = first.daysTo(today);
        static const QStringList subjects = {
            QStringLiteral("Suivi hypertension artérielle"), QStringLiteral("Renouvellement d'ordonnance"),
            QStringLiteral("Bilan annuel"),                  QStringLiteral("Lombalgie commune"),
            QStringLiteral("Rhinopharyngite"),               QStringLiteral("Contrôle tensionnel"),
            QStringLiteral("Douleurs articulaires"),         QStringLiteral("Certificat de sport"),
        };
        // The power makes the gaps shrink towards today. With a span of 5003 days, n = 0 gives
        // offset 0, the first day; n = 250 leaves 0.5^1.6, about 0.33 of 5000, so offset 3351; n =
        // 499 leaves less than a day, so offset 5000, three days before today. The last ones can
        // fall on the same day.
        for (int n = 0; n < 500; ++n) {
            // Spread from 2012 to last week, the last ones closer together.
            const qint64 offset = span - 3 - qint64(double(span - 3) * std::pow(1.0 - double(n) / 500.0, 1.6));
            const QDate day = first.addDays(std::min<qint64>(offset, span - 3));
            // The eight subjects come round in turn: n = 8 takes the first again.
            const QString subject = subjects[n % subjects.size()];
            OrderedJson c;
            // Only a placeholder: the loop goes on with the identifier that save returns.
            c["id"] = 0;
            c["patientId"] = patientId;
            // The history shows the physician by looking this user up; if the practice has no user
            // 2, physicianOf answers "Inconnu".
            c["userId"] = 2;
            c["date"] = utf8(day.toString(QStringLiteral("yyyy-MM-dd")));
            c["title"] = utf8(QStringLiteral("Consultation du ") + day.toString(QStringLiteral("dd/MM/yyyy")));
            c["model"] = "";
            c["subject"] = utf8(subject);
            c["examination"] = utf8(QStringLiteral("<p>%1. Patient suivi depuis 2012, consultation n° %2.</p>")
                                        .arg(subject).arg(n + 1));
            c["exam"] = utf8(QStringLiteral("<p>TA 13/8, FC 72/min. Examen sans particularité.</p>"));
            // All eight lists are present even when empty, as the create route demands of a
            // client's body, so a seeded consultation has the same shape as a received one.
            c["medicalPrescriptions"] = OrderedJson::array();
            c["trackingDataValues"] = OrderedJson::array();
            c["biologicalPrescriptions"] = OrderedJson::array();
            c["imagingPrescriptions"] = OrderedJson::array();
            c["paramedicalPrescriptions"] = OrderedJson::array();
            c["medicalLetters"] = OrderedJson::array();
            c["externalDocuments"] = OrderedJson::array();
            c["dentalCares"] = OrderedJson::array();
            // Every third consultation gets a blood test, every seventh a letter and every fifth
            // an X-ray, so 167, 72 and 100 of them. The cases are independent: n = 0 and n = 105
            // carry all three, n = 1 none.
            if (n % 3 == 0) {
                OrderedJson p;
                p["id"] = 0;
                p["title"] = utf8(QStringLiteral("Bilan sanguin du ") + day.toString(QStringLiteral("dd/MM/yyyy")));
                p["prescription"] = utf8(QStringLiteral("<ul><li>NFS</li><li>Ionogramme sanguin</li><li>Créatininémie</li></ul>"));
                p["consultationId"] = 0;
                c["biologicalPrescriptions"].push_back(p);
            }
            if (n % 7 == 0) {
                OrderedJson l;
                l["id"] = 0;
                l["title"] = utf8(QStringLiteral("Courrier au cardiologue"));
                l["letter"] = utf8(QStringLiteral("<p>Cher confrère, je vous adresse mon patient hypertendu pour avis.</p>"));
                l["consultationId"] = 0;
                c["medicalLetters"].push_back(l);
            }
            if (n % 5 == 0) {
                OrderedJson i;
                i["id"] = 0;
                i["title"] = utf8(QStringLiteral("Radiographie du rachis lombaire"));
                i["prescription"] = utf8(QStringLiteral("<p>Radiographie du rachis lombaire face et profil.</p>"));
                i["consultationId"] = 0;
                c["imagingPrescriptions"].push_back(i);
            }
            const int id = store.save(c);
            // Seeded consultations keep the practice's own date of creation.
            if (StoredConsultation *saved = store.find(id))
                saved->body["date"] = utf8(day.toString(QStringLiteral("yyyy-MM-dd")));
        }
    }

    // The patient who received the follow-up, or 0 when none did.
    int patientId = 0;
};

// How long ago a day was, in the back-end's words.
QString timeAgoOf(const QDate &day, const QDate &today)
{
    // Negative for a day still to come, and 0 when a date is invalid; both therefore fall under
    // "Cette semaine".
    const qint64 days = day.daysTo(today);
    if (days < 7)
        return QStringLiteral("Cette semaine");
    if (days < 14)
        return QStringLiteral("La semaine dernière");
    // Reached from 14 to 30 days only, so the whole weeks run from 2 to 4 and the plural always
    // holds.
    if (days < 31)
        return QStringLiteral("Il y a %1 semaines").arg(days / 7);
    // Counts calendar months, then takes one off if the day of the month has not been reached.
    // From 31 January to 3 March of a common year there are 31 days: 2 months less 1, hence "Le
    // mois dernier".
    int months = (today.year() - day.year()) * 12 + today.month() - day.month();
    if (today.day() < day.day())
        --months;
    months = std::max(months, 1);
    if (months == 1)
        return QStringLiteral("Le mois dernier");
    if (months < 12)
        return QStringLiteral("Il y a %1 mois").arg(months);
    // Whole years, rounded down: 12 to 23 months give "L'année dernière", 30 months give "Il y a 2
    // ans".
    const int years = months / 12;
    if (years == 1)
        return QStringLiteral("L'année dernière");
    return QStringLiteral("Il y a %1 ans").arg(years);
}

QString physicianOf(Practice &practice, const OrderedJson &body)
{
    // A body without userId looks up user 0; when no user is found the history still gets a name
    // to show.
    const User *user = practice.findUser(body.value("userId", 0));
    if (!user)
        return QStringLiteral("Inconnu");
    return user->firstName + QLatin1Char(' ') + user->lastName;
}

// The stored text must be exactly yyyy-MM-dd. A missing date, or one followed by a time, gives an
// invalid QDate, so callers cannot count on a valid day.
QDate dayOfConsultation(const StoredConsultation &c)
{
    return QDate::fromString(historyText(c.body.value("date", OrderedJson())), QStringLiteral("yyyy-MM-dd"));
}

// Reduces each document to its identifier, title and text. textKey names the field both where it
// is read and where it is written, because letters keep their text under "letter" and
// prescriptions under "prescription".
OrderedJson refsOf(const OrderedJson &list, const char *textKey)
{
    OrderedJson refs = OrderedJson::array();
    if (!list.is_array())
        return refs;
    for (const auto &item : list) {
        OrderedJson ref;
        // The defaults serve for absent keys only; a key that is present must hold the type of its
        // default, or value throws.
        ref["id"] = item.value("id", 0);
        ref["title"] = item.value("title", std::string());
        ref[textKey] = item.value(textKey, std::string());
        refs.push_back(ref);
    }
    return refs;
}

// A medication prescription in the history: its lines as one text.
OrderedJson medicationRefsOf(const OrderedJson &list)
{
    OrderedJson refs = OrderedJson::array();
    if (!list.is_array())
        return refs;
    for (const auto &item : list) {
        QStringList lines;
        // Each medication becomes "name : posology", so a prescription with two lines gives two
        // rows of text. A missing name or posology leaves its side of the colon empty.
        for (const auto &line : item.value("lines", OrderedJson::array()))
            lines << historyText(line.value("medicationName", OrderedJson())) + QStringLiteral(" : ")
                    + historyText(line.value("posology", OrderedJson()));
        OrderedJson ref;
        ref["id"] = item.value("id", 0);
        ref["title"] = item.value("title", std::string());
        ref["prescription"] = utf8(lines.join(QStringLiteral("\n")));
        refs.push_back(ref);
    }
    return refs;
}

// Builds the one shape shared by the paged history and the search. Examination texts are left out
// of it, so the search reads them from the consultation's body.
OrderedJson historyItemOf(Practice &practice, ConsultationStore &store, const StoredConsultation &c)
{
    const OrderedJson &b = c.body;
    const QDate day = dayOfConsultation(c);
    OrderedJson item;
    item["date"] = b.value("date", std::string());
    item["id"] = c.id;
    item["title"] = b.value("title", std::string());
    item["patientId"] = b.value("patientId", 0);
    item["physician"] = utf8(physicianOf(practice, b));
    // Only the day is stored, so the time is a fixed 09:30, the same for every consultation.
    item["createdDate"] = utf8(day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("T09:30:00"));
    item["createdBy"] = b.value("userId", 0);
    item["subject"] = b.value("subject", std::string());
    item["medicalPrescriptions"] = medicationRefsOf(b.value("medicalPrescriptions", OrderedJson::array()));
    item["biologicalPrescriptions"] = refsOf(b.value("biologicalPrescriptions", OrderedJson::array()), "prescription");
    item["imagingPrescriptions"] = refsOf(b.value("imagingPrescriptions", OrderedJson::array()), "prescription");
    item["paramedicalPrescriptions"] = refsOf(b.value("paramedicalPrescriptions", OrderedJson::array()), "prescription");
    item["medicalLetters"] = refsOf(b.value("medicalLetters", OrderedJson::array()), "letter");
    OrderedJson external = OrderedJson::array();
    // External documents live in the store and the consultation holds only their identifiers; one
    // that leads to no document is passed over without an error.
    for (int id : c.externalDocumentIds) {
        if (const StoredExternalDocument *d = store.findDocument(id)) {
            OrderedJson ref;
            ref["id"] = d->id;
            ref["title"] = utf8(d->title);
            ref["note"] = utf8(d->note);
            external.push_back(ref);
        }
    }
    item["externalDocuments"] = external;
    // Unlike the other lists, the dental cares are handed over whole, with every field they were
    // saved with.
    item["dentalCares"] = b.value("dentalCares", OrderedJson::array());
    return item;
}

// The long follow-up is seeded when its patient's history is first asked for.
void seedLongFollowUpFor(Practice &practice, int patientId)
{
    // Compares with the patient the seeding would choose, so reading another patient's history
    // does not create the five hundred consultations.
    const QList<const StoredPatient *> active = practice.part<PatientStore>().active();
    if (active.size() >= 3 && active[2]->id == patientId)
        practice.part<LongFollowUp>();
}

// The patient's consultations, the most recent first.
QList<StoredConsultation *> historyOf(Practice &practice, int patientId)
{
    // Must come before the consultations are collected: otherwise the first request for that
    // patient would miss those being seeded.
    seedLongFollowUpFor(practice, patientId);
    QList<StoredConsultation *> found = practice.part<ConsultationStore>().ofPatient(patientId);
    // On the same day the higher identifier comes first. As identifiers settle the ties, the order
    // is the same from one request to the next, and the pages neither repeat nor lose a
    // consultation.
    std::stable_sort(found.begin(), found.end(), [](const StoredConsultation *a, const StoredConsultation *b) {
        const QDate da = dayOfConsultation(*a);
        const QDate db = dayOfConsultation(*b);
        return da != db ? da > db : a->id > b->id;
    });
    return found;
}

// Consecutive items of the same period make one group.
OrderedJson groupsOf(Practice &practice, const QList<OrderedJson> &items, const QList<QDate> &days)
{
    // Read once, so that all the items are measured from the same day. items and days run in
    // parallel: days[i] must be the day of items[i].
    const QDate today = QDate::currentDate();
    OrderedJson groups = OrderedJson::array();
    QString current;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QString label = timeAgoOf(days[i], today);
        // Only the previous label is compared, so the items must arrive sorted by day; out of
        // order, one period would appear as several groups. The grouping sees a single page, and a
        // period cut by a page boundary opens a new group with the same label on the next page.
        if (groups.empty() || label != current) {
            OrderedJson group;
            OrderedJson timeAgo;
            timeAgo["time"] = utf8(label);
            group["timeAgo"] = timeAgo;
            group["consultations"] = OrderedJson::array();
            groups.push_back(group);
            current = label;
        }
        groups.back()["consultations"].push_back(items[i]);
    }
    Q_UNUSED(practice);
    return groups;
}

// Lets the search see what a reader sees: "<li>NFS</li>" gives "NFS", so tag names do not match
// and entities are decoded.
QString plainOfHtml(const QString &html)
{
    QTextDocument document;
    document.setHtml(html);
    return document.toPlainText();
}

// Every word must appear, in any order and possibly inside a longer word. The words must already
// be in searchKey form, as only the haystack is converted here. With no words the answer is true,
// so an empty search keeps everything.
bool matchesWords(const QString &haystack, const QStringList &words)
{
    const QString key = PatientStore::searchKey(haystack);
    for (const QString &word : words)
        if (!key.contains(word))
            return false;
    return true;
}

// A document as the practice prints it: the letterhead, the practitioner, the
// patient, the title and the text, on A4 pages.
QByteArray renderDocumentPdf(Practice &practice, int patientId, int userId, const QString &title, const QString &html)
{
    const OrderedJson &office = practice.medicalOffice;
    // Both the doctor and the patient may be missing; the page is then printed without the name
    // concerned.
    const User *doctor = practice.findUser(userId);
    const StoredPatient *patient = practice.part<PatientStore>().find(patientId);
    const auto esc = [](const QString &t) { return t.toHtmlEscaped(); };
    QString page;
    // The six values are given in a single call to arg, which replaces them in one pass: a value
    // that itself contains something like %2 is left as it is.
    page += QStringLiteral("<table width='100%'><tr><td><b style='font-size:16pt;color:#107ACA'>%1</b><br>%2, %3<br>Tél. %4</td>"
                           "<td align='right'>%5<br>%6</td></tr></table><hr>")
                .arg(esc(historyText(office.value("name", OrderedJson()))),
                     esc(historyText(office.value("address", OrderedJson()))),
                     esc(historyText(office.value("city", OrderedJson()))),
                     esc(historyText(office.value("phoneNumber", OrderedJson()))),
                     doctor ? esc(QStringLiteral("Dr ") + doctor->firstName + QLatin1Char(' ') + doctor->lastName)
                            : QString(),
                     doctor ? esc(doctor->specialization) : QString());
    if (patient)
        page += QStringLiteral("<p>Patient : <b>%1 %2</b></p>").arg(esc(patient->lastName), esc(patient->firstName));
    page += QStringLiteral("<h2 align='center'>%1</h2>").arg(esc(title));
    // Goes in as markup, unlike the title and names, which are escaped here. A caller that starts
    // from plain text has to escape it first, as the medication route does.
    page += html;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner block ends the writer's life before the bytes are returned, so it has finished
        // with the buffer by then. The buffer and its byte array are declared outside because they
        // must outlive it.
        QPdfWriter writer(&buffer);
        writer.setResolution(300);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Cabinet"));
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 20, 20, 20),
                                         QPageLayout::Millimeter));
        QTextDocument document;
        QFont font(QStringLiteral("Roboto"));
        // The size for text that sets none of its own; the practice's name in the letterhead asks
        // for 16 pt itself.
        font.setPointSizeF(11);
        document.setDefaultFont(font);
        document.setHtml(page);
        document.print(&writer);
    }
    return bytes;
}

// The document of a consultation list with that identifier, with its
// consultation. The lists one route prints share their identifiers' sequence;
// were two documents of them to carry one identifier, which of them was asked
// for is unknown: `ambiguous` says so and none is answered.
const OrderedJson *findDocumentOf(ConsultationStore &store, int id, const QList<const char *> &lists,
                                  const StoredConsultation **owner, QString *textKey, bool *ambiguous = nullptr)
{
    // The search goes on after the first match, since that is how a second document with the same
    // identifier is noticed. The pointers returned lead into the store and hold only as long as
    // its consultations are not changed.
    const OrderedJson *document = nullptr;
    for (const StoredConsultation &c : store.consultations) {
        for (const char *list : lists) {
            const auto found = c.body.find(list);
            // A consultation without that list, or with something other than an array there, is
            // passed over.
            if (found == c.body.end() || !found->is_array())
                continue;
            for (const auto &item : *found) {
                if (item.value("id", 0) != id)
                    continue;
                // owner and textKey are already set by the first match at this point, so a caller
                // must test the returned pointer and not them. Without an ambiguous pointer, a
                // duplicate looks the same as a document not found.
                if (document) {
                    if (ambiguous)
                        *ambiguous = true;
                    return nullptr;
                }
                document = &item;
                *owner = &c;
                *textKey = QString::fromUtf8(std::string_view(list) == "medicalLetters" ? "letter" : "prescription");
            }
        }
    }
    return document;
}

// JSON cannot carry raw bytes, so the PDF travels as base64 text.
OrderedJson pdfData(const QByteArray &pdf)
{
    OrderedJson data;
    data["pdf"] = pdf.toBase64().toStdString();
    return data;
}

} // namespace

// The history of a patient's consultations, its search, the PDF of each saved
// document and the read-back of a medication prescription.
void registerHistoryRoutes(StandinServer &server)
{
    StandinServer *srv = &server;

    server.route("GET", QStringLiteral("/api/v1/consultations/patient/:patientId/:page/:pageSize"), Access::SignedIn,
                 [srv](Request &request) {
                     Practice &practice = srv->practice();
                     const int patientId = request.intParam(QStringLiteral("patientId"));
                     const int page = request.intParam(QStringLiteral("page"));
                     const int pageSize = request.intParam(QStringLiteral("pageSize"));
                     // Pages count from 1, and a page holds at most 100 items, each of which is
                     // built in full.
                     if (page < 1 || pageSize < 1 || pageSize > 100)
                         return refused({QStringLiteral("Pagination invalide.")}, 400, 400);
                     if (!practice.part<PatientStore>().find(patientId))
                         return refused({QStringLiteral("Patient introuvable")}, 404, 404);
                     ConsultationStore &store = practice.part<ConsultationStore>();
                     const QList<StoredConsultation *> all = historyOf(practice, patientId);
                     QList<OrderedJson> items;
                     QList<QDate> days;
                     // Page 3 of 20 covers indexes 40 to 59. The numbers are widened before they
                     // are multiplied, so a very large page does not overflow an int. A page past
                     // the end gives no items, while the total is still reported.
                     for (qsizetype i = qsizetype(page - 1) * pageSize; i < all.size() && i < qsizetype(page) * pageSize;
                          ++i) {
                         items.append(historyItemOf(practice, store, *all[i]));
                         days.append(dayOfConsultation(*all[i]));
                     }
                     return paged(groupsOf(practice, items, days), page, pageSize, int(all.size()));
                 });

    server.route("POST", QStringLiteral("/api/v1/consultations/search-documents"), Access::SignedIn,
                 [srv](Request &request) {
                     const Json &body = request.body;
                     // Each contains comes before the reading of its key, and the object test
                     // before them all; changing that order would read keys that may not exist.
                     if (!body.is_object() || !isInt(body, "patientId") || !body.contains("searchTerm")
                         || !body["searchTerm"].is_string() || !body.contains("documentTypes")
                         || !body["documentTypes"].is_array())
                         return refused({QStringLiteral("La recherche demande patientId, searchTerm et documentTypes.")},
                                        400, 400);
                     QList<int> kinds;
                     for (const Json &kind : body["documentTypes"]) {
                         if (!kind.is_number_integer())
                             return refused({QStringLiteral("Type de document inconnu")}, 400, 400);
                         kinds.append(kind.get<int>());
                     }
                     Practice &practice = srv->practice();
                     ConsultationStore &store = practice.part<ConsultationStore>();
                     // Runs of spaces produce no empty words, and a blank term gives an empty
                     // list, which matchesWords accepts for every consultation.
                     const QStringList words =
                         PatientStore::searchKey(textOf(body, "searchTerm")).split(QLatin1Char(' '), Qt::SkipEmptyParts);
                     QList<OrderedJson> items;
                     QList<QDate> days;
                     for (StoredConsultation *c : historyOf(practice, body["patientId"].get<int>())) {
                         OrderedJson item = historyItemOf(practice, store, *c);
                         // An empty documentTypes means no filter, so consultations without
                         // documents are kept too. Otherwise the lists not asked for are emptied,
                         // both in the answer and for the text search below. With [4], the seeded
                         // consultation n = 3 stays for its blood test and n = 5, which has only
                         // an X-ray, is dropped.
                         if (!kinds.isEmpty()) {
                             bool any = false;
                             for (const auto &[kind, list] : historyKindLists()) {
                                 if (!kinds.contains(kind))
                                     item[list] = OrderedJson::array();
                                 else if (!item[list].empty())
                                     any = true;
                             }
                             if (!any)
                                 continue;
                         }
                         // The subject, title and examinations are searched whatever the document
                         // types asked for. The spaces keep the last word of a field from joining
                         // the first of the next.
                         QString haystack = historyText(item["subject"]) + QLatin1Char(' ') + historyText(item["title"])
                             + QLatin1Char(' ') + plainOfHtml(historyText(c->body.value("examination", OrderedJson())))
                             + QLatin1Char(' ') + plainOfHtml(historyText(c->body.value("exam", OrderedJson())));
                         // The four keys cover the different kinds: letters have "letter",
                         // external documents "note". A document without one of them adds only a
                         // space.
                         for (const auto &[kind, list] : historyKindLists())
                             for (const auto &doc : item[list])
                                 for (const char *key : {"title", "prescription", "letter", "note"})
                                     haystack += QLatin1Char(' ') + plainOfHtml(historyText(doc.value(key, OrderedJson())));
                         if (!matchesWords(haystack, words))
                             continue;
                         items.append(item);
                         days.append(dayOfConsultation(*c));
                     }
                     return ok(groupsOf(practice, items, days));
                 });

    server.route("POST", QStringLiteral("/api/v1/consultations/document/:id/generate-pdf"), Access::SignedIn,
                 [srv](Request &request) {
                     Practice &practice = srv->practice();
                     // Seeds without looking at the patient: the identifier asked for may belong
                     // to a seeded document, and the path does not say whose it is. It has to
                     // happen before the search below.
                     practice.part<LongFollowUp>();
                     ConsultationStore &store = practice.part<ConsultationStore>();
                     const int id = request.intParam(QStringLiteral("id"));
                     const StoredConsultation *owner = nullptr;
                     QString textKey;
                     bool ambiguous = false;
                     const OrderedJson *doc = findDocumentOf(
                         store, id, {"biologicalPrescriptions", "imagingPrescriptions", "paramedicalPrescriptions", "medicalLetters"},
                         &owner, &textKey, &ambiguous);
                     // Tested first, because a duplicate also leaves doc null and would otherwise
                     // be answered as not found.
                     if (ambiguous)
                         return httpError(500, QStringLiteral("Plusieurs documents portent cet identifiant"));
                     if (!doc)
                         return refused({QStringLiteral("Document introuvable")}, 404);
                     const QByteArray pdf = renderDocumentPdf(
                         practice, owner->body.value("patientId", 0), owner->body.value("userId", 0),
                         historyText(doc->value("title", OrderedJson())),
                         historyText(doc->value(textKey.toStdString(), OrderedJson())));
                     return ok(pdfData(pdf));
                 });

    server.route("POST", QStringLiteral("/api/v1/medicalPrescriptions/:id/generate-pdf"), Access::SignedIn,
                 [srv](Request &request) {
                     Practice &practice = srv->practice();
                     ConsultationStore &store = practice.part<ConsultationStore>();
                     const StoredConsultation *owner = nullptr;
                     QString textKey;
                     // Only one list is searched and no ambiguous pointer is given, so two
                     // prescriptions with the same identifier are answered with the 404 below. No
                     // seeding is needed, as the long follow-up contains no medication
                     // prescriptions.
                     const OrderedJson *doc = findDocumentOf(store, request.intParam(QStringLiteral("id")),
                                                             {"medicalPrescriptions"}, &owner, &textKey);
                     if (!doc)
                         return httpError(404, QStringLiteral("Ordonnance introuvable"));
                     QString lines = QStringLiteral("<ol>");
                     // The lines are plain text, so each is escaped and wrapped in markup before
                     // it reaches renderDocumentPdf. The name and posology fill %1 and %2
                     // together, then the quantity takes %3; an absent quantity prints as 0.
                     for (const auto &line : doc->value("lines", OrderedJson::array()))
                         lines += QStringLiteral("<li><b>%1</b><br>%2 — %3 boîte(s)</li>")
                                      .arg(historyText(line.value("medicationName", OrderedJson())).toHtmlEscaped(),
                                           historyText(line.value("posology", OrderedJson())).toHtmlEscaped())
                                      .arg(line.value("packageQuantity", 0));
                     lines += QStringLiteral("</ol>");
                     for (const auto &advice : doc->value("advicePrescriptionLines", OrderedJson::array()))
                         lines += QStringLiteral("<p><i>%1</i></p>")
                                      .arg(historyText(advice.value("advice", OrderedJson())).toHtmlEscaped());
                     const QByteArray pdf =
                         renderDocumentPdf(practice, owner->body.value("patientId", 0), owner->body.value("userId", 0),
                                           historyText(doc->value("title", OrderedJson())), lines);
                     return ok(pdfData(pdf));
                 });

    server.route("GET", QStringLiteral("/api/v1/medicalPrescriptions/:id"), Access::SignedIn, [srv](Request &request) {
        ConsultationStore &store = srv->practice().part<ConsultationStore>();
        const StoredConsultation *owner = nullptr;
        QString textKey;
        const OrderedJson *doc =
            findDocumentOf(store, request.intParam(QStringLiteral("id")), {"medicalPrescriptions"}, &owner, &textKey);
        if (!doc)
            return httpError(404, QStringLiteral("Ordonnance introuvable"));
        OrderedJson summary;
        summary["id"] = doc->value("id", 0);
        summary["title"] = doc->value("title", std::string());
        summary["longTermIllness"] = doc->value("longTermIllness", false);
        summary["chronic"] = doc->value("chronic", false);
        summary["renewable"] = doc->value("renewable", 0);
        OrderedJson lines = OrderedJson::array();
        for (const auto &line : doc->value("lines", OrderedJson::array())) {
            OrderedJson l;
            // Copies the ten keys one by one, with null for an absent one, so each line has the
            // same keys for the client and nothing else stored in it is sent.
            for (const char *key : {"id", "posology", "packageQuantity", "medicationName", "startDate", "endDate",
                                    "treatmentDuration", "longTermIllness", "chronic", "medicationId"})
                l[key] = line.value(key, OrderedJson());
            lines.push_back(l);
        }
        summary["lines"] = lines;
        OrderedJson advice = OrderedJson::array();
        // Stored as "advicePrescriptionLines" but answered as "adviceLines", with only the
        // identifier and the text of each.
        for (const auto &a : doc->value("advicePrescriptionLines", OrderedJson::array())) {
            OrderedJson entry;
            entry["id"] = a.value("id", 0);
            entry["advice"] = a.value("advice", std::string());
            advice.push_back(entry);
        }
        summary["adviceLines"] = advice;
        return ok(summary);
    });
}

} // namespace standin
