/*
 * Turns vaccines, valences, schedules and injections from the back-end's JSON into values and
 * back, and holds the fixed lists of injection types and sites. Each fromJson reads a JSON null as
 * a default value and otherwise requires an object; nested records are read by the fromJson of
 * their own type. Moments are read by readIsoDateTime and written in UTC by formatUtcDateTime,
 * while comparing two injections goes by local days.
 */
#include "patients/vaccination/Vaccine.h"

#include "frame/text/Formats.h"

#include <nlohmann/json.hpp>

#include <QTimeZone>

namespace {

// Reads the array at key, item by item. A null item becomes a default T rather than being skipped,
// so the list keeps the array's length. Container is a parameter because some members are a
// std::vector and others a QList.
template<typename T, typename Container = QList<T>>
Container readVaccinationList(const Json &object, const char *key)
{
    Container items;
    for (const Json &item : json::requireArray(object, key))
        items.push_back(T::fromJson(item));
    return items;
}

template<typename Container>
OrderedJson writeVaccinationList(const Container &items)
{
    OrderedJson out = OrderedJson::array();
    for (const auto &item : items)
        out.push_back(item.toJson());
    return out;
}

std::optional<QDateTime> optionalMoment(const Json &object, const char *key)
{
    const std::optional<QString> text = json::optionalString(object, key);
    if (!text)
        return std::nullopt;
    return readIsoDateTime(*text);
}

// An absent moment and an invalid one are both written as null, since optionalMoment can return an
// optional that holds an invalid date.
OrderedJson momentOrNull(const std::optional<QDateTime> &moment)
{
    if (!moment || !moment->isValid())
        return nullptr;
    return formatUtcDateTime(*moment);
}

} // namespace

VaccineSchedule VaccineSchedule::fromJson(const Json &json)
{
    if (json.is_null())
        return {};
    json::requireObject(json);
    VaccineSchedule s;
    s.id = json::requireInt(json, "id");
    s.mandatoryMin = json::requireInt(json, "mandatoryMin");
    s.mandatoryMax = json::requireInt(json, "mandatoryMax");
    s.color = json::requireString(json, "color");
    s.orderBy = json::requireInt(json, "orderBy");
    s.description = json::requireString(json, "description");
    // Read so that a reply missing them is refused, but not kept.
    readVaccinationList<Valence>(json, "valences");
    for (const Json &interval : json::requireArray(json, "intervals"))
        json::toInt64(interval, "intervals");
    return s;
}

// Valences and intervals are not written, as fromJson does not keep them.
OrderedJson VaccineSchedule::toJson() const
{
    OrderedJson j;
    j["id"] = id;
    j["mandatoryMin"] = mandatoryMin;
    j["mandatoryMax"] = mandatoryMax;
    j["color"] = color;
    j["orderBy"] = orderBy;
    j["description"] = description;
    return j;
}

Valence Valence::fromJson(const Json &json)
{
    if (json.is_null())
        return {};
    json::requireObject(json);
    Valence v;
    v.id = json::requireInt(json, "id");
    v.internalId = json::requireInt(json, "internalId");
    v.name = json::requireString(json, "name");
    v.ageMin = json::requireInt(json, "ageMin");
    v.ageMax = json::requireInt(json, "ageMax");
    // A valence lists vaccines and a vaccine lists valences, so the two readers call each other;
    // the nesting ends where the reply has empty lists or nulls.
    v.vaccines = readVaccinationList<Vaccine, std::vector<Vaccine>>(json, "vaccines");
    v.vaccineSchedules = readVaccinationList<VaccineSchedule>(json, "vaccineSchedules");
    return v;
}

OrderedJson Valence::toJson() const
{
    OrderedJson j;
    j["id"] = id;
    j["internalId"] = internalId;
    j["name"] = name;
    j["ageMin"] = ageMin;
    j["ageMax"] = ageMax;
    j["vaccines"] = writeVaccinationList(vaccines);
    j["vaccineSchedules"] = writeVaccinationList(vaccineSchedules);
    return j;
}

