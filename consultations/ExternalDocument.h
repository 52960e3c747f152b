#pragma once

#include "frame/net/Json.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

// A file imported into a consultation: a scan, a lab report, a picture.
struct ExternalDocument
{
    int id = 0;
    QString title;       // the file name, extension included
    QString contentType; // one of externalDocumentCategories(), not a MIME type
    int patientId = 0;
    std::optional<int> consultationId;
    QDate date;
    QByteArray content;
    // A document read back with its consultation comes without its bytes;
    // they must be fetched before the consultation is sent again.
    bool contentLoaded = true;
    QString note;
    std::optional<int> createdBy;
    std::optional<QDate> createdDate;
    std::optional<int> updatedBy;
    std::optional<QDate> updatedDate;

    static ExternalDocument blank();
    // The date is read as "dd/MM/yyyy" although it is written "yyyy-MM-dd".
    static ExternalDocument fromJson(const Json &json);
    OrderedJson toJson() const;

    // The part of the title after its last full stop, in lower case.
    QString extension() const;
};

const QStringList &externalDocumentCategories();
QString mimeTypeOfDocument(const ExternalDocument &document);
