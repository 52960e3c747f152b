#pragma once

#include "frame/core/Enums.h"
#include "frame/net/Json.h"

#include <QByteArray>
#include <QString>

// A PDF file rendered by the back-end, as standard Base64 text.
struct GeneratedPdf
{
    QString pdf;

    // `pdf` must be a text.
    static GeneratedPdf fromJson(const Json &json);
    OrderedJson toJson() const;
    // The file's bytes; raises when the text is not strict Base64.
    QByteArray bytes() const;
};

struct GenerateDocumentPdfParams
{
    int id = 0;
    DocumentType documentType = DocumentType::basicPrescription;
};
