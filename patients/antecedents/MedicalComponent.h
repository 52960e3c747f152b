#pragma once

#include "frame/core/Enums.h"
#include "frame/net/Json.h"

#include <QDate>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

// One antecedent of a patient: a pathology or condition with its ICD code.
struct MedicalComponent
{
    int id = 0;
    int patientId = 0;
    int medicalComponentCategoryId = 0;
    std::optional<int> pathologyId;
    QString description;
    QString codeCIM;
    std::optional<QDate> startDate;
    std::optional<QDate> endDate;
    SeverityType severity = SeverityType::modere;
    QString note;

    static MedicalComponent fromJson(const Json &value);
    OrderedJson toJson() const;

    bool operator==(const MedicalComponent &) const = default;
};

// The antecedents of one category, in reply order. The record owns these
// objects; the antecedent screens change them in place.
struct MedicalComponentCategory
{
    int id = 0;
    QString name;
    QList<std::shared_ptr<MedicalComponent>> components;

    static MedicalComponentCategory fromJson(const Json &value);
};

using MedicalComponentCategories = QList<std::shared_ptr<MedicalComponentCategory>>;