Vaccine Vaccine::fromJson(const Json &json)
{
    if (json.is_null())
        return {};
    json::requireObject(json);
    Vaccine v;
    v.id = json::requireInt(json, "id");
    v.commercialName = json::requireString(json, "commercialName");
    v.posology = json::requireString(json, "posology");
    v.valences = readVaccinationList<Valence>(json, "valences");
    // A code may come as text or as another JSON value: the number 123 is kept as the text 123,
    // and toJson writes it back as text.
    for (const Json &code : json::requireArray(json, "cip13s"))
        v.cip13s << (code.is_string() ? json::toString(code, "cip13s") : QString::fromStdString(code.dump()));
    v.vaccineInjections = readVaccinationList<VaccineInjection, std::vector<VaccineInjection>>(json, "vaccineInjections");
    return v;
}

OrderedJson Vaccine::toJson() const
{
    OrderedJson j;
    j["id"] = id;
    j["commercialName"] = commercialName;
    j["posology"] = posology;
    j["valences"] = writeVaccinationList(valences);
    OrderedJson codes = OrderedJson::array();
    for (const QString &code : cip13s)
        codes.push_back(code);
    j["cip13s"] = codes;
    j["vaccineInjections"] = writeVaccinationList(vaccineInjections);
    return j;
}

// Two valences named A and B give the heading followed by "A, B"; with no valence the heading
// stands alone.
QString Vaccine::valencesText() const
{
    QStringList names;
    for (const Valence &valence : valences)
        names << valence.name;
    return QStringLiteral("Valence\u00a0: ") + names.join(QStringLiteral(", "));
}

InjectionType InjectionType::fromJson(const Json &json)
{
    if (json.is_null())
        return {};
    json::requireObject(json);
    return {json::requireInt(json, "id"), json::requireString(json, "name")};
}

OrderedJson InjectionType::toJson() const
{
    OrderedJson j;
    j["id"] = id;
    j["name"] = name;
    return j;
}

InjectionSite InjectionSite::fromJson(const Json &json)
{
    if (json.is_null())
        return {};
    json::requireObject(json);
    return {json::requireInt(json, "id"), json::requireString(json, "name")};
}

OrderedJson InjectionSite::toJson() const
{
    OrderedJson j;
    j["id"] = id;
    j["name"] = name;
    return j;
}

// For display only: sites 3 and 4 are shown in proper French spelling, while name keeps the
// back-end's own, which toJson sends.
QString InjectionSite::label() const
{
    switch (id) {
    case 3: return QStringLiteral("Épaule gauche");
    case 4: return QStringLiteral("Épaule droite");
    default: return name;
    }
}

QList<InjectionType> injectionTypes()
{
    return {{1, QStringLiteral("Primo-injection")},
            {2, QStringLiteral("Rappel")},
            {3, QStringLiteral("Unique")},
            {4, QStringLiteral("Autre")}};
}

QList<InjectionSite> injectionSites()
{
    // The back-end's own spelling of the left shoulder.
    return {{1, QStringLiteral("Cuisse gauche")},
            {2, QStringLiteral("Cuisse droite")},
            // Kept as written: the sites as the back-end stores them.
            {3, QStringLiteral("Epauche gauche")},
            // Kept as written: as the back-end stores it.
            {4, QStringLiteral("Epaule droite")},
            {5, QStringLiteral("Autre")}};
}

