#pragma once

#include "frame/net/Json.h"

#include <QString>

// A pathology found by the search: what an antecedent takes its name and
// ICD code from.
struct Pathology
{
    int id = 0;
    QString description;
    QString codeCIM;

    // The three keys are required.
    static Pathology fromJson(const Json &value);
    OrderedJson toJson() const;
    // As the suggestion list shows it: "description (codeCIM)".
    QString label() const { return description + QStringLiteral(" (") + codeCIM + QLatin1Char(')'); }
};

Q_DECLARE_METATYPE(Pathology)
