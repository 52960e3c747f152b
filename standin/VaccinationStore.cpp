/*
 * Builds a vaccine catalogue and a plausible injection history for the practice's patients, then
 * answers lookups and turns the results into JSON. Everything is generated in the constructor, so
 * the patient store must already hold its patients; those who arrive later have no history from
 * here. Vaccines refer to valences by id, and injections refer to vaccines and patients by id,
 * with the links resolved only when JSON is written. One random generator is shared by all
 * patients, so the order of patients and of draws shapes the data. Moments are kept in UTC and
 * written with a Z.
 */
#include "standin/VaccinationStore.h"

#include "standin/PatientStore.h"

#include <QTimeZone>

#include <algorithm>

namespace standin {

namespace {

std::string vaccinationText(const QString &text)
{
    return text.toStdString();
}

// Converts before adding the Z, which would otherwise label a local time as UTC: 09:15 at UTC+1
// becomes 08:15:00.000Z.
QString utcText(const QDateTime &moment)
{
    return moment.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + QLatin1Char('Z');
}

// The programme's steps: age in months at the injection, vaccine id, kind.
struct ProgrammeStep
{
    int months;
    int vaccineId;
    // Numbered as in typeName(), from 1.
    int typeId;
};

} // namespace

VaccinationStore::VaccinationStore(Practice &practice)
{
    // Each row gives the id, the name, then the numbers written out as ageMin and ageMax. The ids
    // are what the vaccines' lists below refer to.
    valences = {
        {1, QStringLiteral("Tuberculose"), 0, 12},       {2, QStringLiteral("Hépatite B"), 0, 216},
        {3, QStringLiteral("Diphtérie"), 2, 1200},       {4, QStringLiteral("Tétanos"), 2, 1200},
        {5, QStringLiteral("Coqueluche"), 2, 84},        {6, QStringLiteral("Haemophilus influenzae b"), 2, 60},
        {7, QStringLiteral("Poliomyélite"), 0, 216},     {8, QStringLiteral("Rotavirus"), 2, 8},
        {9, QStringLiteral("Pneumocoque"), 2, 1200},     {10, QStringLiteral("Rougeole"), 9, 1200},
        {11, QStringLiteral("Rubéole"), 9, 1200},        {12, QStringLiteral("Papillomavirus"), 108, 540},
        {13, QStringLiteral("Fièvre jaune"), 9, 1200},   {14, QStringLiteral("Fièvre typhoïde"), 24, 1200},
        {15, QStringLiteral("Hépatite A"), 12, 1200},    {16, QStringLiteral("Méningocoque ACYW"), 12, 1200},
        {17, QStringLiteral("Grippe saisonnière"), 6, 1200}, {18, QStringLiteral("Rage"), 0, 1200},
    };
    const QString oneDose = QStringLiteral("Une dose");
    // The ids are used as plain numbers further down: the programme's rows, the adult booster (9)
    // and the travel vaccines (11 to 14). Renumbering a row here means changing those as well. The
    // inner list holds valence ids: vaccine 3 covers 3, 4, 5, 6 and 2.
    vaccines = {
        {1, QStringLiteral("BCG Atlas"), QStringLiteral("Une dose intradermique à la naissance"), {1}, {QStringLiteral("6118000010011")}},
        {2, QStringLiteral("HB-Vax Pédiatrique"), QStringLiteral("Une dose à la naissance"), {2}, {QStringLiteral("6118000010028")}},
        {3, QStringLiteral("Pentavalent DTC-Hib-HB"), QStringLiteral("Trois doses à 2, 3 et 4 mois"), {3, 4, 5, 6, 2},
         {QStringLiteral("6118000010035")}},
        {4, QStringLiteral("Polio oral VPO"), QStringLiteral("Naissance, 2, 3, 4 et 18 mois, 5 ans"), {7},
         {QStringLiteral("6118000010042")}},
        {5, QStringLiteral("Rotavirus oral"), QStringLiteral("Deux doses à 2 et 3 mois"), {8}, {QStringLiteral("6118000010059")}},
        {6, QStringLiteral("Pneumo conjugué 10"), QStringLiteral("2 et 4 mois, rappel à 12 mois"), {9},
         {QStringLiteral("6118000010066")}},
        {7, QStringLiteral("RR Rougeole-Rubéole"), QStringLiteral("9 et 18 mois"), {10, 11}, {QStringLiteral("6118000010073")}},
        {8, QStringLiteral("DTC Rappel"), QStringLiteral("Rappels à 18 mois et 5 ans"), {3, 4, 5}, {QStringLiteral("6118000010080")}},
        {9, QStringLiteral("dT Adulte"), QStringLiteral("Rappel tous les 10 ans"), {3, 4}, {QStringLiteral("6118000010097")}},
        {10, QStringLiteral("HPV Bivalent"), QStringLiteral("Deux doses à 6 mois d'intervalle"), {12}, {QStringLiteral("6118000010103")}},
        {11, QStringLiteral("Stamaril Fièvre jaune"), oneDose, {13}, {QStringLiteral("6118000010110")}},
        {12, QStringLiteral("Typhim Vi"), QStringLiteral("Une dose, rappel à 3 ans"), {14}, {QStringLiteral("6118000010127")}},
        {13, QStringLiteral("Havrix 1440"), QStringLiteral("Deux doses à 6 à 12 mois d'intervalle"), {15},
         {QStringLiteral("6118000010134")}},
        {14, QStringLiteral("Méningo ACYW conjugué"), oneDose, {16}, {QStringLiteral("6118000010141")}},
        {15, QStringLiteral("Grippe tétravalente"), QStringLiteral("Une dose chaque automne"), {17}, {QStringLiteral("6118000010158")}},
        {16, QStringLiteral("Rabique Vero"), QStringLiteral("J0, J3, J7, J14, J28"), {18}, {QStringLiteral("6118000010165")}},
    };

    // The programme from birth; type 1 primo-injection, 2 booster, 3 single.
    static const ProgrammeStep programme[] = {
        {0, 1, 3}, {0, 2, 1}, {0, 4, 1}, {2, 3, 1}, {2, 4, 1}, {2, 5, 1}, {2, 6, 1}, {3, 3, 1}, {3, 4, 1},
        {3, 5, 1}, {4, 3, 1}, {4, 4, 1}, {4, 6, 1}, {9, 7, 1}, {12, 6, 2}, {18, 7, 2}, {18, 8, 2}, {18, 4, 2},
        {60, 8, 2}, {60, 4, 2},
    };
    // The draw in lot() uses the literal 5, which must match the number of prefixes.
    static const char *const lotPrefixes[] = {"AM", "KX", "PF", "SN", "LB"};
    // The fixed seed makes the draws repeat. The cut-off at today's date still decides how many
    // are used, so identical data needs the same patients and the same day.
    QRandomGenerator rng(0x7A5C1E5u);
    const QDate today = QDate::currentDate();
    auto lot = [&rng] {
        // Adds 0 to 89998 to 10000, so the number has five digits in each case, from 10000 to
        // 99998.
        return QString::fromLatin1(lotPrefixes[rng.bounded(5)]) + QString::number(10000 + rng.bounded(89999));
    };
    // Injections at the practice's morning sessions, Casablanca time (UTC+1).
    auto at = [&rng](const QDate &day) {
        // Picks 08:00 to 11:45 in quarter hours. The zone is a fixed offset of 3600 seconds, so
        // the stored UTC time falls between 07:00 and 10:45 all year.
        return QDateTime(day, QTime(8 + int(rng.bounded(4)), 15 * int(rng.bounded(4))), QTimeZone(3600)).toUTC();
    };
    // The practice's own patients have their past; one created during the run
    // was never vaccinated here.
    for (const StoredPatient &patient : practice.part<PatientStore>().patients) {
        // Without a birthday no step can be dated. The skip comes before any draw, so such a
        // patient does not alter the histories of the others.
        if (!patient.birthday || patient.createdHere)
            continue;
        const QDate born = *patient.birthday;
        // Splits by year of birth, not by current age: from 2008 on, the patient follows the
        // programme; before, there is a 30 in 100 chance of a booster.
        if (born.year() >= 2008) {
            for (const ProgrammeStep &step : programme) {
                // Spreads each step over 0 to 5 days: born on 15 January 2024, the two-month step
                // falls between 15 and 20 March. Qt shortens the day where the month is too short,
                // so 31 December plus two months lands on the last day of February.
                const QDate day = born.addMonths(step.months).addDays(int(rng.bounded(6)));
                // Stops at the first step still ahead, which relies on the programme's rows being
                // sorted by age. A new row has to be put in its place by months, or due steps
                // behind a later one would be lost.
                if (day > today)
                    break;
                StoredInjection injection;
                injection.id = nextInjectionId();
                injection.vaccineId = step.vaccineId;
                injection.patientId = patient.id;
                injection.date = at(day);
                injection.lotNumber = lot();
                injection.injectionTypeId = step.typeId;
                // Sites 1 and 2 are the thighs, used before 12 months; from the 12-month step on,
                // 3 or 4 gives a shoulder.
                injection.locationId = step.months < 12 ? 1 + int(rng.bounded(2)) : 3 + int(rng.bounded(2));
                injection.nextInjectionDate = std::nullopt;
                injection.reminderDate = std::nullopt;
                injections.append(injection);
            }
        } else if (rng.bounded(100) < 30) {
            // Adults: a tetanus booster, now and then a travel vaccine before a trip.
            const QDate day = QDate(2023, 2, 1).addDays(rng.bounded(900));
            // The drawn day lies between 1 February 2023 and 19 July 2025. One still to come
            // leaves this patient without a booster and moves on to the next patient.
            if (day > today)
                continue;
            StoredInjection booster;
            booster.id = nextInjectionId();
            // Vaccine 9 is the adult dT, recorded below as a booster (type 2) in the right
            // shoulder (site 4).
            booster.vaccineId = 9;
            booster.patientId = patient.id;
            booster.date = at(day);
            booster.lotNumber = lot();
            booster.injectionTypeId = 2;
            booster.locationId = 4;
            // Ten years on at 09:00, stored as 08:00 UTC, with the reminder one month earlier: a
            // booster on 10 March 2024 gives 10 March 2034 and 10 February 2034.
            booster.nextInjectionDate = QDateTime(day.addYears(10), QTime(9, 0), QTimeZone(3600)).toUTC();
            booster.reminderDate = QDateTime(day.addYears(10).addMonths(-1), QTime(9, 0), QTimeZone(3600)).toUTC();
            booster.note = QStringLiteral("Rappel décennal");
            injections.append(booster);
            // One booster in three is followed by a travel vaccine, dated 14 days later.
            if (rng.bounded(3) == 0) {
                // Starting from a copy keeps the patient; the other fields are set again below. A
                // field added to StoredInjection would carry over from the booster unless it is
                // reset here too.
                StoredInjection travel = booster;
                travel.id = nextInjectionId();
                // Gives 11 to 14: yellow fever, typhoid, hepatitis A or meningococcus.
                travel.vaccineId = 11 + int(rng.bounded(4));
                travel.date = at(day.addDays(14));
                travel.lotNumber = lot();
                travel.injectionTypeId = 3;
                travel.locationId = 3;
                // The copied ten-year dates belong to the booster and must be cleared.
                travel.nextInjectionDate = std::nullopt;
                travel.reminderDate = std::nullopt;
                travel.note = QStringLiteral("Avant un voyage en Afrique subsaharienne");
                injections.append(travel);
            }
        }
    }
}

// Returns nullptr for an unknown id, which injectionJson() relies on.
const StoredVaccine *VaccinationStore::findVaccine(int id) const
{
    for (const StoredVaccine &vaccine : vaccines)
        if (vaccine.id == id)
            return &vaccine;
    return nullptr;
}

// Gives a pointer for editing in place, or nullptr. Appending or removing injections can make it
// invalid.
StoredInjection *VaccinationStore::findInjection(int id)
{
    for (StoredInjection &injection : injections)
        if (injection.id == id)
            return &injection;
    return nullptr;
}

// Pointers into the list, valid until it changes. Generated injections are stored patient by
// patient, but later additions can come in any order, so the result is sorted here, oldest first;
// equal moments keep their stored order.
QList<const StoredInjection *> VaccinationStore::injectionsOf(int patientId) const
{
    QList<const StoredInjection *> out;
    for (const StoredInjection &injection : injections)
        if (injection.patientId == patientId)
            out.append(&injection);
    std::stable_sort(out.begin(), out.end(),
                     [](const StoredInjection *a, const StoredInjection *b) { return a->date < b->date; });
    return out;
}

// Goes through the vaccine's own ids on the outside so that the valences come out in its order: 3,
// 4, 5, 6, 2 for vaccine 3. An id with no matching valence adds nothing.
OrderedJson VaccinationStore::vaccineJson(const StoredVaccine &vaccine) const
{
    OrderedJson v;
    v["id"] = vaccine.id;
    v["commercialName"] = vaccinationText(vaccine.commercialName);
    v["posology"] = vaccinationText(vaccine.posology);
    OrderedJson list = OrderedJson::array();
    for (int valenceId : vaccine.valenceIds) {
        for (const StoredValence &valence : valences) {
            if (valence.id != valenceId)
                continue;
            OrderedJson item;
            item["id"] = valence.id;
            // Derived from the id and not stored: valence 7 gives 107.
            item["internalId"] = 100 + valence.id;
            item["name"] = vaccinationText(valence.name);
            item["ageMin"] = valence.ageMin;
            item["ageMax"] = valence.ageMax;
            // Left empty, so a valence does not list vaccines that would in turn list their
            // valences.
            item["vaccines"] = OrderedJson::array();
            item["vaccineSchedules"] = OrderedJson::array();
            list.push_back(item);
        }
    }
    v["valences"] = list;
    OrderedJson codes = OrderedJson::array();
    for (const QString &code : vaccine.cip13s)
        codes.push_back(vaccinationText(code));
    v["cip13s"] = codes;
    v["vaccineInjections"] = OrderedJson::array();
    return v;
}

// Ids start at 1 while the list starts at 0, hence the shift by one. Any id outside 1 to 4 falls
// back on the first name, so both 0 and 9 give "Primo-injection".
QString VaccinationStore::typeName(int id)
{
    static const QStringList names = {QStringLiteral("Primo-injection"), QStringLiteral("Rappel"),
                                      QStringLiteral("Unique"), QStringLiteral("Autre")};
    return id >= 1 && id <= names.size() ? names.at(id - 1) : names.first();
}

// Works like typeName() with five names; an id of 6 gives the first site.
QString VaccinationStore::siteName(int id)
{
    static const QStringList names = {QStringLiteral("Cuisse gauche"), QStringLiteral("Cuisse droite"),
                                      QStringLiteral("Epauche gauche"), QStringLiteral("Epaule droite"),
                                      QStringLiteral("Autre")};
    return id >= 1 && id <= names.size() ? names.at(id - 1) : names.first();
}

// Writes the vaccine, type and site twice, as a bare id and as a nested object, so a reader needs
// no second lookup.
OrderedJson VaccinationStore::injectionJson(const StoredInjection &injection) const
{
    OrderedJson j;
    j["id"] = injection.id;
    const StoredVaccine *vaccine = findVaccine(injection.vaccineId);
    // A default-constructed value is written as null. An unknown vaccine thus gives null here,
    // while vaccineId still shows the stored number.
    j["vaccine"] = vaccine ? vaccineJson(*vaccine) : OrderedJson();
    j["vaccineId"] = injection.vaccineId;
    j["patientId"] = injection.patientId;
    j["date"] = vaccinationText(utcText(injection.date));
    j["lotNumber"] = vaccinationText(injection.lotNumber);
    j["injectionTypeId"] = injection.injectionTypeId ? OrderedJson(*injection.injectionTypeId) : OrderedJson();
    // Only an unset type gives null; a stored 0 is still written, with the fallback name from
    // typeName().
    if (injection.injectionTypeId) {
        OrderedJson type;
        type["id"] = *injection.injectionTypeId;
        type["name"] = vaccinationText(typeName(*injection.injectionTypeId));
        j["typeInjection"] = type;
    } else {
        j["typeInjection"] = nullptr;
    }
    j["locationId"] = injection.locationId ? OrderedJson(*injection.locationId) : OrderedJson();
    if (injection.locationId) {
        OrderedJson site;
        site["id"] = *injection.locationId;
        site["name"] = vaccinationText(siteName(*injection.locationId));
        j["location"] = site;
    } else {
        j["location"] = nullptr;
    }
    j["nextInjectionDate"] = injection.nextInjectionDate ? OrderedJson(vaccinationText(utcText(*injection.nextInjectionDate)))
                                                         : OrderedJson();
    j["reminderDate"] =
        injection.reminderDate ? OrderedJson(vaccinationText(utcText(*injection.reminderDate))) : OrderedJson();
    // An unset note becomes null, whereas a note set to an empty text stays an empty string.
    j["note"] = injection.note ? OrderedJson(vaccinationText(*injection.note)) : OrderedJson();
    return j;
}

} // namespace standin
