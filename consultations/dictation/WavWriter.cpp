/*
 * Builds a 44-byte WAV header and writes a recording to disk as its samples arrive. open writes a
 * header for zero bytes of samples, append adds samples and counts them, and finish goes back to
 * the start and overwrites the header with the counted size. Both headers have the same length, so
 * the samples stay where they are.
 */
#include "consultations/dictation/WavWriter.h"

#include <QtEndian>

namespace {

void putU32(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

void putU16(QByteArray &out, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

} // namespace

QByteArray wavHeader(const WavFormat &format, quint32 dataBytes)
{
    QByteArray out;
    out.reserve(44);
    out += "RIFF";
    // The RIFF size leaves out the 8 bytes of "RIFF" and of the size itself: 44 - 8 = 36, so 1000
    // bytes of samples give 1036.
    putU32(out, 36 + dataBytes);
    out += "WAVE";
    out += "fmt "; // Kept as written: a chunk name of the WAV format, never shown
    putU32(out, 16);
    putU16(out, format.floatingPoint ? 3 : 1);
    putU16(out, quint16(format.channels));
    putU32(out, quint32(format.sampleRate));
    putU32(out, quint32(format.byteRate()));
    putU16(out, quint16(format.bytesPerFrame()));
    putU16(out, quint16(format.bitsPerSample));
    out += "data";
    putU32(out, dataBytes);
    return out;
}

// A writer destroyed while open finishes its file, but the result is dropped: call finish to learn
// of a failure.
WavFileWriter::~WavFileWriter()
{
    if (m_file.isOpen())
        finish();
}

bool WavFileWriter::open(const QString &path, const WavFormat &format)
{
    m_format = format;
    m_dataBytes = 0;
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return m_file.write(wavHeader(format, 0)) == 44 && m_file.flush();
}

bool WavFileWriter::append(const QByteArray &samples)
{
    if (!m_file.isOpen())
        return false;
    if (m_file.write(samples) != samples.size())
        return false;
    m_dataBytes += quint32(samples.size());
    return true;
}

bool WavFileWriter::finish()
{
    if (!m_file.isOpen())
        return false;
    bool ok = m_file.seek(0) && m_file.write(wavHeader(m_format, m_dataBytes)) == 44;
    // flush stands first so that it runs even when the header could not be rewritten.
    ok = m_file.flush() && ok;
    m_file.close();
    return ok;
}
