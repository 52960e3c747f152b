#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// What a recording holds: the header states it, whatever was asked for.
struct WavFormat
{
    int sampleRate = 44100;
    int channels = 2;
    int bitsPerSample = 16;
    bool floatingPoint = false; // IEEE float samples (format code 3) instead of integer PCM (1)

    int bytesPerFrame() const { return channels * (bitsPerSample / 8); }
    int byteRate() const { return sampleRate * bytesPerFrame(); }
};

// The 44-byte RIFF/WAVE header of `dataBytes` bytes of samples.
QByteArray wavHeader(const WavFormat &format, quint32 dataBytes);

// A WAV file written while it records: a header with zero sizes at once, the
// samples as they come, the sizes at the end. A recording cut short by a
// crash still opens as a WAV file, only without its length.
class WavFileWriter
{
public:
    WavFileWriter() = default;
    ~WavFileWriter();

    bool open(const QString &path, const WavFormat &format);
    bool append(const QByteArray &samples);
    // Writes the sizes and closes the file; the path stays valid.
    bool finish();

    bool isOpen() const { return m_file.isOpen(); }
    QString path() const { return m_file.fileName(); }
    quint32 dataBytes() const { return m_dataBytes; }
    QString errorString() const { return m_file.errorString(); }

private:
    QFile m_file;
    WavFormat m_format;
    quint32 m_dataBytes = 0;
};
