#pragma once

#include "consultations/dictation/WavWriter.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// The encodings a recorder may offer, in the order the diagnostics list them.
enum class AudioEncoder { aacLc, aacEld, aacHe, amrNb, amrWb, opus, flac, wav, pcm16bits };

QString audioEncoderName(AudioEncoder encoder);
const QList<AudioEncoder> &allAudioEncoders();

// What the dictation asks of a recording.
struct RecordConfig
{
    AudioEncoder encoder = AudioEncoder::wav;
    int bitRate = 128000;
    int sampleRate = 44100;
    int numChannels = 2;
    bool autoGain = false;
    bool echoCancel = false;
    bool noiseSuppress = false;
};

enum class RecorderState { stopped, recording, paused };

// Whether the microphone may be used.
enum class MicrophoneAccess { granted, denied, noDevice };

// The microphone behind a seam: the real one records with QAudioSource, the
// scripted one answers as a test tells it to and writes a short real WAV.
// State changes arrive through stateChanged, after the call that caused them.
class AudioRecorder : public QObject
{
    Q_OBJECT

public:
    ~AudioRecorder() override;

    virtual QCoro::Task<MicrophoneAccess> hasPermission() = 0;
    virtual QCoro::Task<bool> isEncoderSupported(AudioEncoder encoder) = 0;
    // Raises AppError with a readable text when the recording cannot start.
    virtual QCoro::Task<> start(RecordConfig config, QString path) = 0;
    // The path of the finished recording, or none when nothing was recorded.
    virtual QCoro::Task<std::optional<QString>> stop() = 0;

    RecorderState state() const { return m_state; }

Q_SIGNALS:
    void stateChanged(RecorderState state);

protected:
    void setState(RecorderState state);

private:
    RecorderState m_state = RecorderState::stopped;
};

// Makes the recorder of each dictation button; the one service of the seam.
class AudioRecorders
{
public:
    virtual ~AudioRecorders();
    virtual std::unique_ptr<AudioRecorder> create() = 0;
};

// The scripted microphone of tests and screenshots.
class ScriptedAudioRecorder : public AudioRecorder
{
    Q_OBJECT

public:
    MicrophoneAccess access = MicrophoneAccess::granted;
    QList<AudioEncoder> encoders = {AudioEncoder::aacLc, AudioEncoder::opus, AudioEncoder::wav, AudioEncoder::pcm16bits};
    QString startError;           // a start that fails with this text
    bool stopYieldsNothing = false; // a stop that gives no file
    int recordedMs = 250;         // the length of the WAV written at stop

    QCoro::Task<MicrophoneAccess> hasPermission() override;
    QCoro::Task<bool> isEncoderSupported(AudioEncoder encoder) override;
    QCoro::Task<> start(RecordConfig config, QString path) override;
    QCoro::Task<std::optional<QString>> stop() override;

    // The system takes the microphone away, then gives it back.
    void interrupt();
    void resume();

    QList<RecordConfig> starts;
    QString path() const { return m_path; }

private:
    QString m_path;
    RecordConfig m_config;
};

// Hands out scripted recorders and keeps sight of them.
class ScriptedAudioRecorders : public AudioRecorders
{
public:
    std::unique_ptr<AudioRecorder> create() override;

    // Applied to each recorder as it is made.
    std::function<void(ScriptedAudioRecorder &)> prepare;
    QList<QPointer<ScriptedAudioRecorder>> made;
};
