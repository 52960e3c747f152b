/*
 * Carries one medication line to and from JSON. fromJson requires an object with all three fields,
 * and toJson writes the same three keys.
 */
#pragma once

#include "frame/net/Json.h"

#include <QList>
#include <QString>

// A medication line the patient is taking.
struct CurrentTreatment
{
    int id = 0;
    QString medicationName;
    QString posology;

    static CurrentTreatment fromJson(const Json &value)
    {
        const Json &object = json::requireObject(value, "traitement");
        // The values fill the members in the order of their declaration; swapping the two string
        // members would silently swap name and posology.
        return {json::requireInt(object, "id"), json::requireString(object, "medicationName"),
                json::requireString(object, "posology")};
    }

    OrderedJson toJson() const
    {
        OrderedJson out = OrderedJson::object();
        out["id"] = id;
        out["medicationName"] = medicationName;
        out["posology"] = posology;
        return out;
    }
};

using CurrentTreatments = QList<CurrentTreatment>;
