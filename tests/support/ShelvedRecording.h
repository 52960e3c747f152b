#pragma once

#include "consultations/dictation/KeptDictations.h"
#include "consultations/dictation/WavWriter.h"

#include <QByteArray>
#include <QDir>
#include <QString>

namespace testing {

// A short real recording (a tenth of a second of silence) kept on this
// computer, on the shelf of a practitioner and patient, as a dictation left
// unsent: its path, or nothing if it could not be written.
inline QString shelvedRecording(int userId, int patientId, qint64 recordedAtMs)
{
    const QString folder = dictationShelf::folder(userId, patientId, QStringLiteral("examinationEditor"));
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(QStringLiteral("audio_%1.wav").arg(recordedAtMs));
    WavFormat format;
    WavFileWriter writer;
    if (!writer.open(path, format) || !writer.append(QByteArray(4410 * format.bytesPerFrame(), '\0'))
        || !writer.finish())
        return {};
    return path;
}

} // namespace testing
