/*
 * Records the default input device into a WAV file. start() settles on a format, opens the file
 * and only then lets QAudioSource push its samples into it; stop() halts the source, closes the
 * file and answers its path. Meanwhile the source's state changes are translated into
 * RecorderState. m_recording is set from a successful start until stop() and marks that a
 * recording is running.
 */
#include "consultations/dictation/QtAudioRecorder.h"

#include "frame/core/AppError.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSource>
#include <QFile>
#include <QIODevice>
#include <QMediaDevices>

namespace {

// The file end of QAudioSource's push mode: every block of samples goes
// straight into the WAV file.
class WavSink : public QIODevice
{
public:
    // The WAV file opens first; the device accepts samples only if that succeeded.
    bool begin(const QString &path, const WavFormat &format)
    {
        if (!m_writer.open(path, format))
            return false;
        return open(QIODevice::WriteOnly);
    }

    // Closing the device first ensures no block is appended once the writer finishes the file.
    bool end()
    {
        close();
        return m_writer.finish();
    }

    QString errorText() const { return m_writer.errorString(); }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        // Answers the full size or -1, never a partial write, so a failed append reaches the
        // source as an error.
        return m_writer.append(QByteArray(data, size)) ? size : -1;
    }

private:
    WavFileWriter m_writer;
};

// Floating point is tested before the bit count, since 32 bits can mean either kind. A depth not
// listed, such as 24, becomes 16-bit integers.
QAudioFormat::SampleFormat sampleFormatOf(const WavFormat &format)
{
    if (format.floatingPoint)
        return QAudioFormat::Float;
    switch (format.bitsPerSample) {
    case 8: return QAudioFormat::UInt8;
    case 32: return QAudioFormat::Int32;
    default: return QAudioFormat::Int16;
    }
}

// Fills in only the kind of sample; rate and channels are for the caller to set.
WavFormat samplesOf(QAudioFormat::SampleFormat format)
{
    WavFormat out;
    switch (format) {
    case QAudioFormat::UInt8: out.bitsPerSample = 8; break;
    case QAudioFormat::Int32: out.bitsPerSample = 32; break;
    case QAudioFormat::Float: out.bitsPerSample = 32; out.floatingPoint = true; break;
    default: out.bitsPerSample = 16; break;
    }
    return out;
}

QtAudioRecorder::DeviceRange rangeOf(const QAudioDevice &device)
{
    QtAudioRecorder::DeviceRange range;
    range.minimumSampleRate = device.minimumSampleRate();
    range.maximumSampleRate = device.maximumSampleRate();
    range.minimumChannels = device.minimumChannelCount();
    range.maximumChannels = device.maximumChannelCount();
    for (QAudioFormat::SampleFormat format : device.supportedSampleFormats())
        range.sampleFormats.append(samplesOf(format));
    const QAudioFormat preferred = device.preferredFormat();
    range.preferred = samplesOf(preferred.sampleFormat());
    range.preferred.sampleRate = preferred.sampleRate();
    range.preferred.channels = preferred.channelCount();
    return range;
}

} // namespace

struct QtAudioRecorder::Recording
{
    std::unique_ptr<QAudioSource> source;
    std::unique_ptr<WavSink> sink;
    QString path;
    // Set before every deliberate stop, so the state handler does not take it for a change to
    // report.
    bool stopping = false;
};

QtAudioRecorder::QtAudioRecorder() = default;

QtAudioRecorder::~QtAudioRecorder()
{
    // An unfinished recording is stopped and its file closed but not removed.
    if (m_recording) {
        m_recording->stopping = true;
        m_recording->source->stop();
        m_recording->sink->end();
    }
}

WavFormat QtAudioRecorder::nearestFormat(const RecordConfig &config, const DeviceRange &device)
{
    WavFormat format;
    format.sampleRate = config.sampleRate;
    format.channels = config.numChannels;
    // A maximum of zero counts as an unknown range and leaves the request alone. Otherwise 48000
    // asked of a device that goes from 8000 to 44100 becomes 44100.
    if (device.maximumSampleRate > 0)
        format.sampleRate = qBound(device.minimumSampleRate, format.sampleRate, device.maximumSampleRate);
    if (device.maximumChannels > 0)
        format.channels = qBound(device.minimumChannels, format.channels, device.maximumChannels);
    // A device that lists no sample formats is treated as taking 16-bit integers.
    bool hasInt16 = device.sampleFormats.isEmpty();
    for (const WavFormat &samples : device.sampleFormats)
        if (samples.bitsPerSample == 16 && !samples.floatingPoint)
            hasInt16 = true;
    if (!hasInt16) {
        format.bitsPerSample = device.preferred.bitsPerSample;
        format.floatingPoint = device.preferred.floatingPoint;
    }
    return format;
}

