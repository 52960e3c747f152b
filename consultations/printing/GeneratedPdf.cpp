/*
 * Keeps a PDF as the Base64 text it arrived in and decodes it only when the bytes are asked for,
 * so damaged text shows up in bytes() and not while parsing.
 */
#include "consultations/printing/GeneratedPdf.h"

#include "frame/core/AppError.h"

#include <nlohmann/json.hpp>

GeneratedPdf GeneratedPdf::fromJson(const Json &json)
{
    return {json::requireString(json::requireObject(json, "data"), "pdf")};
}

OrderedJson GeneratedPdf::toJson() const
{
    OrderedJson json;
    json["pdf"] = pdf.toStdString();
    return json;
}

QByteArray GeneratedPdf::bytes() const
{
    // Line breaks some encoders put every 76 characters are not part of the data.
    QByteArray text = pdf.toLatin1();
    text.replace('\n', QByteArray()).replace('\r', QByteArray());
    auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    // Empty text decodes without an error to zero bytes, so it needs its own test.
    if (!decoded || text.isEmpty())
        throw AppError(QStringLiteral("Le document PDF reçu n'est pas lisible."));
    return *decoded;
}
