#include "standin/RecordStore.h"

#include "standin/PatientStore.h"

#include <QRandomGenerator>

#include <cmath>

namespace standin {

namespace {

struct Medication
{
    const char *name;
    const char *posology;
};

const Medication medications[] = {
    {"Doliprane 1000 mg, comprimé", "1 comprimé 3 fois par jour si douleur ou fièvre, espacer les prises d'au moins 6 heures"},
    {"Amlodipine 5 mg, gélule", "1 gélule le matin"},
    {"Metformine 850 mg, comprimé pelliculé", "1 comprimé matin et soir au cours des repas"},
    {"Lévothyrox 75 µg, comprimé", "1 comprimé le matin à jeun, 30 minutes avant le petit-déjeuner"},
    {"Oméprazole 20 mg, gélule gastro-résistante", "1 gélule le soir pendant 4 semaines"},
    {"Atorvastatine 20 mg, comprimé", "1 comprimé le soir"},
    {"Ventoline 100 µg, suspension pour inhalation", "2 bouffées en cas de gêne respiratoire, jusqu'à 4 fois par jour"},
    {"Amoxicilline 1 g, comprimé dispersible", "1 comprimé matin, midi et soir pendant 7 jours"},
    {"Kardégic 75 mg, poudre", "1 sachet par jour au cours du déjeuner"},
    {"Bisoprolol 2,5 mg, comprimé", "1 comprimé le matin"},
    {"Tardyferon 80 mg, comprimé", "1 comprimé par jour pendant 3 mois"},
    {"Spasfon 80 mg, comprimé", "2 comprimés en cas de douleur, jusqu'à 3 fois par jour"},
};

// Keeps two separate ranges: min and max are the limits that isInRange is judged by, while low and
// high bound the values drawn. They differ so that some values fall outside the limits: systolic
// pressure is drawn from 105 to 165 against a limit of 140.
struct Measure
{
    int definitionId;
    const char *description;
    int unit;
    // Without a value there is no limit on that side.
    std::optional<double> min;
    std::optional<double> max;
    double low;  // the usual spread of values
    double high;
    int decimals;
};

// The order of the first three rows matters: seed takes rows from the top and then reads positions
// 0, 1 and 2 as weight, height and body-mass index.
const Measure measures[] = {
    {1, "Poids", 1, std::nullopt, std::nullopt, 52, 96, 0},
    {2, "Taille", 0, std::nullopt, std::nullopt, 152, 188, 0},
    {3, "IMC", 20, 18.5, 25.0, 19, 31, 2},
    {4, "Tension artérielle systolique", 2, 90.0, 140.0, 105, 165, 0},
    {5, "Fréquence cardiaque", 3, 60.0, 100.0, 58, 104, 0},
    {6, "Glycémie à jeun", 25, 0.7, 1.1, 0.78, 1.46, 2},
    {7, "HbA1c", 29, std::nullopt, 6.5, 5.2, 8.1, 1},
    {8, "Cholestérol total", 25, std::nullopt, 2.0, 1.5, 2.6, 2},
    {9, "TSH", 38, 0.4, 4.0, 0.6, 5.8, 2},
    {10, "Température", 4, 36.1, 37.8, 36.4, 38.6, 1},
};

const char *todoNotes[] = {
    "Rappeler pour les résultats du bilan sanguin",
    "Prévoir un bilan lipidique au prochain rendez-vous",
    "Vérifier la tension à domicile (carnet à apporter)",
    "Envoyer le courrier au cardiologue",
    "Renouveler l'ordonnance du traitement de fond",
    "Contrôle de la glycémie dans 3 mois",
    "Demander le compte rendu de l'échographie",
    "Vaccin antigrippal à proposer en octobre",
};

// The category is an index into categoryNames, whose blank first entry lets the numbers start at
// 1.
struct Antecedent
{
    int category;
    const char *description;
    const char *code;
    int severity;
    const char *note;
};

const Antecedent antecedents[] = {
    {1, "Hypertension artérielle essentielle", "I10", 3, "Sous traitement depuis plusieurs années"},
    {1, "Diabète de type 2", "E11", 3, "Suivi trimestriel de l'HbA1c"},
    {1, "Asthme", "J45", 1, ""},
    {1, "Hypothyroïdie", "E03.9", 3, ""},
    {2, "Appendicectomie", "K35", 0, "Dans l'enfance"},
    {2, "Cholécystectomie", "K80", 1, "Par cœlioscopie"},
    {3, "Allergie à la pénicilline", "Z88.0", 2, "Urticaire généralisée"},
    {3, "Allergie aux acariens", "J30.3", 0, ""},
    {4, "Diabète chez le père", "Z83.3", 1, ""},
    {4, "Cancer du sein chez la mère", "Z80.3", 2, "Diagnostiqué à 52 ans"},
};

// The last category starts empty for every patient.
const char *categoryNames[] = {"", "Antécédents médicaux", "Antécédents chirurgicaux", "Allergies",
                               "Antécédents familiaux", "Antécédents psychiatriques"};

QString text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

OrderedJson orNull(const std::optional<double> &value)
{
    return value ? OrderedJson(*value) : OrderedJson(nullptr);
}

// Local time with milliseconds and no zone, such as "2026-11-30T09:30:00.000".
QString isoDateTime(const QDateTime &moment)
{
    return moment.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

} // namespace

RecordStore::RecordStore(Practice &practice) : m_practice(practice) {}

// The pregnant flag counts only on the call that creates the record; later calls return the stored
// record whatever they pass. Changes made through the reference stay in the store.
StoredRecord &RecordStore::recordOf(int patientId, bool pregnant)
{
    auto it = m_records.find(patientId);
    if (it == m_records.end())
        it = m_records.insert(patientId, seed(patientId, pregnant));
    return *it;
}

// Returns the whole record, not the line, so the caller still has to find the treatment in it.
// Null when no record created so far holds the line.
StoredRecord *RecordStore::recordWithTreatment(int lineId)
{
    for (StoredRecord &record : m_records)
        for (const StoredTreatment &t : record.treatments)
            if (t.id == lineId)
                return &record;
    return nullptr;
}

// Besides the record, reports where the antecedent sits. Both outputs are positions in lists, not
// ids: in a seeded record category 3 is at position 2. Either pointer may be null, and neither is
// written when nothing is found.
StoredRecord *RecordStore::recordWithAntecedent(int antecedentId, int *category, int *index)
{
    for (StoredRecord &record : m_records)
        for (int c = 0; c < record.antecedents.size(); ++c)
            for (int i = 0; i < record.antecedents[c].components.size(); ++i)
                if (record.antecedents[c].components[i].id == antecedentId) {
                    if (category)
                        *category = c;
                    if (index)
                        *index = i;
                    return &record;
                }
    return nullptr;
}

int RecordStore::patientWithPregnancy(int pregnancyId) const
{
    // The check for "id" comes before the read, because reading a missing key of a constant JSON
    // object is not allowed. The result 0 means no match, as patient ids start at 1.
    for (auto it = m_records.constBegin(); it != m_records.constEnd(); ++it)
        if (it->pregnancy && it->pregnancy->contains("id") && (*it->pregnancy)["id"].get<int>() == pregnancyId)
            return it.key();
    return 0;
}

StoredRecord *RecordStore::recordWithTodo(int todoId)
{
    for (StoredRecord &record : m_records)
        for (const StoredTodo &t : record.todos)
            if (t.id == todoId)
                return &record;
    return nullptr;
}

StoredRecord RecordStore::seed(int patientId, bool pregnant)
{
    // The seed comes from the patient id alone, 7936 for patient 1 and 15855 for patient 2. The
    // draws below follow one sequence, so a new one in the middle changes the rest of every seeded
    // record.
    QRandomGenerator random(quint32(7919u * quint32(patientId) + 17u));
    StoredRecord record;
    // A patient created here starts with nothing recorded, but with the
    // practice's categories of antecedents, or none could be added.
    if (const StoredPatient *patient = m_practice.part<PatientStore>().find(patientId); patient && patient->createdHere) {
        // Starts at 1 to pass over the blank name. The early return below also skips the
        // pregnancy, even if the flag is set.
        for (int c = 1; c < int(std::size(categoryNames)); ++c)
            record.antecedents.append({c, text(categoryNames[c]), {}});
        return record;
    }
    // A fixed day instead of today keeps the dates in the record the same on every run.
    const QDateTime base(QDate(2026, 11, 30), QTime(9, 30));

    const int treatmentCount = int(random.bounded(4)); // 0 to 3
    QList<int> used;
    for (int i = 0; i < treatmentCount; ++i) {
        int pick = int(random.bounded(int(std::size(medications))));
        // A medication already used is replaced by the next free one, starting again at the top
        // after the last. This ends because at most two of the twelve are taken when it runs.
        while (used.contains(pick))
            pick = (pick + 1) % int(std::size(medications));
        used << pick;
        record.treatments.append({patientId * 100 + i + 1, text(medications[pick].name), text(medications[pick].posology)});
    }

    const int valueCount = 3 + int(random.bounded(4)); // 3 to 6
    for (int i = 0; i < valueCount; ++i) {
        const Measure &m = measures[i];
        // Lands between low and high; the rounding to the measure's decimals happens when the
        // value is stored as text.
        const double raw = m.low + (m.high - m.low) * random.generateDouble();
        StoredTrackingValue v;
        v.id = patientId * 100 + i + 1;
        v.definitionId = m.definitionId;
        v.description = text(m.description);
        v.unit = m.unit;
        v.minValue = m.min;
        v.maxValue = m.max;
        v.value = QString::number(raw, 'f', m.decimals);
        v.createdDate = base.addDays(-int(random.bounded(120)));
        record.trackingValues.append(v);
    }
    // The body-mass index follows from the weight and the height when both are there.
    if (valueCount >= 3) {
        // Works from the rounded texts, so the index agrees with the weight and height that are
        // shown, and replaces the value drawn for it. With 70 kg and 175 cm it is 70 / (1.75 *
        // 1.75), stored as "22.86".
        const double weight = record.trackingValues[0].value.toDouble();
        const double height = record.trackingValues[1].value.toDouble() / 100.0;
        record.trackingValues[2].value = QString::number(weight / (height * height), 'f', 2);
    }

    const int todoCount = int(random.bounded(3));
    for (int i = 0; i < todoCount; ++i)
        record.todos.append({nextTodoId(), text(todoNotes[random.bounded(int(std::size(todoNotes)))])});

    for (int c = 1; c <= 5; ++c) {
        StoredAntecedentCategory category{c, text(categoryNames[c]), {}};
        for (const Antecedent &a : antecedents)
            if (a.category == c && random.bounded(3) == 0) {
                // Leaves ten numbers for each category, so the ids stay distinct within a patient
                // as long as a category seeds no more than ten. For patient 7 the second entry of
                // category 3 is 700 + 1 + 30 = 731.
                const int id = patientId * 100 + int(category.components.size()) + c * 10;
                // Most antecedents of the record are dated; the day follows from the id alone.
                std::optional<QDateTime> since;
                // An id divisible by 3 stays undated. Id 731 gives the year 2024 - 11, month 12
                // and day 3: 2013-12-03. The day stops at 27, so it exists in every month.
                if (id % 3 != 0)
                    since = QDateTime(QDate(2024 - id % 18, 1 + id % 12, 1 + id % 27), QTime(0, 0));
                category.components.append({id, text(a.description), text(a.code), a.severity, text(a.note), since});
            }
        // Added even when no antecedent was drawn, so that the category is there to receive one
        // later.
        record.antecedents.append(category);
    }

    if (pregnant) {
        // Puts the last period 70 to 159 days before the base date; the other dates of the
        // pregnancy are counted from it.
        const QDate lastPeriod = base.date().addDays(-70 - int(random.bounded(90)));
        OrderedJson p;
        // The pregnancy has the patient's own number as its id, which is what patientWithPregnancy
        // finds for a seeded record.
        p["id"] = patientId;
        p["patientId"] = patientId;
        p["createdDate"] = isoDateTime(QDateTime(lastPeriod.addDays(35), QTime(10, 0))).toStdString();
        p["lastPeriodDate"] = isoDateTime(lastPeriod.startOfDay()).toStdString();
        p["startDatePregnancy"] = isoDateTime(lastPeriod.addDays(14).startOfDay()).toStdString();
        p["fetuseNumber"] = 1;
        p["childNumber"] = int(random.bounded(3));
        p["estimatedDeliveryDate"] = isoDateTime(lastPeriod.addDays(294).startOfDay()).toStdString();
        p["endDatePregnancy"] = nullptr;
        p["outcomeType"] = nullptr;
        p["closeReason"] = nullptr;
        p["breastFeeding"] = false;
        p["startDateBreastFeeding"] = nullptr;
        p["endDateBreastFeeding"] = nullptr;
        record.pregnancy = p;
    }
    return record;
}

OrderedJson RecordStore::treatmentJson(const StoredTreatment &t)
{
    OrderedJson out;
    out["id"] = t.id;
    out["medicationName"] = t.medicationName.toStdString();
    out["posology"] = t.posology.toStdString();
    return out;
}

// The patient id is passed in and copied into the result. The value is sent as text, just as it is
// stored, while the limits are sent as numbers or null.
OrderedJson RecordStore::trackingValueJson(const StoredTrackingValue &v, int patientId)
{
    OrderedJson out;
    out["value"] = v.value.toStdString();
    out["trackingDataId"] = v.definitionId;
    out["patientId"] = patientId;
    out["id"] = v.id;
    out["createdDate"] = isoDateTime(v.createdDate).toStdString();
    out["trackingDataDescription"] = v.description.toStdString();
    // The definitions 1 to 3 are weight, height and body-mass index.
    out["trackingDataIsDefault"] = v.definitionId <= 3;
    const double value = v.value.toDouble();
    // Both limits count as in range: with a maximum of 140, "140" passes and "141" does not. Text
    // that is not a number reads as 0, so it falls below any positive minimum.
    const bool inRange = (!v.minValue || value >= *v.minValue) && (!v.maxValue || value <= *v.maxValue);
    out["isInRange"] = inRange;
    out["minValue"] = orNull(v.minValue);
    out["maxValue"] = orNull(v.maxValue);
    out["trackingValueType"] = v.unit;
    return out;
}

OrderedJson RecordStore::todoJson(const StoredTodo &todo)
{
    OrderedJson out;
    out["id"] = todo.id;
    out["notes"] = todo.notes.toStdString();
    return out;
}

OrderedJson RecordStore::categoryJson(const StoredAntecedentCategory &category, int patientId)
{
    // Starts as an array so that a category without antecedents is sent as [] and not as null.
    OrderedJson components = OrderedJson::array();
    for (const StoredAntecedent &a : category.components) {
        OrderedJson c;
        c["id"] = a.id;
        c["patientId"] = patientId;
        c["medicalComponentCategoryId"] = category.id;
        c["pathologyId"] = a.pathologyId ? OrderedJson(*a.pathologyId) : OrderedJson(nullptr);
        c["description"] = a.description.toStdString();
        c["codeCIM"] = a.codeCIM.toStdString();
        // Open dates are sent as null, so the key is there for each antecedent.
        c["startDate"] = a.startDate ? OrderedJson(isoDateTime(*a.startDate).toStdString()) : OrderedJson(nullptr);
        c["endDate"] = a.endDate ? OrderedJson(isoDateTime(*a.endDate).toStdString()) : OrderedJson(nullptr);
        c["severity"] = a.severity;
        c["note"] = a.note.toStdString();
        components.push_back(c);
    }
    OrderedJson out;
    out["medicalComponentCategoryId"] = category.id;
    out["medicalComponentCategoryName"] = category.name.toStdString();
    out["medicalComponentGroupByCategory"] = components;
    return out;
}

} // namespace standin
