/*
 * Turns enumeration values into text in two ways. The names used on the wire are cut from the
 * source text that VELMOR_ENUM stores, and the header's templates look them up by position; the
 * labels a user reads are written out by hand below. A new value therefore gets its name by
 * itself, but its label has to be added here.
 */
#include "frame/core/Enums.h"

namespace enums {

QStringList splitValueNames(const char *values)
{
    QStringList names;
    // The stored text keeps the blank after each comma: "male, female, other" splits into "male",
    // " female" and " other". Without the trim, fromName("female") would find nothing.
    for (const QString &part : QString::fromLatin1(values).split(QLatin1Char(',')))
        names.append(part.trimmed());
    return names;
}

} // namespace enums

QString bloodTypeLabel(BloodType type)
{
    // Same order as BloodType, which serves as the index: AB_POSITIVE is 4 and gives "AB+". An
    // index past the end gives an empty string.
    static const QStringList labels = {QStringLiteral("A+"),  QStringLiteral("A-"), QStringLiteral("B+"),
                                       QStringLiteral("B-"),  QStringLiteral("AB+"), QStringLiteral("AB-"),
                                       QStringLiteral("O+"),  QStringLiteral("O-"), QStringLiteral("Inconnu")};
    return labels.value(int(type));
}

QString severityLabel(SeverityType severity)
{
    switch (severity) {
    case SeverityType::mineur: return QStringLiteral("Mineur");
    case SeverityType::modere: return QStringLiteral("Modéré");
    case SeverityType::severe: return QStringLiteral("Sévère");
    case SeverityType::chronique: return QStringLiteral("Chronique");
    case SeverityType::aigue: return QStringLiteral("Aigu");
    case SeverityType::invalidant: return QStringLiteral("Invalidant");
    }
    // Reached only by a number cast to SeverityType that matches none of its values.
    return {};
}

QString trackingUnitLabel(TrackingDataType unit)
{
    // The glycated haemoglobin units keep their names: each says which
    // standard it follows, and no shorter symbol tells them apart.
    switch (unit) {
    case TrackingDataType::C: return QStringLiteral("°C");
    case TrackingDataType::mmolL: return QStringLiteral("mmol/L");
    case TrackingDataType::mgdL: return QStringLiteral("mg/dL");
    // French writes UI where the value's name has IU.
    case TrackingDataType::mIUml: return QStringLiteral("mUI/mL");
    case TrackingDataType::mEqL: return QStringLiteral("mEq/L");
    case TrackingDataType::mEq24h: return QStringLiteral("mEq/24 h");
    case TrackingDataType::mEqL24h: return QStringLiteral("mEq/L/24 h");
    case TrackingDataType::mEqKg24h: return QStringLiteral("mEq/kg/24 h");
    case TrackingDataType::mEqKg: return QStringLiteral("mEq/kg");
    case TrackingDataType::kgm2: return QStringLiteral("kg/m²");
    case TrackingDataType::m2: return QStringLiteral("m²");
    case TrackingDataType::m3: return QStringLiteral("m³");
    case TrackingDataType::m3h: return QStringLiteral("m³/h");
    case TrackingDataType::m3Kg: return QStringLiteral("m³/kg");
    case TrackingDataType::gL: return QStringLiteral("g/L");
    case TrackingDataType::gKg: return QStringLiteral("g/kg");
    case TrackingDataType::TeraL: return QStringLiteral("T/L");
    case TrackingDataType::gdL: return QStringLiteral("g/dL");
    case TrackingDataType::Percent: return QStringLiteral("%");
    case TrackingDataType::GigaL: return QStringLiteral("Giga/L");
    // Names differing only in case are different units: GL is "G/L", gL is "g/L".
    case TrackingDataType::GL: return QStringLiteral("G/L");
    case TrackingDataType::mgL: return QStringLiteral("mg/L");
    case TrackingDataType::UL: return QStringLiteral("U/L");
    case TrackingDataType::PercentHbA1c: return QStringLiteral("% HbA1c");
    case TrackingDataType::umolL: return QStringLiteral("µmol/L");
    case TrackingDataType::mUIL: return QStringLiteral("mUI/L");
    // Names that already read as symbols, such as cm, kg or mmHg, come through here, and so does a
    // unit added without a case of its own.
    default: return enums::name(unit);
    }
}
