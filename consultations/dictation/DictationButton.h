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

// The recordings put aside for a patient, one folder per practitioner,
// patient and editor in the application's data folder.
namespace dictationShelf {
QString folder(int userId, int patientId, const QString &editor);
// The recordings in a folder, oldest first.
QStringList recordingsIn(const QString &folder);
// Moves a recording into a folder; its new path, or the old one when it cannot move.
QString putAside(const QString &path, const QString &folder);
} // namespace dictationShelf

struct DictationButtonParams
{
    std::function<void(const QString &text)> onText;
    std::function<void(const QString &path)> onRecorded;
};

// The microphone beside an editor's label: records into a WAV file, has it
// transcribed and hands the text back, dictations in the order they were
// recorded. A failed transcription is said and its recording kept for
// "Renvoyer la dictée", through new recordings, until it is sent or the
// doctor discards it; one whose text is in leaves nothing on disk. In a
// consultation a kept recording, or one whose text reached no editor (the
// button went first), is put aside for its patient and that editor
// (dictationShelf): the next consultation of the patient offers it again.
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

    // Sends the kept recordings again; removes them without a question.
    void resendKept();
    void discardKept();

    // The buttons under `root` that keep a recording.
    static QList<DictationButton *> keepingIn(QWidget *root);

    // «02 : 05»: minutes and seconds on at least two digits.
    static QString formatElapsed(int seconds);
    // "audio_" + milliseconds since the epoch + ".wav" in the application's data folder.
    static QString newRecordingPath();
    static RecordConfig recordConfig();

protected:
    void showEvent(QShowEvent *event) override;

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
    // Where a kept recording of this button waits, once its consultation is known.
    QString shelved(const QString &path) const;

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
    // The consultation's patient and practitioner and the editor, read when first shown.
    bool m_placed = false;
    QString m_shelf;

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