VaccineInjection VaccineInjection::fromJson(const Json &json)
{
    if (json.is_null())
        return {};
    json::requireObject(json);
    VaccineInjection i;
    i.id = json::requireInt(json, "id");
    // The key is tested first because nlohmann's const operator[] must not be used with a missing
    // key. A missing vaccine becomes a JSON null, which Vaccine::fromJson turns into a default
    // vaccine; typeInjection and location work alike.
    i.vaccine = Vaccine::fromJson(json.contains("vaccine") ? json["vaccine"] : Json());
    i.vaccineId = json::requireInt(json, "vaccineId");
    i.patientId = json::requireInt(json, "patientId");
    i.date = readIsoDateTime(json::requireString(json, "date"));
    // The date is required, so an unreadable one refuses the whole injection instead of being kept
    // as an invalid moment.
    if (!i.date.isValid())
        throw JsonError(QStringLiteral("Réponse du serveur invalide\u00a0: «\u00a0date\u00a0» n'est pas une date."));
    i.lotNumber = json::requireString(json, "lotNumber");
    i.injectionTypeId = json::optionalInt(json, "injectionTypeId");
    i.typeInjection = InjectionType::fromJson(json.contains("typeInjection") ? json["typeInjection"] : Json());
    i.locationId = json::optionalInt(json, "locationId");
    i.location = InjectionSite::fromJson(json.contains("location") ? json["location"] : Json());
    i.nextInjectionDate = optionalMoment(json, "nextInjectionDate");
    i.reminderDate = optionalMoment(json, "reminderDate");
    i.note = json::optionalString(json, "note");
    return i;
}

// The vaccine itself is not written, only vaccineId, so code that changes the vaccine must set
// both.
OrderedJson VaccineInjection::toJson() const
{
    OrderedJson j;
    j["id"] = id;
    j["vaccineId"] = vaccineId;
    j["patientId"] = patientId;
    j["date"] = formatUtcDateTime(date);
    j["lotNumber"] = lotNumber;
    j["injectionTypeId"] = json::orNull(injectionTypeId);
    j["typeInjection"] = typeInjection.toJson();
    j["location"] = location.toJson();
    j["locationId"] = json::orNull(locationId);
    j["nextInjectionDate"] = momentOrNull(nextInjectionDate);
    j["reminderDate"] = momentOrNull(reminderDate);
    j["note"] = json::orNull(note);
    return j;
}

// Compares what would be sent, with the three dates reduced to local days: 09:00 and 17:00 on the
// same day are equal. The vaccine is compared apart because toJson leaves it out.
bool VaccineInjection::operator==(const VaccineInjection &other) const
{
    const auto asWritten = [](const VaccineInjection &injection) {
        OrderedJson j = injection.toJson();
        j["date"] = localDateText(injection.date).toStdString();
        j["nextInjectionDate"] =
            injection.nextInjectionDate ? OrderedJson(localDateText(*injection.nextInjectionDate).toStdString()) : OrderedJson();
        j["reminderDate"] =
            injection.reminderDate ? OrderedJson(localDateText(*injection.reminderDate).toStdString()) : OrderedJson();
        return j;
    };
    return vaccine == other.vaccine && asWritten(*this) == asWritten(other);
}

// For example, 00:30 on 5 March at UTC+1 gives 23:30 on 4 March with a final Z. The Z is added by
// hand, so the conversion to UTC must come first.
QString formatUtcDateTime(const QDateTime &moment)
{
    // QDateTime holds milliseconds: the microseconds are always zero.
    return moment.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + QLatin1Char('Z');
}

// Tries the ISO form with milliseconds, then the plain one. Text with no zone is taken as local
// time, which is Qt's rule. Text fitting neither gives an invalid moment, not an exception, so
// callers must check it.
QDateTime readIsoDateTime(const QString &text)
{
    QDateTime moment = QDateTime::fromString(text.trimmed(), Qt::ISODateWithMs);
    if (!moment.isValid())
        moment = QDateTime::fromString(text.trimmed(), Qt::ISODate);
    return moment;
}

// The conversion to local time comes before the day is taken: 23:30 UTC on 4 March is 5 March at
// UTC+1.
QString localDateText(const QDateTime &moment)
{
    return formatDate(moment.toLocalTime().date());
}
