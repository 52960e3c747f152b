/*
 * Answers an uploaded WAV dictation with one of three fixed French texts, picked by how long the
 * recording lasts; the sound itself is not decoded. The raw body goes through parseForm, the
 * handler picks the part named "audio" and checks its file name and type, durationOf reads the
 * length from the header, and dictationFor turns seconds into text. A failure at any of these
 * steps ends in the same 400 refusal.
 */
#include "standin/StandinServer.h"

#include <QtEndian>

namespace standin {

namespace {

// One section of the form. Names and type stay empty when the section's headers don't give them;
// content holds the exact bytes, without the line break that precedes the next delimiter.
struct FormPart
{
    QByteArray name;
    QByteArray fileName;
    QByteArray contentType;
    QByteArray content;
};

// Finds key=value among the pieces of a header separated by semicolons, and returns an empty array
// when the key is absent. The key must open the piece, so looking for name in `form-data;
// filename="a.wav"; name="audio"` skips filename and gives audio. Keys are compared with their
// case.
QByteArray parameterOf(const QByteArray &header, const QByteArray &key)
{
    for (QByteArray piece : header.split(';')) {
        piece = piece.trimmed();
        if (piece.startsWith(key + '=')) {
            QByteArray value = piece.mid(key.size() + 1);
            // The length test keeps a value made of a single quote character from counting as a
            // quoted pair.
            if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
                value = value.mid(1, value.size() - 2);
            return value;
        }
    }
    return {};
}

// The parts of a multipart/form-data body; empty when it is not one.
QList<FormPart> parseForm(const QByteArray &contentType, const QByteArray &body)
{
    if (!contentType.trimmed().toLower().startsWith("multipart/form-data"))
        return {};
    // The boundary is taken from the original header, not from the lower-cased copy used for the
    // test above, because boundaries are case-sensitive.
    const QByteArray boundary = parameterOf(contentType, "boundary");
    if (boundary.isEmpty())
        return {};
    const QByteArray delimiter = "--" + boundary;
    QList<FormPart> parts;
    qsizetype at = body.indexOf(delimiter);
    while (at >= 0) {
        at += delimiter.size();
        // Two dashes right after a delimiter mark the end of the form. With boundary X, "--X"
        // opens a part and "--X--" closes the form.
        if (body.mid(at, 2) == "--")
            break;
        if (body.mid(at, 2) == "\r\n")
            at += 2;
        const qsizetype headersEnd = body.indexOf("\r\n\r\n", at);
        if (headersEnd < 0)
            break;
        FormPart part;
        // Splitting on the line feed leaves a carriage return at the end of each line, which
        // trimmed removes. Header names are lower-cased, so their case doesn't matter; lines
        // without a colon are skipped.
        for (const QByteArray &line : body.mid(at, headersEnd - at).split('\n')) {
            const QByteArray header = line.trimmed();
            const qsizetype colon = header.indexOf(':');
            if (colon < 0)
                continue;
            const QByteArray key = header.left(colon).trimmed().toLower();
            const QByteArray value = header.mid(colon + 1).trimmed();
            if (key == "content-disposition") {
                part.name = parameterOf(value, "name");
                part.fileName = parameterOf(value, "filename");
            } else if (key == "content-type") {
                part.contentType = value;
            }
        }
        // The line break before a delimiter belongs to the delimiter, so it is searched for
        // together with it and kept out of the content; otherwise the recording would gain two
        // bytes. A part with no delimiter after it is dropped, while the parts already read are
        // kept.
        const qsizetype next = body.indexOf("\r\n" + delimiter, headersEnd + 4);
        if (next < 0)
            break;
        // The 4 skips the blank line that ends the headers: with headersEnd at 100 and next at
        // 150, the content starts at 104 and is 46 bytes long.
        part.content = body.mid(headersEnd + 4, next - headersEnd - 4);
        parts.append(part);
        // Skips the line break so that the next turn starts on the delimiter itself, as the first
        // one does.
        at = next + 2;
    }
    return parts;
}

// Shared by the failures of the upload checks, so the caller can't tell a missing part from a
// wrong type or an unreadable header.
Response invalidAudio()
{
    return refused({QStringLiteral("Fichier audio invalide")}, 400);
}

// Seconds of sound in a WAV file, from its header; -1 when it is not one.
double durationOf(const QByteArray &wav)
{
    // The first 44 bytes are taken as the header, and the size test also makes the read at offset
    // 28 stay inside the data.
    if (wav.size() < 44 || !wav.startsWith("RIFF") || wav.mid(8, 4) != "WAVE")
        return -1;
    const quint32 byteRate = qFromLittleEndian<quint32>(wav.constData() + 28);
    if (byteRate == 0)
        return -1;
    // With a byte rate of 32000, a file of 64044 bytes lasts 64000 / 32000 = 2 seconds. A file of
    // just the header lasts 0 seconds, which still counts as valid.
    return double(wav.size() - 44) / byteRate;
}

// The limits are exclusive: 1.9 seconds gives the short text, exactly 2 the middle one, and
// exactly 30 the long one.
QString dictationFor(double seconds)
{
    if (seconds < 2)
        return QStringLiteral("Patiente de 54 ans vue pour contrôle tensionnel, TA 14/9 aux deux bras, "
                              "pas de céphalées ni de douleur thoracique.");
    if (seconds < 30)
        return QStringLiteral("Patiente de 54 ans vue pour contrôle tensionnel, TA 14/9 aux deux bras. "
                              "Traitement par amlodipine 5 mg bien toléré, observance correcte. "
                              "Auscultation cardio-pulmonaire normale, pas d'œdème des membres inférieurs.");
    return QStringLiteral("Patiente de 54 ans vue pour contrôle tensionnel, TA 14/9 aux deux bras. "
                          "Traitement par amlodipine 5 mg bien toléré, observance correcte. "
                          "Auscultation cardio-pulmonaire normale, pas d'œdème des membres inférieurs. "
                          "Bilan biologique récent : créatininémie normale, kaliémie à 4,1 mmol/L. "
                          "Conclusion : hypertension insuffisamment contrôlée, majoration de l'amlodipine à 10 mg, "
                          "contrôle dans un mois avec automesure tensionnelle.");
}

} // namespace

// Transcription of a dictation: one multipart field "audio" holding a WAV file.
void registerTranscriptionRoutes(StandinServer &server)
{
    server.route("POST", QStringLiteral("/api/v1/AudioTranscriptions/transcribe"), Access::SignedIn, [](Request &request) {
        const QList<FormPart> parts = parseForm(request.contentType, request.rawBody);
        const FormPart *audio = nullptr;
        // The loop doesn't stop at a match, so the last part named "audio" wins. The pointer
        // refers into parts, which must stay alive and unchanged while it is used.
        for (const FormPart &part : parts)
            if (part.name == "audio")
                audio = &part;
        // The file name must match exactly, case included, while the type is compared without
        // regard to case. A type with parameters after "audio/wav" is refused.
        if (!audio || audio->fileName != "dictation.wav" || audio->contentType.trimmed().toLower() != "audio/wav")
            return invalidAudio();
        const double seconds = durationOf(audio->content);
        if (seconds < 0)
            return invalidAudio();
        return ok(dictationFor(seconds).toStdString());
    }, {QStringLiteral("Administrateur"), QStringLiteral("Docteur"), QStringLiteral("Remplaçant")});
}

} // namespace standin
