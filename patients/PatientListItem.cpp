#include "patients/PatientListItem.h"

#include "frame/text/IsoDates.h"
#include "patients/Patient.h"

namespace {

QDate readListBirthday(const QString &text)
{
    // A patient recorded without a birth date comes as ""; one such patient
    // must not make the whole page unreadable, so it simply has no date.
    if (text.isEmpty())
        return {};
    const QDate date = isodates::readDay(QStringView(text).left(10));
    if (!date.isValid())
        throw JsonError(QStringLiteral("Réponse du serveur invalide\u00a0: date de naissance illisible «\u00a0%1\u00a0».").arg(text));
    return date;
}

} // namespace

PatientListItem PatientListItem::fromJson(const Json &value)
{
    const Json &object = json::requireObject(value, "patient");
    PatientListItem item;
    item.id = json::requireInt(object, "id");
    item.firstName = json::requireString(object, "firstName");
    item.lastName = json::requireString(object, "lastName");
    const GenderReading gender = genderFromText(json::requireString(object, "gender"));
    item.gender = gender.gender;
    item.unknownGenderText = gender.unknownText;
    // Read for their shape only: a malformed country fails the item.
    (void)Country::fromJson(json::require(object, "bornCountry"));
    (void)json::requireString(object, "address");
    item.birthday = readListBirthday(json::requireString(object, "birthday"));
    (void)json::optionalString(object, "phone");
    (void)json::optionalString(object, "email");
    (void)json::requireInt(object, "bloodType");
    return item;
}
