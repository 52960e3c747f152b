#pragma once

#include "frame/net/Json.h"

#include <QDateTime>
#include <QString>

// A letter written during a consultation (to a colleague, an attestation…).
struct MedicalLetter
{
    int id = 0;
    QDateTime createdDate = QDateTime::currentDateTime();
    int updatedBy = 0;
    QDateTime updatedDate = createdDate;
    int createdBy = 0;
    QString title;
    int consultationId = 0;
    QString letter;

    MedicalLetter() = default;
    explicit MedicalLetter(const QString &newTitle) : title(newTitle) {}

    // Authors and dates are not read back: 0 and the time of the reading.
    static MedicalLetter fromJson(const Json &json);
    OrderedJson toJson() const;
};
