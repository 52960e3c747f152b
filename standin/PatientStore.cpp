/*
 * Fills the practice with made-up patients when the store is built, then looks them up and turns
 * them into the JSON objects that are sent out. The constructor converts the country table first
 * and then draws the patients one after another from a generator with a fixed seed, so each value
 * depends on the draws made before it. Lookups walk the public lists and return pointers into
 * them, which hold only until those lists change. The JSON functions only read a patient; they
 * differ in the fields they send and in how they write dates.
 */
#include "standin/Body.h"
#include "standin/PatientStore.h"

#include <QRandomGenerator>

namespace standin {

namespace {

// The order and length of these lists matter: pick turns a draw into an index, so adding, removing
// or moving an entry gives the seeded patients other values.
const char *const maleFirstNames[] = {
    "Youssef", "Mohamed", "Omar", "Hamza", "Anas", "Mehdi", "Karim", "Rachid", "Said", "Ayoub", "Amine", "Adil",
    "Hicham", "Nabil", "Khalid", "Driss", "Othmane", "Ilyas", "Zakaria", "Soufiane", "Jean", "Pierre", "Louis",
    "Thomas", "Nicolas", "Julien", "Antoine", "Mathieu", "Hugo", "Lucas", "Étienne", "François", "Gaël", "Rémi",
    "Jérôme", "Baptiste", "Noé", "Léo", "Yanis", "Bilal"};
const char *const femaleFirstNames[] = {
    "Fatima", "Khadija", "Salma", "Imane", "Nadia", "Meryem", "Zineb", "Hajar", "Sara", "Loubna", "Aïcha", "Houda",
    "Siham", "Ghita", "Kenza", "Yasmine", "Rim", "Najat", "Samira", "Hind", "Marie", "Camille", "Léa", "Chloé",
    "Manon", "Julie", "Sophie", "Claire", "Inès", "Émilie", "Hélène", "Anaïs", "Céline", "Margaux", "Élodie",
    "Zoé", "Maëlle", "Océane", "Nour", "Amal"};
const char *const lastNames[] = {
    "El Amrani", "Benali", "Alaoui", "Bennani", "Tazi", "Idrissi", "Chraibi", "Berrada", "El Fassi", "Ouazzani",
    "Benjelloun", "Lahlou", "Sqalli", "Kettani", "Bouzid", "Amrani", "El Idrissi", "Naciri", "Cherkaoui",
    "Benkirane", "Zemmouri", "Haddad", "Rami", "Ait Ouaddou", "El Mansouri", "Tahiri", "Belhaj", "Skalli",
    "Martin", "Bernard", "Dubois", "Thomas", "Robert", "Richard", "Petit", "Durand", "Leroy", "Moreau", "Simon",
    "Laurent", "Lefèvre", "Michel", "Garcia", "David", "Bertrand", "Roux", "Vincent", "Fournier", "Morel",
    "Girard", "André", "Mercier", "Dupont", "Lambert", "Bonnet", "François", "Martinez", "Gauthier", "Perrin",
    "de la Tour"};
const char *const streets[] = {
    "Boulevard Mohammed V", "Avenue Hassan II", "Rue Ibn Sina", "Avenue des FAR", "Rue Moulay Youssef",
    "Boulevard Zerktouni", "Rue de Fès", "Avenue Mohammed VI", "Rue Allal Ben Abdellah", "Boulevard Anfa",
    "Rue de la République", "Avenue Victor Hugo", "Rue Pasteur", "Boulevard Gambetta", "Rue des Lilas"};
const char *const cities[] = {"Casablanca", "Rabat", "Marrakech", "Fès", "Tanger", "Agadir", "Meknès", "Oujda",
                              "Kénitra", "Tétouan", "El Jadida", "Lyon", "Paris", "Marseille", "Bordeaux"};
const char *const occupations[] = {"Enseignant", "Commerçant", "Ingénieur", "Infirmière", "Comptable",
                                   "Étudiant", "Retraité", "Agriculteur", "Artisan", "Fonctionnaire",
                                   "Chauffeur", "Architecte", "Pharmacienne", "Sans emploi", "Avocat"};

// Ways of life as a practice writes them down: tobacco, alcohol, activity, diet.
const char *const nonSmokerTexts[] = {"Non-fumeur", "Ne fume pas", "Sevrage tabagique depuis 2019",
                                      "Arrêt du tabac il y a 5 ans", "Tabagisme passif au domicile",
                                      "Jamais fumé"};
// Used when isAlcoholic is false; drinkerTexts serves the others, so the text agrees with the
// flag.
const char *const soberTexts[] = {"Aucune", "Abstinent", "Occasionnelle, lors des fêtes familiales",
                                  "Un verre de vin le week-end", "Rare, moins d'un verre par mois"};
const char *const drinkerTexts[] = {"2 à 3 verres par jour", "Bière quotidienne, environ 1 litre",
                                    "Consommation excessive le week-end"};
const char *const activityTexts[] = {
    "Marche quotidienne de 30 minutes", "Football deux fois par semaine", "Natation le week-end",
    "Sédentaire, travail de bureau", "Salle de sport trois fois par semaine", "Course à pied, 10 km par semaine",
    "Jardinage et marche", "Activité physique faible", "Vélo pour aller au travail", "Yoga hebdomadaire"};
const char *const dietTexts[] = {
    "Alimentation équilibrée", "Régime pauvre en sel", "Régime diabétique, sucres rapides limités",
    "Repas irréguliers, grignotage fréquent", "Végétarien", "Régime méditerranéen",
    "Consommation élevée de thé sucré", "Jeûne intermittent", "Régime hypocalorique suivi par une diététicienne",
    "Alimentation riche en graisses, fritures fréquentes"};
const char *const occupationRiskTexts[] = {
    "Travail de nuit posté", "Exposition aux poussières de ciment", "Station debout prolongée",
    "Port de charges lourdes", "Exposition aux solvants", "Travail sur écran prolongé",
    "Conduite de longue durée", "Exposition au bruit"};
const char *const noteTexts[] = {
    "Souhaite arrêter de fumer, accompagnement proposé", "Suivi diététique en cours",
    "Sommeil de mauvaise qualité", "Stress professionnel important", "Voyage fréquent à l'étranger",
    "Reprise progressive du sport conseillée"};

// Holds plain UTF-8 pointers so that the table can be constant data; the constructor converts each
// row into a StoredCountry.
struct CountrySeed
{
    int id;
    const char *name;
    const char *code;
};

// Identifiers as the back-end numbers them; Morocco is 24.
const CountrySeed countrySeeds[] = {
    {1, "Afghanistan", "AF"}, {2, "Afrique du Sud", "ZA"}, {3, "Algérie", "DZ"}, {4, "Allemagne", "DE"},
    {5, "Arabie saoudite", "SA"}, {6, "Belgique", "BE"}, {7, "Bénin", "BJ"}, {8, "Burkina Faso", "BF"},
    {9, "Cameroun", "CM"}, {10, "Canada", "CA"}, {11, "Côte d'Ivoire", "CI"}, {12, "Égypte", "EG"},
    {13, "Émirats arabes unis", "AE"}, {14, "Espagne", "ES"}, {15, "États-Unis", "US"}, {16, "France", "FR"},
    {17, "Gabon", "GA"}, {18, "Guinée", "GN"}, {19, "Italie", "IT"}, {20, "Jordanie", "JO"},
    {21, "Liban", "LB"}, {22, "Libye", "LY"}, {23, "Mali", "ML"}, {24, "Maroc", "MA"},
    {25, "Mauritanie", "MR"}, {26, "Niger", "NE"}, {27, "Pays-Bas", "NL"}, {28, "Portugal", "PT"},
    {29, "Qatar", "QA"}, {30, "Royaume-Uni", "GB"}, {31, "Sénégal", "SN"}, {32, "Suisse", "CH"},
    {33, "Syrie", "SY"}, {34, "Tunisie", "TN"}, {35, "Turquie", "TR"}, {36, "Chine", "CN"},
    {37, "Japon", "JP"}, {38, "Brésil", "BR"}, {39, "Luxembourg", "LU"}, {40, "Monaco", "MC"}};

// Takes the array by reference so that N is its real length, which keeps the index within 0 to N -
// 1 when entries are added. Uses up one draw of the generator.
template<std::size_t N>
QString pick(QRandomGenerator &rng, const char *const (&items)[N])
{
    return QString::fromUtf8(items[rng.bounded(int(N))]);
}

std::string text(const QString &value)
{
    return value.toStdString();
}

// An absent value becomes JSON null, while a present but empty string stays "".
OrderedJson orNull(const std::optional<QString> &value)
{
    return value ? OrderedJson(text(*value)) : OrderedJson(nullptr);
}

// Makes one draw per digit and builds text, not a number, so leading zeros survive.
QString digits(QRandomGenerator &rng, int count)
{
    QString out;
    for (int i = 0; i < count; ++i)
        out += QChar(u'0' + rng.bounded(10));
    return out;
}

// Whole years from `born` to `day`.
int ageOn(const QDate &born, const QDate &day)
{
    int years = day.year() - born.year();
    // The birthday has not come round yet in that year. Someone born on 2000-06-15 is 24 - 1 = 23
    // on 2024-06-14 and 24 the day after.
    if (day.month() < born.month() || (day.month() == born.month() && day.day() < born.day()))
        --years;
    return years;
}

// Removes spaces and apostrophes from the search key, so that a name of several words such as "EL
// AMRANI" gives one unbroken piece of an address.
QString emailPart(const QString &name)
{
    QString key = PatientStore::searchKey(name);
    key.remove(QLatin1Char(' '));
    key.remove(QLatin1Char('\''));
    return key;
}

} // namespace

PatientStore::PatientStore(Practice &)
{
    // The countries must be in place before the patients are drawn, because the loop below
    // dereferences the result of findCountry. Each country id it can choose has to stay in the
    // table.
    for (const CountrySeed &seed : countrySeeds)
        countries.append({seed.id, QString::fromUtf8(seed.name), QString::fromUtf8(seed.code)});

    // A generator of our own, so that the patients do not depend on which
    // other part of the practice was seeded first.
    QRandomGenerator rng(0x50A71E27u);
    const QDateTime firstCreation(QDate(2023, 1, 9), QTime(9, 0));
    // Adding, removing or moving a draw in this loop shifts the generator and so changes the
    // values drawn afterwards, for this patient and the next ones. Several draws happen only when
    // a condition holds, which is part of the sequence too.
    for (int i = 0; i < 260; ++i) {
        StoredPatient p;
        p.id = m_nextId++;
        // 0 to 47 gives male, 48 to 96 female and 97 to 99 other: 48, 49 and 3 in a hundred.
        const int genderRoll = rng.bounded(100);
        p.gender = genderRoll < 48 ? QStringLiteral("male") : genderRoll < 97 ? QStringLiteral("female")
                                                                               : QStringLiteral("other");
        // A patient of another sex may bear a name of either kind.
        const bool maleName = p.gender == QLatin1String("male")
                              || (p.gender == QLatin1String("other") && rng.bounded(2) == 0);
        p.firstName = maleName ? pick(rng, maleFirstNames) : pick(rng, femaleFirstNames);
        p.lastName = pick(rng, lastNames).toUpper();
        // The draw is made for female patients only, as && stops at the first false test. About
        // one in four gets a maiden name; for the rest it stays empty.
        if (p.gender == QLatin1String("female") && rng.bounded(4) == 0)
            p.maidenName = pick(rng, lastNames).toUpper();
        const bool moroccan = rng.bounded(100) < 78;
        // About 78 in 100 are born in Morocco. The others get one of seven ids from the table, for
        // example 16 for France or 34 for Tunisia.
        const int countryId = moroccan ? 24 : QList<int>{16, 3, 34, 6, 14, 31, 10}[rng.bounded(7)];
        p.bornCountry = *findCountry(countryId);
        // About 12 in 100 keep the empty address that stands for unknown.
        if (rng.bounded(100) >= 12) {
            // The first arg fills %1 with a house number from 1 to 180; the second fills %2 and %3
            // together with the street and the city.
            p.address = QStringLiteral("%1 %2, %3")
                            .arg(1 + rng.bounded(180))
                            .arg(pick(rng, streets), pick(rng, cities));
        }
        if (rng.bounded(100) >= 6) {
            // Adds 0 to 31389 days, so birthdays run from 1938-01-01 to 2023-12-10. About 6
            // patients in 100 skip this and have no birthday.
            const QDate born = QDate(1938, 1, 1).addDays(rng.bounded(365 * 86));
            p.birthday = born;
        }
        // Two digits of prefix and eight drawn ones make a number of ten digits.
        if (rng.bounded(100) >= 15)
            p.phone = (rng.bounded(2) ? QStringLiteral("06") : QStringLiteral("07")) + digits(rng, 8);
        if (rng.bounded(100) >= 35) {
            p.email = QStringLiteral("%1.%2@%3")
                          .arg(emailPart(p.firstName), emailPart(p.lastName),
                               QList<QString>{QStringLiteral("gmail.com"), QStringLiteral("yahoo.fr"),
                                              QStringLiteral("outlook.com"), QStringLiteral("menara.ma")}
                                   [rng.bounded(4)]);
        }
        if (rng.bounded(100) >= 25)
            p.occupation = pick(rng, occupations);
        // Only patients born in Morocco can get an identity number, and about one in five of them
        // goes without. For everyone else the field stays an empty string, not an absent value.
        if (moroccan && rng.bounded(100) >= 20) {
            static const char *const prefixes[] = {"BE", "BK", "AB", "EE", "JA", "G", "H", "K"};
            p.identityNumber = pick(rng, prefixes) + digits(rng, 6);
        }
        // 40 in 100 are set to 8, the unknown type, at once; the rest get an index from 0 to 7.
        p.bloodType = rng.bounded(100) < 40 ? 8 : rng.bounded(8);
        p.isSmoker = rng.bounded(100) < 18;
        p.isAlcoholic = rng.bounded(100) < 6;
        // Most records carry their way of life; a few were never filled in.
        if (rng.bounded(100) < 88) {
            // The text follows the flag drawn above: a smoker gets 5 to 20 cigarettes a day,
            // anyone else a sentence from nonSmokerTexts.
            p.tobaccoConsumption = p.isSmoker ? QStringLiteral("%1 cigarettes par jour").arg(5 + rng.bounded(16))
                                              : pick(rng, nonSmokerTexts);
            p.alcoholConsumption = p.isAlcoholic ? pick(rng, drinkerTexts) : pick(rng, soberTexts);
            p.physicalActivity = pick(rng, activityTexts);
            p.lifeStyle = pick(rng, dietTexts);
            // A risk at work needs an occupation; without one no draw is made and the field stays
            // absent.
            if (p.occupation && rng.bounded(100) < 35)
                p.occupationRisk = pick(rng, occupationRiskTexts);
            if (rng.bounded(100) < 20)
                p.note = pick(rng, noteTexts);
        }
        // Pregnancy only for women of an age to carry one, on the day the
        // practice is seeded.
        const int pregnancyRoll = rng.bounded(100);
        // An unknown birthday gives -1, which fails the lower age limit below, so such a patient
        // is not marked pregnant.
        const int age = p.birthday ? ageOn(*p.birthday, QDate::currentDate()) : -1;
        // The age depends on today's date, so this flag can differ between runs on different days.
        // The roll is drawn beforehand for every patient, whatever the sex or age; drawn inside
        // this condition, it would make the later draws depend on the date as well.
        p.isPregnant = p.gender == QLatin1String("female") && age >= 15 && age <= 50 && pregnancyRoll < 12;
        p.hasDebt = rng.bounded(100) < 10;
        p.createdBy = 2;
        // Patients are created three days apart, up to eight hours into the day: the first on
        // 2023-01-09 and the last 777 days later. The gap exceeds the random part, so creation
        // dates rise with the ids.
        p.createdDate = firstCreation.addSecs(qint64(i) * 86400 * 3 + rng.bounded(8 * 3600));
        patients.append(p);
    }
}

// Finds archived patients too, unlike active(), and returns null for an unknown id. The pointer
// lets the caller change the stored patient in place; do not keep it while patients are added or
// removed.
StoredPatient *PatientStore::find(int id)
{
    for (StoredPatient &p : patients)
        if (p.id == id)
            return &p;
    return nullptr;
}

// The pointers lead to the store's own patients, not to copies, so use the result before the list
// changes.
QList<const StoredPatient *> PatientStore::active() const
{
    QList<const StoredPatient *> out;
    for (const StoredPatient &p : patients)
        if (!p.isArchived)
            out.append(&p);
    return out;
}

void PatientStore::keepFirst(int count)
{
    // The test lets resize only shrink the list; a larger count would otherwise append default
    // patients with id 0. The id counter is not turned back: after cutting the seeded list to 10
    // patients, the next new id is still 261.
    if (count < patients.size())
        patients.resize(count);
}

// Only hands out the number, 261 for the first call after seeding; adding the patient to the list
// is up to the caller.
int PatientStore::nextPatientId()
{
    return m_nextId++;
}

// Returns null for an id that is not in the list, so a caller with an id from outside has to
// check.
const StoredCountry *PatientStore::findCountry(int id) const
{
    for (const StoredCountry &c : countries)
        if (c.id == id)
            return &c;
    return nullptr;
}

OrderedJson PatientStore::countryJson(const StoredCountry &country)
{
    OrderedJson c;
    c["id"] = country.id;
    c["name"] = text(country.name);
    c["code"] = text(country.code);
    return c;
}

OrderedJson PatientStore::listItemJson(const StoredPatient &p)
{
    OrderedJson item;
    item["id"] = p.id;
    item["firstName"] = text(p.firstName);
    item["lastName"] = text(p.lastName);
    item["gender"] = text(p.gender);
    item["bornCountry"] = countryJson(p.bornCountry);
    item["address"] = text(p.address);
    // Written as midnight of the day, such as "1980-03-07T00:00:00". An unknown birthday is sent
    // as an empty string, whereas a missing phone or email is sent as null.
    item["birthday"] = p.birthday ? text(p.birthday->toString(QStringLiteral("yyyy-MM-ddT00:00:00"))) : std::string();
    item["phone"] = orNull(p.phone);
    item["email"] = orNull(p.email);
    item["bloodType"] = p.bloodType;
    return item;
}

OrderedJson PatientStore::liteJson(const StoredPatient &p)
{
    OrderedJson item;
    item["id"] = p.id;
    item["firstName"] = text(p.firstName);
    item["lastName"] = text(p.lastName);
    // Day first here, "07/03/1980", unlike the form in listItemJson; a reader must not use one
    // parser for both.
    item["birthday"] = p.birthday ? text(p.birthday->toString(QStringLiteral("dd/MM/yyyy"))) : std::string();
    return item;
}

// Mixes two date forms: the birthday is day first, while createdDate is year first with time and
// milliseconds. Optional fields become null when absent; the address, maiden name and identity
// number become "".
OrderedJson PatientStore::detailsJson(const StoredPatient &p)
{
    OrderedJson d;
    d["id"] = p.id;
    d["firstName"] = text(p.firstName);
    d["lastName"] = text(p.lastName);
    d["maidenName"] = text(p.maidenName);
    d["gender"] = text(p.gender);
    d["address"] = text(p.address);
    d["birthday"] = p.birthday ? text(p.birthday->toString(QStringLiteral("dd/MM/yyyy"))) : std::string();
    d["phone"] = orNull(p.phone);
    d["email"] = orNull(p.email);
    d["occupation"] = orNull(p.occupation);
    d["createdBy"] = p.createdBy;
    d["createdDate"] = text(p.createdDate.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")));
    d["bornCountry"] = countryJson(p.bornCountry);
    d["isSmoker"] = p.isSmoker;
    d["isAlcoholic"] = p.isAlcoholic;
    d["alcoholConsumption"] = orNull(p.alcoholConsumption);
    d["tobaccoConsumption"] = orNull(p.tobaccoConsumption);
    d["physicalActivity"] = orNull(p.physicalActivity);
    d["occupationRisk"] = orNull(p.occupationRisk);
    d["lifeStyle"] = orNull(p.lifeStyle);
    d["note"] = orNull(p.note);
    d["bloodType"] = p.bloodType;
    d["identityNumber"] = text(p.identityNumber);
    d["isPregnant"] = p.isPregnant;
    // The key is present but null even when isPregnant is true; the pregnancy itself is not part
    // of a StoredPatient.
    d["pregnancy"] = nullptr;
    d["hasDebt"] = p.hasDebt;
    return d;
}

QString PatientStore::searchKey(const QString &value)
{
    // The namespace has to be written out: the bare name would find this member first and call
    // itself without end.
    return standin::searchKey(value);
}

} // namespace standin
