#pragma once

#include "consultations/dictation/AudioRecorder.h"

#include <QColor>
#include <QList>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class BusyIndicator;
class DictationRemoteDataSource;
class QLabel;
class QStackedLayout;
class QToolButton;
class QVariantAnimation;

struct DictationButtonParams
{
    std::function<void(const QString &text)> onText;
    std::function<void(const QString &path)> onRecorded;
};

// The microphone beside an editor's label: records into a WAV file, has it
// transcribed and hands the text back, dictations in the order they were
// recorded. A failed transcription is said and its recording kept for
// "Renvoyer la dictée", through new recordings, until it is sent or the
// doctor discards it; one whose text is in leaves nothing on disk. A
// recording whose text reached no editor (the button went first) stays in the
// data folder.
class DictationButton : public QWidget
{
    Q_OBJECT

public:
    explicit DictationButton(DictationButtonParams params, QWidget *parent = nullptr);
    ~DictationButton() override;

    QToolButton *recordButton() const { return m_button; }
    QLabel *clockLabel() const { return m_clockLabel; }
    QToolButton *resendButton() const { return m_resend; }
    QToolButton *discardButton() const { return m_discard; }
    BusyIndicator *transcribingIndicator() const { return m_transcribingIndicator; }
    AudioRecorder *recorder() const { return m_recorder.get(); }

    RecorderState recorderState() const { return m_state; }
    int seconds() const { return m_seconds; }
    bool isStarting() const { return m_starting; }
    bool isTranscribing() const { return m_transcribing > 0; }
    // Recordings kept after a failed upload, oldest first.
    QStringList keptRecordings() const { return m_kept; }

    // «02 : 05»: minutes and seconds on at least two digits.
    static QString formatElapsed(int seconds);
    // "audio_" + milliseconds since the epoch + ".wav" in the application's data folder.
    static QString newRecordingPath();
    static RecordConfig recordConfig();

private:
    struct Pending
    {
        int sequence = 0;
        bool done = false;
        std::optional<QString> text;
    };

    QCoro::Task<> press();
    QCoro::Task<> start();
    QCoro::Task<> stop();
    QCoro::Task<> resend();
    QCoro::Task<> discard();
    QCoro::Task<> upload(int sequence, QString path);
    void recorderStateChanged(RecorderState state);
    void deliverInOrder();
    void refresh();
    void startClock();

    DictationButtonParams m_params;
    std::unique_ptr<AudioRecorder> m_recorder;
    std::shared_ptr<DictationRemoteDataSource> m_source;
    RecorderState m_state = RecorderState::stopped;
    int m_seconds = 0;
    QTimer m_clock;
    bool m_starting = false;
    int m_transcribing = 0;
    QString m_currentPath;
    QStringList m_kept;
    QList<Pending> m_pending;
    int m_nextSequence = 0;

    QToolButton *m_button = nullptr;
    BusyIndicator *m_startingIndicator = nullptr;
    QStackedLayout *m_buttonStack = nullptr;
    BusyIndicator *m_transcribingIndicator = nullptr;
    QLabel *m_clockLabel = nullptr;
    QToolButton *m_resend = nullptr;
    QToolButton *m_discard = nullptr;
    QVariantAnimation *m_tint = nullptr;
    bool m_tintRed = false;
};
