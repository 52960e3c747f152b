#include "standin/MedicationStore.h"

#include "standin/Body.h"
#include "standin/ConsultationStore.h"
#include "standin/MedicationCatalogue.h"
#include "standin/PatientStore.h"
#include "standin/RecordStore.h"

#include <QDate>
#include <QRandomGenerator>

#include <iterator>

namespace standin {

namespace {

// The earlier prescriptions count back from this day, as the records do.
const QDate medicationSeedDay(2026, 11, 30);

// seedPrescriptions picks from this list by position, so adding or moving an entry changes the
// advice shown for patients already known to a test.
const char *seededAdvice[] = {
    "Boire au moins 1,5 litre d'eau par jour.",
    "Prendre les médicaments au milieu des repas.",
    "Éviter l'exposition au soleil pendant le traitement.",
    "Régime pauvre en sel et en sucres rapides ; marche 30 minutes par jour.",
    "Revenir en consultation si la fièvre persiste au-delà de 72 heures.",
    "Ne pas conduire en cas de somnolence.",
};

// The medication templates of the practice: a name, its drugs and their posologies.
struct SeededTemplateLine
{
    // Must equal a catalogue denomination to the letter, accents and spaces included:
    // seedTemplates ends the program when the lookup fails.
    const char *denomination;
    const char *posology;
    int packages;
    // Length of the treatment in days; 0 means no fixed end, and the end date is then left empty.
    int days;
};

struct SeededTemplate
{
    // Serves both as the title of the stored template and as the "model" of its JSON body.
    const char *name;
    // Copied to the template and to each of its lines, where it fills both longTermIllness and
    // chronic.
    bool longTermIllness;
    QList<SeededTemplateLine> lines;
};

// The order matters: seedTemplates numbers the entries from 701 upwards, so one inserted in the
// middle shifts the ids of all that follow.
const QList<SeededTemplate> &seededTemplates()
{
    static const QList<SeededTemplate> list = {
        {"Angine bactérienne adulte", false,
         {{"Amoxicilline 1 g, comprimé dispersible", "1 comprimé matin et soir pendant 6 jours", 1, 6},
          {"Paracétamol 1 g, comprimé effervescent", "1 comprimé 3 fois par jour si fièvre pendant 5 jours", 1, 5},
          {"Hexaspray 2,5 %, collutoire", "2 pulvérisations 3 fois par jour pendant 5 jours", 1, 5}}},
        {"Lombalgie aiguë", false,
         {{"Ibuprofène 400 mg, comprimé pelliculé", "1 comprimé 3 fois par jour au cours des repas pendant 5 jours", 1,
           5},
          {"Paracétamol 1 g, comprimé effervescent", "1 comprimé 3 fois par jour pendant 7 jours", 2, 7},
          {"Diclofénac 1 %, gel", "1 application 3 fois par jour pendant 7 jours", 1, 7}}},
        {"Gastro-entérite adulte", false,
         {{"Smecta 3 g, poudre pour suspension buvable en sachet", "1 sachet 3 fois par jour pendant 3 jours", 1, 3},
          {"Phloroglucinol 80 mg, comprimé orodispersible", "2 comprimés en cas de douleur pendant 3 jours", 1, 3},
          {"Ultra-levure 200 mg, gélule", "1 gélule matin et soir pendant 5 jours", 1, 5}}},
        {"Cystite simple", false,
         {{"Fosfomycine trométamol 3 g, granulés pour solution buvable en sachet", "1 sachet en prise unique", 1, 1},
          {"Phloroglucinol 80 mg, comprimé orodispersible", "2 comprimés en cas de douleur", 1, 0}}},
        {"Rhinopharyngite enfant", false,
         {{"Doliprane 2,4 %, suspension buvable", "1 dose-poids toutes les 6 heures si fièvre pendant 3 jours", 1, 3},
          {"Sérum physiologique 0,9 %, solution pour lavage nasal en unidose", "1 lavage de nez 4 fois par jour", 1,
           5}}},
        {"Diabète type 2 initiation", true,
         {{"Metformine 500 mg, comprimé pelliculé", "1 comprimé matin et soir au cours des repas pendant 3 mois", 3,
           90}}},
        {"Hypertension artérielle", true,
         {{"Amlodipine 5 mg, gélule", "1 gélule le matin pendant 3 mois", 3, 90},
          {"Hydrochlorothiazide 12,5 mg, comprimé", "1 comprimé le matin pendant 3 mois", 3, 90}}},
        {"Reflux gastro-œsophagien", false,
         {{"Ésoméprazole 20 mg, comprimé gastro-résistant", "1 comprimé le matin à jeun pendant 4 semaines", 1, 28},
          {"Gaviscon 500 mg/267 mg, suspension buvable en sachet", "1 sachet après les 3 repas pendant 2 semaines", 2,
           14}}},
        {"Rhinite allergique", false,
         {{"Desloratadine 5 mg, comprimé pelliculé", "1 comprimé par jour pendant 1 mois", 1, 30},
          {"Mométasone 50 µg, suspension pour pulvérisation nasale",
           "2 pulvérisations dans chaque narine par jour pendant 1 mois", 1, 30}}},
        {"Conjonctivite bactérienne", false,
         {{"Tobramycine 0,3 %, collyre en solution", "1 goutte 4 fois par jour pendant 7 jours", 1, 7},
          {"Larmes artificielles 0,9 %, collyre en solution en récipient unidose",
           "1 goutte dans chaque œil 4 fois par jour", 1, 0}}},
        {"Carence martiale", false,
         {{"Tardyferon 80 mg, comprimé", "1 comprimé par jour pendant 3 mois", 3, 90},
          {"Acide folique 5 mg, comprimé", "1 comprimé par jour pendant 3 mois", 3, 90}}},
        {"Parasitose intestinale", false,
         {{"Albendazole 400 mg, comprimé", "1 comprimé en prise unique, à renouveler à 15 jours", 1, 15}}},
    };
    return list;
}

// The literals hold accented letters as UTF-8 bytes, so they are decoded explicitly as such.
QString storeText(const char *utf8text)
{
    return QString::fromUtf8(utf8text);
}

// Year first and zero-padded, so that days written this way also sort correctly as text.
QString storeIsoDay(const QDate &day)
{
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

// Builds the JSON form of a drug. Fields the catalogue doesn't have are derived from remainders of
// the id, which gives a mix of values and nulls that stays the same on every run. The product is
// taken in 64 bits so that a large id can't overflow; drug 1 gets the code 60007919.
OrderedJson drugJson(const catalogue::Drug &d)
{
    // Invented eight-digit codes, the same on every run.
    const int cis = 60000000 + int((qint64(d.id) * 7919) % 39999999);
    // Every third drug gets a date in the 1990s or early 2000s, the others one from 2006 to 2020.
    const bool older = d.id % 3 == 0;
    OrderedJson m;
    m["id"] = d.id;
    m["cisCode"] = utf8(QString::number(cis));
    m["denomination"] = utf8(d.denomination);
    m["pharmaceuticalForm"] = utf8(d.pharmaceuticalForm);
    m["administrationRoutes"] = utf8(d.administrationRoutes);
    m["marketingAuthorisationStatus"] = "Autorisation active";
    m["typeOfAuthorisationProcedure"] =
        d.id % 4 == 0 ? "Procédure de reconnaissance mutuelle" : "Procédure nationale";
    m["marketingStatus"] = d.id % 17 == 0 ? "Arrêt de commercialisation" : "Commercialisée";
    // The day is at most 28, so the date exists in every month. Drug 12 counts as older and gets
    // 13/01/1994; drug 7 gets 08/08/2013.
    m["marketingAuthorisationDate"] =
        utf8(QDate(older ? 1994 + d.id % 12 : 2006 + d.id % 15, 1 + d.id % 12, 1 + d.id % 28)
                 .toString(QStringLiteral("dd/MM/yyyy")));
    m["bdmStatus"] = d.id % 11 == 0 ? OrderedJson("Alerte") : OrderedJson(nullptr);
    // Drug 18, for example, gets EU/1/14/18/001, from 10 + 18 % 14 and its id; ids that are not
    // multiples of 9 get null.
    m["europeanAuthorisationNumber"] =
        d.id % 9 == 0 ? OrderedJson(utf8(QStringLiteral("EU/1/%1/%2/001").arg(10 + d.id % 14).arg(d.id))) : nullptr;
    m["holders"] = utf8(d.holder);
    if (d.id % 13 == 0)
        m["reinforcedSurveillance"] = "Oui";
    else if (d.id % 5 == 0)
        m["reinforcedSurveillance"] = nullptr;
    else
        m["reinforcedSurveillance"] = "Non";
    return m;
}

// Writes the monograph as Markdown, joining the drug's own data with the texts shared by its
// therapeutic class. A change to a class therefore shows in the monographs of all its drugs.
QString monographOf(const catalogue::Drug &d)
{
    const catalogue::TherapeuticClass &c = catalogue::therapeuticClass(d.therapeuticClass);
    QString text = QStringLiteral("# %1\n\n").arg(d.denomination);
    text += QStringLiteral("## Indications\n\n%1\n\n").arg(c.indications);
    // The two-argument arg() fills both places in one pass, so a percent sign inside the posology
    // can't be taken for a placeholder.
    text += QStringLiteral("## Posologie\n\n- Adulte : %1.\n- Voie d'administration : %2.\n\n")
                .arg(d.usualPosology, d.administrationRoutes);
    text += QStringLiteral("## Contre-indications\n\n%1\n\n").arg(c.contraIndications);
    text += QStringLiteral("## Mises en garde\n\n%1\n\n").arg(c.warnings);
    text += QStringLiteral("## Titulaire\n\n%1\n").arg(d.holder);
    return text;
}

} // namespace

// The catalogue has to be filled before the templates, because seedTemplates resolves its drugs
// through medicationNamed. The other stores are not touched here; they are reached through the
// practice when a call needs them.
MedicationStore::MedicationStore(Practice &practice) : m_practice(practice)
{
    seedCatalogue();
    seedTemplates();
}

// Fills m_catalogue in the same order as catalogue::drugs(). seedPrescriptions relies on this when
// it uses one index for both lists, so don't sort or filter only one of them.
void MedicationStore::seedCatalogue()
{
    for (const catalogue::Drug &d : catalogue::drugs()) {
        m_catalogue.append(drugJson(d));
        // The form family is not part of the JSON, so it is kept aside by id for posologies().
        m_forms.insert(d.id, d.family);
        // A few entries of the database come without a monograph.
        if (d.id % 23 == 0)
            m_withoutMonograph.append(d.id);
    }
}

// Returns a pointer into m_catalogue, not a copy, or null for an unknown id. The pointer holds
// only as long as the list is not changed.
const OrderedJson *MedicationStore::medication(int id) const
{
    for (const OrderedJson &m : m_catalogue)
        if (m.value("id", 0) == id)
            return &m;
    return nullptr;
}

// Compares the whole name exactly, case and accents included, unlike search(). The seeding code
// uses it to tie names to catalogue entries; null means that no entry matches.
const OrderedJson *MedicationStore::medicationNamed(const QString &denomination) const
{
    const std::string wanted = utf8(denomination);
    for (const OrderedJson &m : m_catalogue)
        if (m.value("denomination", std::string()) == wanted)
            return &m;
    return nullptr;
}

// Finds drugs whose name contains the text, both reduced by PatientStore::searchKey so that they
// compare in the same form. Results keep the catalogue's order, and the scan stops as soon as the
// limit is reached.
QList<OrderedJson> MedicationStore::search(const QString &text, int limit) const
{
    const QString wanted = PatientStore::searchKey(text.trimmed());
    QList<OrderedJson> found;
    // An empty key is contained in every name, so without this a blank search would return the
    // start of the catalogue.
    if (wanted.isEmpty())
        return found;
    for (const OrderedJson &m : m_catalogue) {
        if (PatientStore::searchKey(QString::fromStdString(m.value("denomination", std::string()))).contains(wanted))
            found.append(m);
        if (found.size() >= limit)
            break;
    }
    return found;
}

// Builds the text on each call instead of storing it. An unknown id and a drug listed in
// m_withoutMonograph both give nullopt, so a caller can't tell the two apart.
std::optional<QString> MedicationStore::monograph(int medicationId) const
{
    if (m_withoutMonograph.contains(medicationId))
        return std::nullopt;
    for (const catalogue::Drug &d : catalogue::drugs()) {
        if (d.id != medicationId)
            continue;
        QString text = monographOf(d);
        // The first antibiotic's monograph carries a picture of the box and a
        // link to the agency's notice, as some of the back-end's do.
        if (d.denomination.startsWith(QStringLiteral("Amoxicilline 1 g")))
            text += QStringLiteral("\n![Boîte](https://images.medicaments.example/amoxicilline-1g.png)\n\n"
                                   "[Notice complète](https://notices.medicaments.example/amoxicilline)\n");
        return text;
    }
    return std::nullopt;
}

// Lists the usual posologies of the drug's form family that contain the text. An id without a
// known family falls back to the tablet ones. Unlike search(), an empty key here lets the whole
// family through.
QStringList MedicationStore::posologies(int medicationId, const QString &text) const
{
    const QString wanted = PatientStore::searchKey(text.trimmed());
    QStringList out;
    for (const QString &p : catalogue::familyPosologies(m_forms.value(medicationId, QStringLiteral("comprimé"))))
        if (PatientStore::searchKey(p).contains(wanted))
            out.append(p);
    return out;
}

// Turns the written templates into stored ones, with the same body layout as a template saved
// later through addTemplate.
void MedicationStore::seedTemplates()
{
    int id = 700;
    for (const SeededTemplate &t : seededTemplates()) {
        OrderedJson lines = OrderedJson::array();
        int lineId = id * 10;
        for (const SeededTemplateLine &l : t.lines) {
            const OrderedJson *m = medicationNamed(storeText(l.denomination));
            // A misspelt name in the table stops the program at start instead of leaving a
            // template without its drug.
            if (!m)
                qFatal("template drug missing from the catalogue: %s", l.denomination);
            OrderedJson line;
            line["id"] = ++lineId;
            line["createdBy"] = 2;
            line["createdDate"] = "2026-09-14T10:12:00.000";
            line["updatedBy"] = nullptr;
            line["updatedDate"] = nullptr;
            line["longTermIllness"] = t.longTermIllness;
            line["chronic"] = t.longTermIllness;
            line["renewable"] = nullptr;
            line["medicalPrescriptionId"] = nullptr;
            line["posology"] = storeText(l.posology).toStdString();
            line["packageQuantity"] = l.packages;
            line["medicationId"] = m->value("id", 0);
            line["startDate"] = "2026-09-14";
            // The days are added to the start: 6 days from 2026-09-14 end on 2026-09-20. Without a
            // length the date is an empty string here, while seeded prescriptions use null.
            line["endDate"] = l.days > 0 ? OrderedJson(storeIsoDay(QDate(2026, 9, 14).addDays(l.days)).toStdString())
                                         : OrderedJson("");
            line["treatmentDuration"] = l.days;
            line["medication"] = *m;
            lines.push_back(line);
        }
        OrderedJson body;
        body["model"] = storeText(t.name).toStdString();
        body["longTermIllness"] = t.longTermIllness;
        body["chronic"] = t.longTermIllness;
        body["renewable"] = 0;
        body["lines"] = lines;
        templates.append({++id, storeText(t.name), body});
    }
}

// The pointer leads into the templates list, so changes through it are kept. Don't hold it across
// addTemplate, whose append may move the elements.
StoredMedicationTemplate *MedicationStore::findTemplate(int id)
{
    for (StoredMedicationTemplate &t : templates)
        if (t.id == id)
            return &t;
    return nullptr;
}

// Compares search keys, so titles that differ only in what searchKey evens out count as the same.
// addTemplate does not make this check itself.
bool MedicationStore::templateNameInUse(const QString &model) const
{
    const QString wanted = PatientStore::searchKey(model.trimmed());
    for (const StoredMedicationTemplate &t : templates)
        if (PatientStore::searchKey(t.title) == wanted)
            return true;
    return false;
}

// Stores a copy of the body under the highest id in use plus one and returns that id. With no
// templates left the numbering starts again at 701.
int MedicationStore::addTemplate(const OrderedJson &body)
{
    int id = 700;
    for (const StoredMedicationTemplate &t : templates)
        id = qMax(id, t.id);
    OrderedJson kept = body;
    // Line ids sent by the caller are overwritten: template 713 gets 7131, 7132 and so on. Its own
    // id is the base here, whereas seeded lines start from the id before, so the two ranges don't
    // meet.
    int lineId = (id + 1) * 10;
    for (auto &line : kept["lines"])
        line["id"] = ++lineId;
    templates.append({id + 1, QString::fromStdString(body.value("model", std::string())), kept});
    return id + 1;
}

// Completes a copy and leaves the stored body as it was, so a saved line may hold no more than its
// medicationId.
OrderedJson MedicationStore::templateJson(const StoredMedicationTemplate &stored) const
{
    OrderedJson out = stored.body;
    // The back-end answers every line with its whole medication.
    for (auto &line : out["lines"]) {
        // The presence test comes first because the [] operator would add a null entry for a
        // missing key. A medication without a denomination counts as incomplete and is replaced;
        // if the id is unknown, the line stays unchanged.
        if (!line.contains("medication") || !line["medication"].is_object()
            || !line["medication"].contains("denomination")) {
            if (const OrderedJson *m = medication(line.value("medicationId", 0)))
                line["medication"] = *m;
        }
    }
    return out;
}

// Collects pointers to the prescriptions inside the patient's consultations, latest consultation
// first. They lead into the stored bodies, so an edit through them changes the consultation
// itself.
QList<OrderedJson *> MedicationStore::consultationPrescriptions(int patientId)
{
    QList<OrderedJson *> found;
    QList<StoredConsultation *> held = m_practice.part<ConsultationStore>().ofPatient(patientId);
    // The dates are compared as text, which gives the order in time as long as they are written
    // year first.
    std::sort(held.begin(), held.end(), [](const StoredConsultation *a, const StoredConsultation *b) {
        return a->body.value("date", std::string()) > b->body.value("date", std::string());
    });
    for (StoredConsultation *c : held)
        for (auto &p : c->body["medicalPrescriptions"])
            found.append(&p);
    return found;
}

// Makes the patient's earlier prescriptions once and appends them to m_earlier, newest first. The
// append may move the list's elements, so call this before taking pointers into it.
void MedicationStore::seedPrescriptions(int patientId)
{
    if (m_seededPatients.contains(patientId))
        return;
    // Noted before the checks below, so each patient is handled once. It also keeps a line deleted
    // later from coming back through a second seeding.
    m_seededPatients.append(patientId);
    const StoredPatient *patient = m_practice.part<PatientStore>().find(patientId);
    if (!patient || patient->createdHere)
        return;
    const StoredRecord &record = m_practice.part<RecordStore>().recordOf(patientId, patient->isPregnant);
    // The seed depends on the patient's id alone; patient 1 gives 104760, and the unsigned product
    // wraps harmlessly for large ids. Every draw below advances the generator, so adding, removing
    // or reordering one changes all that comes after it.
    QRandomGenerator random(quint32(104729u * quint32(patientId) + 31u));
    int count = int(random.bounded(7)); // 0 to 6
    // At least one prescription is needed to carry the treatments of the record.
    if (!record.treatments.isEmpty())
        count = qMax(count, 1);
    const QList<catalogue::Drug> &drugs = catalogue::drugs();
    // The upper bound is excluded: the latest prescription is 5 to 24 days old, from 2026-11-06 to
    // 2026-11-25.
    QDate day = medicationSeedDay.addDays(-int(random.bounded(5, 25)));
    for (int k = 0; k < count; ++k) {
        // The third prescription of patient 42 is 800422, and findPrescription gets 42 back by
        // dividing by 10. The last digit is enough since k never exceeds 5.
        const int id = 800000 + patientId * 10 + k;
        const bool ald = random.bounded(4) == 0;
        OrderedJson lines = OrderedJson::array();
        // Adds a line to the current prescription, whose day, id and long-term flag it takes by
        // reference. It also draws the number of packages, so each call moves the generator on by
        // one step.
        auto addLine = [&](qint64 lineId, const OrderedJson &m, const QString &posology, int days) {
            OrderedJson line;
            line["id"] = lineId;
            line["createdBy"] = 2;
            line["createdDate"] = utf8(day.startOfDay().addSecs(10 * 3600).toString(Qt::ISODateWithMs));
            line["updatedBy"] = nullptr;
            line["updatedDate"] = nullptr;
            line["longTermIllness"] = ald;
            line["chronic"] = ald;
            line["renewable"] = 0;
            line["medicalPrescriptionId"] = id;
            line["posology"] = utf8(posology);
            line["packageQuantity"] = 1 + int(random.bounded(3));
            line["medicationName"] = m["denomination"];
            line["medicationId"] = m["id"];
            line["startDate"] = utf8(storeIsoDay(day));
            // Null marks a treatment without a fixed end; summaryJson passes it on as null.
            line["endDate"] = days > 0 ? OrderedJson(utf8(storeIsoDay(day.addDays(days)))) : OrderedJson(nullptr);
            line["treatmentDuration"] = days;
            lines.push_back(line);
        };
        if (k == 0 && !record.treatments.isEmpty()) {
            // The latest prescription holds the treatments the record shows, with their ids.
            for (const StoredTreatment &t : record.treatments) {
                const OrderedJson *m = medicationNamed(t.medicationName);
                if (!m)
                    qFatal("treatment missing from the catalogue: %s", qPrintable(t.medicationName));
                // The line keeps the treatment's id, which is how removeLine finds the two
                // together.
                addLine(t.id, *m, t.posology, 90);
            }
        } else {
            const int lineCount = 1 + int(random.bounded(4));
            for (int i = 0; i < lineCount; ++i) {
                // One index serves both lists, which hold the same drugs in the same order. The
                // same drug can be drawn twice for one prescription.
                const int pick = int(random.bounded(int(drugs.size())));
                const int days = QList<int>{5, 7, 10, 30, 0}[random.bounded(5)];
                // Patient 42, k = 2 and i = 1 give 5004221, and removeLine recovers 42 from
                // (5004221 - 5000000) / 100. With k up to 5 and i up to 3 the last two digits
                // never spill into the patient's part.
                addLine(5000000 + qint64(patientId) * 100 + k * 10 + i, m_catalogue[pick], drugs[pick].usualPosology,
                        days);
            }
        }
        OrderedJson advice = OrderedJson::array();
        // About half of the prescriptions carry one piece of advice, the others an empty list.
        if (random.bounded(2) == 0) {
            OrderedJson a;
            a["id"] = 6000000 + patientId * 10 + k;
            a["advice"] = storeText(seededAdvice[random.bounded(int(std::size(seededAdvice)))]).toStdString();
            a["createdBy"] = 2;
            a["createdDate"] = nullptr;
            a["updatedBy"] = nullptr;
            a["updatedDate"] = nullptr;
            a["longTermIllness"] = ald;
            a["chronic"] = false;
            a["renewable"] = 0;
            advice.push_back(a);
        }
        OrderedJson p;
        p["id"] = id;
        p["title"] = utf8(QStringLiteral("Ordonnance médicamenteuse du ") + day.toString(QStringLiteral("dd/MM/yyyy")));
        p["documentType"] = "DocumentType.medicalPrescription";
        p["longTermIllness"] = ald;
        p["chronic"] = ald;
        p["renewable"] = 0;
        p["lines"] = lines;
        p["advicePrescriptionLines"] = advice;
        p["createdBy"] = 2;
        p["createdDate"] = nullptr;
        p["updatedBy"] = nullptr;
        p["updatedDate"] = nullptr;
        m_earlier.append({patientId, p});
        // Each further prescription lies 20 to 89 days before the one just made.
        day = day.addDays(-int(random.bounded(20, 90)));
    }
}

// Seeds first, then gathers pointers: the consultations' prescriptions come before the earlier
// ones. The pointers into m_earlier may go stale once another patient is seeded.
QList<OrderedJson *> MedicationStore::prescriptionsOf(int patientId)
{
    seedPrescriptions(patientId);
    QList<OrderedJson *> found = consultationPrescriptions(patientId);
    for (StoredMedicationPrescription &p : m_earlier)
        if (p.patientId == patientId)
            found.append(&p.body);
    return found;
}

// Looks in the consultations, then among the earlier prescriptions, and returns a pointer to the
// stored body or null. The patient may not have been seeded yet, so an id in the earlier range
// triggers that before the second search.
OrderedJson *MedicationStore::findPrescription(int id)
{
    for (StoredConsultation &c : m_practice.part<ConsultationStore>().consultations)
        for (auto &p : c.body["medicalPrescriptions"])
            if (p.value("id", 0) == id)
                return &p;
    // The earlier prescriptions carry their patient in their number.
    if (id >= 800000 && id < 900000)
        seedPrescriptions((id - 800000) / 10);
    for (StoredMedicationPrescription &p : m_earlier)
        if (p.body.value("id", 0) == id)
            return &p.body;
    return nullptr;
}

// Deletes the line wherever it is stored, along with the treatment of the same id, and returns
// false if no prescription holds it. Consultations are searched first.
bool MedicationStore::removeLine(int lineId)
{
    auto removeFrom = [lineId](OrderedJson &prescription) {
        auto &lines = prescription["lines"];
        for (auto it = lines.begin(); it != lines.end(); ++it) {
            if (it->value("id", 0) == lineId) {
                // Erasing invalidates the iterator, so the loop is left at once.
                lines.erase(it);
                return true;
            }
        }
        return false;
    };
    ConsultationStore &consultations = m_practice.part<ConsultationStore>();
    for (StoredConsultation &c : consultations.consultations)
        for (auto &p : c.body["medicalPrescriptions"])
            if (removeFrom(p)) {
                // A deleted line is no longer a treatment the patient takes.
                consultations.forgetTreatment(c.body.value("patientId", 0), lineId);
                return true;
            }
    // The line numbers tell whose prescriptions to seed first: the record's
    // treatments are numbered from the patient's id, earlier lines from 5000000.
    StoredRecord *record = m_practice.part<RecordStore>().recordWithTreatment(lineId);
    if (record)
        seedPrescriptions(lineId / 100);
    else if (lineId >= 5000000)
        seedPrescriptions((lineId - 5000000) / 100);
    for (StoredMedicationPrescription &p : m_earlier) {
        if (removeFrom(p.body)) {
            // A deleted line is no longer a treatment the patient takes.
            if (record)
                record->treatments.removeIf([lineId](const StoredTreatment &t) { return t.id == lineId; });
            return true;
        }
    }
    return false;
}

// Reduces a full prescription to the fields of a summary and renames advicePrescriptionLines to
// adviceLines. Missing keys get defaults, so it copes with bodies from consultations as well as
// seeded ones.
OrderedJson MedicationStore::summaryJson(const OrderedJson &prescription) const
{
    OrderedJson out;
    out["id"] = prescription.value("id", 0);
    out["title"] = prescription.value("title", std::string());
    out["longTermIllness"] = prescription.value("longTermIllness", false);
    out["chronic"] = prescription.value("chronic", false);
    out["renewable"] = prescription.value("renewable", 0);
    OrderedJson lines = OrderedJson::array();
    for (const auto &line : prescription.value("lines", OrderedJson::array())) {
        const int medicationId = line.value("medicationId", 0);
        std::string name;
        // The name written on the line wins; otherwise the catalogue supplies it by id, and an
        // unknown drug leaves it empty.
        if (line.contains("medicationName") && line["medicationName"].is_string())
            name = line["medicationName"].get<std::string>();
        else if (const OrderedJson *m = medication(medicationId))
            name = m->value("denomination", std::string());
        OrderedJson l;
        l["id"] = line.value("id", 0);
        l["posology"] = line.value("posology", std::string());
        l["packageQuantity"] = line.value("packageQuantity", 1);
        l["medicationName"] = name;
        l["startDate"] = line.value("startDate", std::string());
        // value() falls back only when the key is missing, and converting a null to a string would
        // throw, hence the type test. Anything but a string becomes null.
        l["endDate"] = line.contains("endDate") && line["endDate"].is_string() ? line["endDate"] : OrderedJson(nullptr);
        l["treatmentDuration"] = line.value("treatmentDuration", 0);
        l["longTermIllness"] = line.value("longTermIllness", false);
        l["chronic"] = line.value("chronic", false);
        l["medicationId"] = medicationId;
        lines.push_back(l);
    }
    out["lines"] = lines;
    OrderedJson advice = OrderedJson::array();
    for (const auto &a : prescription.value("advicePrescriptionLines", OrderedJson::array())) {
        OrderedJson item;
        item["id"] = a.value("id", 0);
        // A null or missing advice becomes an empty string, so the reader gets text in either
        // case.
        item["advice"] = a.contains("advice") && a["advice"].is_string() ? a["advice"] : OrderedJson("");
        advice.push_back(item);
    }
    out["adviceLines"] = advice;
    return out;
}

} // namespace standin
