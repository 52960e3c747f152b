#pragma once

#include "frame/net/Json.h"

#include <QList>
#include <QString>

#include <optional>

struct DentalCareTooth
{
    int id = 0;
    int toothNumber = 0; // FDI, two digits
};

// A dental care entry of a consultation: an act on some teeth.
struct DentalCare
{
    int id = 0;
    QString title;
    std::optional<QString> note;
    QString createdAt; // ISO-8601 local date and time with "T"
    int userId = 0;
    int consultationId = 0;
    int actDefinitionId = 0;
    QString actDefinitionLabel; // as the back-end sends it; never written
    QList<DentalCareTooth> teeth;

    static DentalCare blank();
    static DentalCare fromJson(const Json &json);
    OrderedJson toJson() const;
};
