#pragma once

#include "frame/net/Json.h"

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

// An appointment type, a "motif de consultation" to the users: its name,
// length and colour on the calendar.
struct AppointmentType
{
    qint64 id = 0;
    QString name;
    int duration = 30; // minutes
    bool isDefault = false;
    QString color;     // "#RRGGBB" as the back-end keeps it

    // Every key required: "id", "name", "duration", "isDefault", "color".
    static AppointmentType fromJson(const Json &value);
    OrderedJson toJson() const;

    // Replaces any of name, duration and colour; id and isDefault stay.
    AppointmentType copyWith(std::optional<QString> newName, std::optional<int> newDuration,
                             std::optional<QString> newColor) const;

    bool operator==(const AppointmentType &) const = default;
};

using AppointmentTypes = QList<AppointmentType>;

// The four types every agenda offers when its own are not to be had. One
// list, built at its first use, the same object for every reader.
const AppointmentTypes &defaultAppointmentTypes();

// The colour of a type's text: "#RRGGBB" or "RRGGBB" opaque, eight digits as
// ARGB. Anything unreadable, or fully transparent, is the dark green.
QColor appointmentTypeColor(const QString &color);
inline QColor appointmentTypeColor(const AppointmentType &type)
{
    return appointmentTypeColor(type.color);
}
inline constexpr QRgb fallbackAppointmentColor = 0xFF1B5E20;
