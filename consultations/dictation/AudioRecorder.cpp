/*
 * Holds the state handling shared by recorders and a scripted recorder that works without a
 * microphone. A scripted recording goes from start(), which creates the file and remembers the
 * format and path, to stop(), which rewrites that file with a generated tone. State changes pass
 * through setState(), so listeners hear of real transitions only. The scripted answers are public
 * fields that must be set before the call they influence.
 */
#include "consultations/dictation/AudioRecorder.h"

#include "frame/core/AppError.h"

#include <QFile>
#include <QIODevice>
#include <QtEndian>

#include <cmath>
#include <numbers>

QString audioEncoderName(AudioEncoder encoder)
{
    switch (encoder) {
    case AudioEncoder::aacLc: return QStringLiteral("aacLc");
    case AudioEncoder::aacEld: return QStringLiteral("aacEld");
    case AudioEncoder::aacHe: return QStringLiteral("aacHe");
    case AudioEncoder::amrNb: return QStringLiteral("amrNb");
    case AudioEncoder::amrWb: return QStringLiteral("amrWb");
    case AudioEncoder::opus: return QStringLiteral("opus");
    case AudioEncoder::flac: return QStringLiteral("flac");
    case AudioEncoder::wav: return QStringLiteral("wav");
    case AudioEncoder::pcm16bits: return QStringLiteral("pcm16bits");
    }
    return {};
}

const QList<AudioEncoder> &allAudioEncoders()
{
    // Written out by hand: an encoder added to the enum must be added here too, or loops over this
    // list will miss it.
    static const QList<AudioEncoder> encoders = {AudioEncoder::aacLc, AudioEncoder::aacEld, AudioEncoder::aacHe,
                                                 AudioEncoder::amrNb, AudioEncoder::amrWb, AudioEncoder::opus,
                                                 AudioEncoder::flac,  AudioEncoder::wav,   AudioEncoder::pcm16bits};
    return encoders;
}

AudioRecorder::~AudioRecorder() = default;

void AudioRecorder::setState(RecorderState state)
{
    if (state == m_state)
        return;
    // Stored before the signal goes out, so a slot that reads state() already sees the new value.
    m_state = state;
    Q_EMIT stateChanged(state);
}

AudioRecorders::~AudioRecorders() = default;

// ---------------------------------------------------------------------------

QCoro::Task<MicrophoneAccess> ScriptedAudioRecorder::hasPermission()
{
    co_return access;
}

QCoro::Task<bool> ScriptedAudioRecorder::isEncoderSupported(AudioEncoder encoder)
{
    co_return encoders.contains(encoder);
}

QCoro::Task<> ScriptedAudioRecorder::start(RecordConfig config, QString path)
{
    // Noted before the scripted failure, so refused starts are listed as well. A refused start
    // creates no file and leaves the state as it was.
    starts.append(config);
    if (!startError.isEmpty())
        throw AppError(startError);
    m_config = config;
    m_path = path;
    // As the real recorder does: the file exists from the start.
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(wavHeader(WavFormat{config.sampleRate, config.numChannels, 16, false}, 0));
    file.close();
    setState(RecorderState::recording);
    co_return;
}

QCoro::Task<std::optional<QString>> ScriptedAudioRecorder::stop()
{
    if (state() == RecorderState::stopped)
        co_return std::nullopt;
    // The state changes before the outcome is decided, so listeners hear of the stop even when no
    // path comes back.
    setState(RecorderState::stopped);
    if (stopYieldsNothing)
        co_return std::nullopt;
    // A short real recording: a quiet 440 Hz tone in the asked format.
    WavFormat format;
    format.sampleRate = m_config.sampleRate;
    format.channels = m_config.numChannels;
    WavFileWriter writer;
    if (!writer.open(m_path, format))
        co_return std::nullopt;
    // The 64-bit product matters: at 44100 Hz an int would overflow beyond about 48 seconds. With
    // the default 250 ms, 44100 * 250 / 1000 gives 11025 frames.
    const int frames = int(qint64(format.sampleRate) * recordedMs / 1000);
    QByteArray samples;
    samples.reserve(frames * format.bytesPerFrame());
    for (int i = 0; i < frames; ++i) {
        // The amplitude stays far below the 16-bit limit of 32767. At 44100 Hz, i = 25 is about a
        // quarter of a period and gives 2999.
        const auto value = qint16(3000 * std::sin(2 * std::numbers::pi * 440 * i / format.sampleRate));
        char bytes[2];
        qToLittleEndian(value, bytes);
        // Each channel gets the same sample, interleaved frame by frame as WAV expects.
        for (int c = 0; c < format.channels; ++c)
            samples.append(bytes, 2);
    }
    writer.append(samples);
    writer.finish();
    co_return m_path;
}

void ScriptedAudioRecorder::interrupt()
{
    // Only a running recording can be paused, and resume() acts only on a paused one, so neither
    // can revive a stopped recorder.
    if (state() == RecorderState::recording)
        setState(RecorderState::paused);
}

void ScriptedAudioRecorder::resume()
{
    if (state() == RecorderState::paused)
        setState(RecorderState::recording);
}

std::unique_ptr<AudioRecorder> ScriptedAudioRecorders::create()
{
    auto recorder = std::make_unique<ScriptedAudioRecorder>();
    if (prepare)
        prepare(*recorder);
    // The caller owns the recorder; the QPointer kept here turns null once it is destroyed.
    made.append(recorder.get());
    return recorder;
}
