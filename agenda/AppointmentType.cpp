/*
 * Reads and writes appointment types, supplies the built-in ones and turns a type's colour text
 * into a QColor. Reading is strict about keys and their types but does not check the colour; that
 * happens in appointmentTypeColor, where bad text ends in the fallback colour instead of an error.
 */
#include "agenda/AppointmentType.h"

#include <nlohmann/json.hpp>

AppointmentType AppointmentType::fromJson(const Json &value)
{
    const Json &object = json::requireObject(value, "motif de consultation");
    AppointmentType type;
    type.id = json::requireInt64(object, "id");
    type.name = json::requireString(object, "name");
    type.duration = json::requireInt(object, "duration");
    type.isDefault = json::requireBool(object, "isDefault");
    type.color = json::requireString(object, "color");
    return type;
}

OrderedJson AppointmentType::toJson() const
{
    OrderedJson out = OrderedJson::object();
    out["id"] = id;
    out["name"] = name;
    out["duration"] = duration;
    out["isDefault"] = isDefault;
    out["color"] = color;
    return out;
}

// An empty optional keeps the current value. An optional holding an empty text is still a value
// and clears the name or colour.
AppointmentType AppointmentType::copyWith(std::optional<QString> newName, std::optional<int> newDuration,
                                          std::optional<QString> newColor) const
{
    AppointmentType copy = *this;
    if (newName)
        copy.name = *newName;
    if (newDuration)
        copy.duration = *newDuration;
    if (newColor)
        copy.color = *newColor;
    return copy;
}

const AppointmentTypes &defaultAppointmentTypes()
{
    static const AppointmentTypes types = [] {
        AppointmentTypes list;
        // Appointment::blank takes the first entry and sets the type id to 1 itself, so this entry
        // has to stay first and keep that id.
        list.append({1, QStringLiteral("Consultation"), 30, false, QStringLiteral("#0077C2")});
        list.append({2, QStringLiteral("Visite"), 30, false, QStringLiteral("#388e3c")});
        list.append({3, QStringLiteral("Examen"), 30, false, QStringLiteral("#fff176")});
        list.append({4, QStringLiteral("Vaccination"), 30, false, QStringLiteral("#616161")});
        return list;
    }();
    return types;
}

QColor appointmentTypeColor(const QString &color)
{
    QString text = color;
    // Length alone decides whether alpha is added, with the "#" still in place: "#0077C2" becomes
    // "ff#0077C2", then "ff0077C2" once the sign is removed below. Seven digits without a "#" grow
    // to nine characters and are rejected by the size check.
    if (text.size() == 6 || text.size() == 7)
        text.prepend(QStringLiteral("ff"));
    const qsizetype hash = text.indexOf(QLatin1Char('#'));
    // Removes one "#" only; a second one fails the digit check.
    if (hash >= 0)
        text.remove(hash, 1);
    // Only bare hexadecimal digits, at most 32 bits: no sign, blank or "0x".
    bool hex = !text.isEmpty() && text.size() <= 8;
    for (const QChar c : text)
        hex = hex && ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
                      || (c >= QLatin1Char('A') && c <= QLatin1Char('F')));
    if (!hex)
        return QColor::fromRgba(fallbackAppointmentColor);
    // Needs no conversion check, as the text is known to be one to eight hexadecimal digits.
    // "#FFF" gets no alpha above and reads as 0x00000FFF, whose alpha is 0.
    const QRgb argb = text.toUInt(nullptr, 16);
    // A colour without alpha ("#FFF") would paint an invisible tile.
    if (qAlpha(argb) == 0)
        return QColor::fromRgba(fallbackAppointmentColor);
    return QColor::fromRgba(argb);
}