QCoro::Task<MicrophoneAccess> QtAudioRecorder::hasPermission()
{
    co_return QMediaDevices::audioInputs().isEmpty() ? MicrophoneAccess::noDevice : MicrophoneAccess::granted;
}

QCoro::Task<bool> QtAudioRecorder::isEncoderSupported(AudioEncoder encoder)
{
    // The samples are ours to write: WAV and raw PCM only.
    co_return encoder == AudioEncoder::wav || encoder == AudioEncoder::pcm16bits;
}

QCoro::Task<> QtAudioRecorder::start(RecordConfig config, QString path)
{
    // A second start leaves the running recording, and its path, as they are.
    if (m_recording)
        co_return;
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    if (device.isNull())
        throw AppError(QStringLiteral("Aucun microphone n'est disponible."));
    WavFormat wav = nearestFormat(config, rangeOf(device));
    QAudioFormat format;
    format.setSampleRate(wav.sampleRate);
    format.setChannelCount(wav.channels);
    format.setSampleFormat(sampleFormatOf(wav));
    // nearestFormat fits each value on its own, and the device may still refuse the combination.
    // Its preferred format is then taken whole, and `wav` is rebuilt from it because the file must
    // describe the samples that really arrive.
    if (!device.isFormatSupported(format)) {
        format = device.preferredFormat();
        wav = samplesOf(format.sampleFormat());
        wav.sampleRate = format.sampleRate();
        wav.channels = format.channelCount();
    }

    // Stays local until the source runs: if anything below throws, it is freed and m_recording
    // remains null.
    auto recording = std::make_unique<Recording>();
    recording->path = path;
    recording->sink = std::make_unique<WavSink>();
    if (!recording->sink->begin(path, wav))
        throw AppError(QStringLiteral("Impossible d'écrire l'enregistrement\u00a0: %1").arg(recording->sink->errorText()));
    recording->source = std::make_unique<QAudioSource>(device, format);
    QAudioSource *source = recording->source.get();
    // The address stays the same when ownership moves to m_recording, so the handler can go on
    // using it.
    Recording *raw = recording.get();
    connect(source, &QAudioSource::stateChanged, this, [this, source, raw](QAudio::State state) {
        if (raw->stopping)
            return;
        switch (state) {
        case QAudio::ActiveState:
        // Idle still counts as recording: the source is open and merely has no data at that
        // moment.
        case QAudio::IdleState: setState(RecorderState::recording); break;
        case QAudio::SuspendedState: setState(RecorderState::paused); break;
        case QAudio::StoppedState:
            // The system took the microphone away: what was said so far is
            // kept and the recording waits, paused, for its stop.
            if (source->error() != QAudio::NoError)
                setState(RecorderState::paused);
            break;
        }
    });
    source->start(recording->sink.get());
    if (source->error() != QAudio::NoError) {
        // The failed start is undone in order: handler silenced, source stopped, file closed, then
        // removed, so no empty recording stays behind.
        recording->stopping = true;
        source->stop();
        recording->sink->end();
        QFile::remove(path);
        throw AppError(QStringLiteral("Le microphone n'a pas pu démarrer."));
    }
    m_recording = std::move(recording);
    setState(RecorderState::recording);
}

QCoro::Task<std::optional<QString>> QtAudioRecorder::stop()
{
    if (!m_recording)
        co_return std::nullopt;
    // Taken out of the member first, so the recorder is already free for another start() when the
    // stopped state is announced.
    std::unique_ptr<Recording> recording = std::move(m_recording);
    recording->stopping = true;
    recording->source->stop();
    const bool written = recording->sink->end();
    setState(RecorderState::stopped);
    // A file that could not be completed is deleted, and the caller gets the same empty answer as
    // when nothing was being recorded.
    if (!written) {
        QFile::remove(recording->path);
        co_return std::nullopt;
    }
    co_return recording->path;
}

std::unique_ptr<AudioRecorder> QtAudioRecorders::create()
{
    return std::make_unique<QtAudioRecorder>();
}

// The caller owns the returned object; the registration puts it straight into a unique_ptr.
AudioRecorders *velmorAudioRecorders()
{
    return new QtAudioRecorders;
}
