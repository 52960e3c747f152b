#pragma once

#include "frame/core/Enums.h"
#include "frame/net/Json.h"

#include <nlohmann/json.hpp>

#include <QString>

#include <optional>

// The data of the one-patient details reply, which the record copies into
// its `Patient`.
struct PatientDetails
{
    int id = 0;
    QString firstName;
    QString lastName;
    QString maidenName;
    QString address;
    QString birthday; // as sent, "dd/MM/yyyy"
    Gender gender = Gender::male;
    QString unknownGenderText;
    std::optional<QString> phone;
    std::optional<QString> email;
    std::optional<QString> occupation;
    int bornCountryId = 0;
    std::optional<QString> bornCountryName;
    std::optional<QString> bornCountryCode;
    bool isSmoker = false;
    bool isAlcoholic = false;
    std::optional<QString> alcoholConsumption;
    std::optional<QString> tobaccoConsumption;
    std::optional<QString> physicalActivity;
    std::optional<QString> occupationRisk;
    std::optional<QString> lifeStyle;
    std::optional<QString> note;
    BloodType bloodType = BloodType::UNKNOWN;
    QString identityNumber;
    bool isPregnant = false;
    // The current pregnancy as sent; read by the pregnancy follow-up.
    std::optional<Json> pregnancy;
    bool hasDebt = false;

    static PatientDetails fromJson(const Json &value);
};
