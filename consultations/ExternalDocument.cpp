/*
 * Builds imported documents, moves them to and from the back-end's JSON, and derives their
 * extension and MIME type from the title. Reading is strict about the metadata, where a required
 * field that is missing or a date that does not parse throws, and lenient about the bytes, whose
 * absence only leaves contentLoaded false. Writing sends whatever content holds at that moment, so
 * the two directions do not mirror each other.
 */
#include "consultations/ExternalDocument.h"

#include "frame/text/Formats.h"

#include <nlohmann/json.hpp>

ExternalDocument ExternalDocument::blank()
{
    ExternalDocument d;
    // The order of the category list matters: its first entry, "Ordonnance", is the type a new
    // document starts with.
    d.contentType = externalDocumentCategories().first();
    d.date = QDate::currentDate();
    return d;
}

ExternalDocument ExternalDocument::fromJson(const Json &json)
{
    const Json &object = json::requireObject(json, "document externe");
    ExternalDocument d;
    d.id = json::requireInt(object, "id");
    d.title = json::requireString(object, "title");
    d.contentType = json::requireString(object, "contentType");
    d.patientId = json::requireInt(object, "patientId");
    d.consultationId = json::optionalInt(object, "consultationId");
    const QString dateText = json::requireString(object, "date");
    // A text that does not match gives an invalid QDate, not an exception, hence the check below:
    // "05/03/2024" is read, "2024-03-05" is refused.
    d.date = QDate::fromString(dateText, QStringLiteral("dd/MM/yyyy"));
    if (!d.date.isValid())
        throw JsonError(QStringLiteral("Réponse du serveur invalide\u00a0: «\u00a0date\u00a0» n'est pas une date."));
    d.note = json::requireString(object, "note");
    d.contentLoaded = false;
    // Absent, null or not a string, the content is no error: the document is returned without its
    // bytes.
    auto content = object.find("content");
    if (content != object.end() && content->is_string()) {
        const QByteArray text = QByteArray::fromStdString(content->get<std::string>());
        // One illegal character fails the whole decoding and leaves the document unloaded, rather
        // than keeping half a file. An empty string decodes well and counts as loaded.
        auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
        if (decoded) {
            d.content = *decoded;
            d.contentLoaded = true;
        }
    }
    return d;
}

OrderedJson ExternalDocument::toJson() const
{
    OrderedJson out = OrderedJson::object();
    out["id"] = id;
    out["title"] = title;
    out["contentType"] = contentType;
    out["patientId"] = patientId;
    out["consultationId"] = json::orNull(consultationId);
    out["date"] = formatIsoDate(date);
    out["content"] = QString::fromLatin1(content.toBase64());
    out["createdBy"] = json::orNull(createdBy);
    // The back-end has always received the text form of an unset date here.
    out["createdDate"] = createdDate ? formatIsoDate(*createdDate) : QStringLiteral("null");
    out["updatedBy"] = json::orNull(updatedBy);
    out["updatedDate"] = updatedDate ? formatIsoDate(*updatedDate) : QStringLiteral("null");
    out["note"] = note;
    return out;
}

QString ExternalDocument::extension() const
{
    // "scan.final.PDF" gives "pdf". A title without a full stop is taken whole, so "PDF" gives
    // "pdf" too, and one that ends with a full stop gives an empty extension.
    const qsizetype dot = title.lastIndexOf(QLatin1Char('.'));
    return (dot < 0 ? title : title.mid(dot + 1)).toLower();
}

const QStringList &externalDocumentCategories()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QStringList categories = {
        QStringLiteral("Ordonnance"),    QStringLiteral("Analyses biologiques"), QStringLiteral("Bilan"),
        QStringLiteral("Échographie"),   QStringLiteral("Compte rendu"),         QStringLiteral("Courrier"),
        QStringLiteral("Certificat"),    QStringLiteral("Imagerie radiologique"), QStringLiteral("Scanner"),
        QStringLiteral("Rapport"),       QStringLiteral("Autre"),
    };
    return categories;
}

QString mimeTypeOfDocument(const ExternalDocument &document)
{
    // Already in lower case, so the comparisons below need only one spelling.
    const QString ext = document.extension();
    if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg"))
        return QStringLiteral("image/jpeg");
    if (ext == QLatin1String("png"))
        return QStringLiteral("image/png");
    if (ext == QLatin1String("gif"))
        return QStringLiteral("image/gif");
    if (ext == QLatin1String("bmp"))
        return QStringLiteral("image/bmp");
    if (ext == QLatin1String("svg"))
        return QStringLiteral("image/svg+xml");
    if (ext == QLatin1String("webp"))
        return QStringLiteral("image/webp");
    if (ext == QLatin1String("pdf"))
        return QStringLiteral("application/pdf");
    return QStringLiteral("application/octet-stream");
}
