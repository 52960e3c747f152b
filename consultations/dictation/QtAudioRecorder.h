#pragma once

#include "consultations/dictation/AudioRecorder.h"

// The real microphone, built as a module of its own beside the App library:
// the sound libraries it needs (a dozen, with the sound server's client) are
// loaded the first time a dictation button is made, not at every start.
// Reached through velmorAudioRecorders(), resolved by name.

// The system's microphone through QAudioSource, written into the WAV file as
// it records. Qt 6.4 has no permission request: access is granted when an
// input device exists.
class QtAudioRecorder : public AudioRecorder
{
    Q_OBJECT

public:
    QtAudioRecorder();
    ~QtAudioRecorder() override;

    QCoro::Task<MicrophoneAccess> hasPermission() override;
    QCoro::Task<bool> isEncoderSupported(AudioEncoder encoder) override;
    QCoro::Task<> start(RecordConfig config, QString path) override;
    QCoro::Task<std::optional<QString>> stop() override;

    // What an input device can take.
    struct DeviceRange
    {
        int minimumSampleRate = 0;
        int maximumSampleRate = 0;
        int minimumChannels = 0;
        int maximumChannels = 0;
        QList<WavFormat> sampleFormats; // bits and integer/float; rate and channels unused
        WavFormat preferred;
    };

    // The format recorded for what was asked: the request where the device
    // takes it, else the nearest it takes (rate and channels within its range,
    // 16-bit integers if it has them, else its preferred samples).
    static WavFormat nearestFormat(const RecordConfig &config, const DeviceRange &device);

private:
    struct Recording;
    std::unique_ptr<Recording> m_recording;
};

class QtAudioRecorders : public AudioRecorders
{
public:
    std::unique_ptr<AudioRecorder> create() override;
};

// The module's entry point: the recorders of the system's microphone.
extern "C" AudioRecorders *velmorAudioRecorders();
