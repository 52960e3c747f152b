#pragma once

#include "frame/core/AppError.h"

#include <QString>
#include <QStringList>

#include <optional>

// The application's enumerations. Most travel to the back-end as their index,
// so the order of values is part of the wire format; `Gender` travels as the
// value's name.
template<typename E>
struct EnumInfo;

#define VELMOR_ENUM(Name, ...)                                                                                \
    enum class Name { __VA_ARGS__ };                                                                          \
    template<>                                                                                                \
    struct EnumInfo<Name>                                                                                     \
    {                                                                                                         \
        static constexpr const char *name = #Name;                                                            \
        static constexpr const char *values = #__VA_ARGS__;                                                   \
    };

VELMOR_ENUM(DocumentType, medicalPrescription, paramedicalPrescription, medicalCertificate, medicalLetter,
            biologicalPrescription, externalDocument, imagingPrescription, basicPrescription, toothPrescription)
VELMOR_ENUM(HealthCareType, CNOPS, CNSS)
VELMOR_ENUM(InvoiceContext, maladie, accident, maternite, hospitalisation)
VELMOR_ENUM(PaymentStatus, Pending, Paid, PartiallyPaid, Refunded, Cancelled, Overpaid, NotPaid)
VELMOR_ENUM(ValidPaymentMethod, Cash, CreditCard, BankTransfer)
VELMOR_ENUM(SeverityType, mineur, modere, severe, chronique, aigue, invalidant)
VELMOR_ENUM(BloodType, A_POSITIVE, A_NEGATIVE, B_POSITIVE, B_NEGATIVE, AB_POSITIVE, AB_NEGATIVE, O_POSITIVE,
            O_NEGATIVE, UNKNOWN)
VELMOR_ENUM(Gender, male, female, other)
VELMOR_ENUM(OutcomeTypeEnum, FullTermDelivery, PretermDelivery, Miscarriage, EctopicPregnancy, Stillbirth,
            NeonatalDeath, IntrauterineDeath, Ivg)
VELMOR_ENUM(TrackingDataType, cm, kg, mmHg, bpm, C, mmolL, mgdL, mIUml, mEqL, mEq24h, mEqL24h, mEqKg24h, mEqKg,
            dHb, dHbA1c, dHbA1cIFCC, dHbA1cJDS, dHbA1cNGSP, dHbA1cSI, dHbA2, kgm2, m2, m3, m3h, m3Kg, gL, gKg,
            TeraL, gdL, Percent, fL, pg, GigaL, GL, mgL, UL, PercentHbA1c, umolL, mUIL)
// The back-end numbers appointment states pending 0, confirmed 1.
VELMOR_ENUM(StatusAppointment, pending, confirmed)
VELMOR_ENUM(NotificationVelmorType, success, error, warning, info)
VELMOR_ENUM(MenuSectionEnum, administrative, consultationInProgress, history, vaccinationRecord,
            manageMedicalHistory, facturation)
VELMOR_ENUM(QuestionType, shortText, longText, multipleChoice, dropdown)
VELMOR_ENUM(ModelTrackingData, biological, biomechanical)
VELMOR_ENUM(SearchType, description)

namespace enums {

QStringList splitValueNames(const char *values);

template<typename E>
const QStringList &valueNames()
{
    static const QStringList names = splitValueNames(EnumInfo<E>::values);
    return names;
}

template<typename E>
int count()
{
    return int(valueNames<E>().size());
}

template<typename E>
int index(E value)
{
    return int(value);
}

template<typename E>
QString name(E value)
{
    return valueNames<E>().value(int(value));
}

// The text form: "Gender.male".
template<typename E>
QString text(E value)
{
    return QString::fromLatin1(EnumInfo<E>::name) + QLatin1Char('.') + name(value);
}

template<typename E>
std::optional<E> fromIndex(qint64 index)
{
    if (index < 0 || index >= count<E>())
        return std::nullopt;
    return E(index);
}

// A value read from the back-end: an index out of range is an error.
template<typename E>
E requireIndex(qint64 index)
{
    if (auto value = fromIndex<E>(index))
        return *value;
    throw AppError(QStringLiteral("Valeur inconnue pour %1\u00a0: %2").arg(QString::fromLatin1(EnumInfo<E>::name)).arg(index));
}

template<typename E>
std::optional<E> fromName(const QString &name)
{
    const qsizetype i = valueNames<E>().indexOf(name);
    if (i < 0)
        return std::nullopt;
    return E(i);
}

} // namespace enums

// "A+", "A-", …, "Inconnu".
QString bloodTypeLabel(BloodType type);

// What a user reads for a severity or a unit: "Modéré", "kg/m²", "g/L". The
// value's name is what travels and is never shown.
QString severityLabel(SeverityType severity);
QString trackingUnitLabel(TrackingDataType unit);
