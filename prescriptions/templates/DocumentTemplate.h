#pragma once

#include "frame/core/Enums.h"
#include "frame/net/Json.h"

#include <QString>

// One template as the administration lists it. It is only read: the writes go
// through PrescriptionTemplate and the kind's resource.
struct DocumentTemplate
{
    qint64 id = 0;
    QString title;        // "Nom du modèle"
    QString model;        // "Catégorie du modèle"
    QString prescription; // the content, an HTML fragment
    DocumentType documentType = DocumentType::biologicalPrescription;

    // Every key required; `documentType` is a position 0 to 8.
    static DocumentTemplate fromJson(const Json &json);

    bool operator==(const DocumentTemplate &) const = default;
};
