#pragma once

#include "frame/net/Json.h"

#include <QMetaType>
#include <QString>

// One act of the back-end's catalogue of dental acts.
struct DentalActDefinition
{
    int id = 0;
    QString label;
    int categoryId = 0;
    QString categoryName;
    int familyId = 0;
    QString familyName;

    // The six keys are required.
    static DentalActDefinition fromJson(const Json &json);
    OrderedJson toJson() const;
};

Q_DECLARE_METATYPE(DentalActDefinition)
