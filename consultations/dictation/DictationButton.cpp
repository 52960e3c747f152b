/*
 * Runs a dictation from the click to the delivered text: record to a WAV file, upload it, then
 * pass the text to the owner's callback. The steps are coroutines on the widget, so each one
 * checks a QPointer after waiting, because the button may be destroyed meanwhile. Uploads may
 * overlap, and a queue of sequence numbers restores the recording order. A file belongs to one
 * stage at a time: the current recording, an upload under way, or the kept list. The widgets are
 * redrawn from these fields by refresh(), which must follow any change to them.
 */
#include "consultations/dictation/DictationButton.h"

#include "consultations/dictation/DictationRemoteDataSource.h"
#include "consultations/ConsultationState.h"
#include "frame/services/ServiceLocator.h"
#include "frame/state/RootStates.h"
#include "frame/theme/Theme.h"
#include "frame/ui/controls/BusyIndicator.h"
#include "frame/ui/display/Confirmation.h"
#include "frame/ui/display/Toast.h"
#include "frame/ui/display/UnsavedTyping.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QStackedLayout>
#include <QStandardPaths>
#include <QToolButton>
#include <QVariantAnimation>

namespace {

constexpr char16_t glyphMic = 0xE029;
constexpr char16_t glyphStop = 0xE047;
constexpr char16_t glyphReplay = 0xE042;
constexpr char16_t glyphDelete = 0xE872;
const QColor recordRed(0xE5, 0x39, 0x35);

QColor tinted(const QColor &colour)
{
    QColor tint = colour;
    tint.setAlphaF(0.1);
    return tint;
}

} // namespace

DictationButton::DictationButton(DictationButtonParams params, QWidget *parent)
    : QWidget(parent)
    , m_params(std::move(params))
{
    setObjectName(QStringLiteral("dictationButton"));
    // Only as wide as what it shows, at the end of the editor's label row.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);

    m_transcribingIndicator = new BusyIndicator(16, theme::primary, this);
    m_transcribingIndicator->setObjectName(QStringLiteral("transcribingIndicator"));
    m_transcribingIndicator->setToolTip(QStringLiteral("Transcription en cours"));
    row->addWidget(m_transcribingIndicator);

    m_resend = new QToolButton(this);
    m_resend->setObjectName(QStringLiteral("resendDictationButton"));
    m_resend->setText(QStringLiteral("Renvoyer la dictée"));
    m_resend->setIcon(theme::icon(glyphReplay, recordRed, 16));
    m_resend->setIconSize(QSize(16, 16));
    m_resend->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_resend->setCursor(Qt::PointingHandCursor);
    m_resend->setStyleSheet(QStringLiteral("QToolButton { border: 1px solid #F3C1C0; border-radius: 13px; padding: 2px 10px;"
                                           " color: #C62828; font-size: 12px; background: #FFF5F5; }"
                                           "QToolButton:hover { background: #FDE7E7; }"));
    // A QCoro task starts at once and runs on after its Task object is dropped, so the click
    // handlers need not hold on to it.
    connect(m_resend, &QToolButton::clicked, this, [this] { resend(); });
    row->addWidget(m_resend);

    m_discard = new QToolButton(this);
    m_discard->setObjectName(QStringLiteral("discardDictationButton"));
    m_discard->setIcon(theme::icon(glyphDelete, recordRed, 16));
    m_discard->setIconSize(QSize(16, 16));
    m_discard->setToolTip(QStringLiteral("Supprimer la dictée"));
    m_discard->setAccessibleName(QStringLiteral("Supprimer la dictée"));
    m_discard->setCursor(Qt::PointingHandCursor);
    m_discard->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 13px; padding: 3px; background: transparent; }"
                                            "QToolButton:hover { background: #FDE7E7; }"));
    connect(m_discard, &QToolButton::clicked, this, [this] { discard(); });
    row->addWidget(m_discard);

    auto *buttonBox = new QWidget(this);
    buttonBox->setFixedSize(30, 30);
    m_buttonStack = new QStackedLayout(buttonBox);
    m_button = new QToolButton(buttonBox);
    m_button->setObjectName(QStringLiteral("recordButton"));
    m_button->setFixedSize(30, 30);
    m_button->setIconSize(QSize(18, 18));
    m_button->setCursor(Qt::PointingHandCursor);
    // The order of insertion counts: refresh() selects page 0 for the button and page 1 for the
    // starting indicator.
    m_buttonStack->addWidget(m_button);
    m_startingIndicator = new BusyIndicator(22, theme::primary, buttonBox);
    m_startingIndicator->setObjectName(QStringLiteral("startingIndicator"));
    auto *startingBox = new QWidget(buttonBox);
    auto *startingLayout = new QHBoxLayout(startingBox);
    startingLayout->setContentsMargins(0, 0, 0, 0);
    startingLayout->addWidget(m_startingIndicator, 0, Qt::AlignCenter);
    m_buttonStack->addWidget(startingBox);
    row->addWidget(buttonBox);
    connect(m_button, &QToolButton::clicked, this, [this] { press(); });

    m_clockLabel = new QLabel(this);
    m_clockLabel->setObjectName(QStringLiteral("dictationClock"));
    m_clockLabel->setTextFormat(Qt::PlainText);
    m_clockLabel->setStyleSheet(QStringLiteral("color: #E53935; font-size: 13px; font-weight: 500;"));
    row->addWidget(m_clockLabel);

    // The circle's tint follows the state over 200 ms.
    m_tint = new QVariantAnimation(this);
    m_tint->setDuration(200);
    m_tint->setStartValue(tinted(theme::primary));
    m_tint->setEndValue(tinted(theme::primary));
    connect(m_tint, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        const QColor c = value.value<QColor>();
        m_button->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 15px; background: rgba(%1, %2, %3, %4); }")
                                    .arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alphaF()));
    });
    // The animation has reported no colour to the slot yet, so the first background is set by
    // hand.
    m_button->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 15px; background: rgba(16, 122, 202, 0.1); }"));

    m_clock.setInterval(1000);
    // The clock counts timer ticks, so time spent paused is not included.
    connect(&m_clock, &QTimer::timeout, this, [this] {
        ++m_seconds;
        refresh();
    });

    m_source = std::make_shared<DictationRemoteDataSource>();
    try {
        // Without a recorder the button is still built and shown; start() then reports that no
        // microphone is available.
        m_recorder = serviceLocator().get<AudioRecorders>().create();
    } catch (...) {
        m_recorder.reset();
    }
    if (m_recorder)
        connect(m_recorder.get(), &AudioRecorder::stateChanged, this, &DictationButton::recorderStateChanged);
    // Must come after the widgets and the animation are created, since refresh() uses them without
    // null checks.
    refresh();
    // A dictation not yet transcribed is the consultation's typing.
    unsavedtyping::Options typing;
    typing.what = QStringLiteral("une dictée non transcrite");
    // Covers the three places a dictation can be: kept after a failure, on its way through stop()
    // or upload(), or still being recorded or paused.
    typing.hasTyping = [this] {
        return !m_kept.isEmpty() || m_transcribing > 0 || m_state != RecorderState::stopped;
    };
    unsavedtyping::declare(this, std::move(typing));
}

namespace dictationShelf {

// Builds the path only and creates nothing on disk. Characters other than letters and digits
// become underscores, so an editor's name cannot add path levels: user 3, patient 42 and "note/1"
// give "dictations/3/42/note_1".
QString folder(int userId, int patientId, const QString &editor)
{
    QString name = editor.isEmpty() ? QStringLiteral("dictation") : editor;
    for (QChar &c : name)
        if (!c.isLetterOrNumber())
            c = QLatin1Char('_');
    const QString root = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    return QDir(root).filePath(QStringLiteral("dictations/%1/%2/%3").arg(userId).arg(patientId).arg(name));
}

QStringList recordingsIn(const QString &folder)
{
    QStringList paths;
    const QDir dir(folder);
    // Sorting by name is sorting by age, because newRecordingPath() puts the time in milliseconds
    // into the name. A folder that does not exist gives an empty list.
    for (const QString &name : dir.entryList({QStringLiteral("*.wav")}, QDir::Files, QDir::Name))
        paths << dir.filePath(name);
    return paths;
}

QString putAside(const QString &path, const QString &folder)
{
    // With no folder, or a recording already in it, there is nothing to move; this makes repeated
    // calls harmless to the path.
    if (folder.isEmpty() || QFileInfo(path).absolutePath() == QDir(folder).absolutePath())
        return path;
    QDir().mkpath(folder);
    const QString target = QDir(folder).filePath(QFileInfo(path).fileName());
    // QFile::rename does not overwrite an existing file. On failure the old path is returned, so
    // the caller still points at the recording.
    return QFile::rename(path, target) ? target : path;
}

} // namespace dictationShelf

void DictationButton::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_placed)
        return;
    // Set before the checks below, so the lookup is made once: a button first shown without a
    // consultation keeps an empty shelf when it is shown again.
    m_placed = true;
    // The consultation on screen is this button's once it shows.
    if (!RootStates::isCreated<ConsultationState>())
        return;
    const ConsultationPtr &consultation = RootStates::get<ConsultationState>().consultation;
    if (!consultation || consultation->patientId <= 0)
        return;
    // The parent's object name separates the shelves of different editors of the same patient.
    // With no parent or no name, folder() falls back to "dictation".
    const QString editor = parentWidget() ? parentWidget()->objectName() : QString();
    m_shelf = dictationShelf::folder(consultation->userId, consultation->patientId, editor);
    // What an earlier consultation of the patient kept is offered again.
    for (const QString &path : dictationShelf::recordingsIn(m_shelf))
        if (!m_kept.contains(path))
            m_kept.append(path);
    // Recordings kept before the shelf was known are moved in now; those just read from it come
    // back unchanged.
    for (QString &path : m_kept)
        path = shelved(path);
    refresh();
}

QString DictationButton::shelved(const QString &path) const
{
    // Until the shelf is known, a recording stays where it was made.
    return m_shelf.isEmpty() ? path : dictationShelf::putAside(path, m_shelf);
}

QList<DictationButton *> DictationButton::keepingIn(QWidget *root)
{
    QList<DictationButton *> found;
    if (!root)
        return found;
    // The search covers all descendants of root but not root itself.
    for (DictationButton *button : root->findChildren<DictationButton *>())
        if (!button->m_kept.isEmpty())
            found.append(button);
    return found;
}

void DictationButton::resendKept()
{
    if (!m_kept.isEmpty())
        (void)resend();
}

void DictationButton::discardKept()
{
    // Clicking the delete button goes through discard(), which asks first. Here the list is
    // emptied whether or not each file could be removed.
    for (const QString &path : m_kept)
        QFile::remove(path);
    m_kept.clear();
    refresh();
}

DictationButton::~DictationButton()
{
    m_clock.stop();
    if (m_recorder) {
        // Cut before the recorder is destroyed, so a state change during its teardown cannot call
        // into a button that is itself being destroyed.
        disconnect(m_recorder.get(), nullptr, this, nullptr);
        // A recording in progress ends here, without upload, and leaves nothing behind.
        m_recorder.reset();
    }
    // Set only from the start of a recording until stop() has taken it over, so kept recordings
    // are not touched here.
    if (!m_currentPath.isEmpty())
        QFile::remove(m_currentPath);
    // A recording kept after a failed upload is the doctor's dictation, not a
    // scrap: it stays, put aside for the patient's next consultation.
}

QString DictationButton::formatElapsed(int seconds)
{
    // Minutes are not carried into hours: 125 seconds give "02:05" and 3725 give "62:05".
    return QStringLiteral("%1:%2").arg(seconds / 60, 2, 10, QLatin1Char('0')).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString DictationButton::newRecordingPath()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    // The folder may not exist on a first run, and the recorder is handed only a file path.
    QDir().mkpath(folder);
    return QDir(folder).filePath(QStringLiteral("audio_%1.wav").arg(QDateTime::currentMSecsSinceEpoch()));
}

RecordConfig DictationButton::recordConfig()
{
    RecordConfig config;
    config.encoder = AudioEncoder::wav;
    config.bitRate = 128000;
    config.sampleRate = 44100;
    config.numChannels = 2;
    config.autoGain = false;
    config.echoCancel = false;
    config.noiseSuppress = false;
    return config;
}

// Brings every widget in line with the fields. It runs on each clock tick as well as on state
// changes, so it has to be cheap to repeat and must not disturb an animation under way.
void DictationButton::refresh()
{
    const bool active = m_state != RecorderState::stopped;
    m_buttonStack->setCurrentIndex(m_starting ? 1 : 0);
    m_button->setIcon(theme::icon(active ? glyphStop : glyphMic, active ? recordRed : theme::primary, 18));
    m_button->setToolTip(active ? QStringLiteral("Arrêter la dictée") : QStringLiteral("Dicter"));
    // Only a switch between idle and active starts the animation; otherwise each tick would start
    // it again.
    if (active != m_tintRed) {
        m_tintRed = active;
        m_tint->stop();
        // Starts from the colour now on screen, so a change in the middle of the fade does not
        // jump.
        m_tint->setStartValue(m_tint->currentValue().isValid() ? m_tint->currentValue() : m_tint->startValue());
        m_tint->setEndValue(tinted(active ? recordRed : theme::primary));
        m_tint->start();
    }
    m_clockLabel->setVisible(active);
    m_clockLabel->setText(formatElapsed(m_seconds));
    m_transcribingIndicator->setVisible(m_transcribing > 0);
    // Still offered while a new dictation is being recorded.
    m_resend->setVisible(!m_kept.isEmpty());
    m_discard->setVisible(!m_kept.isEmpty());
}

void DictationButton::startClock()
{
    // Starting a running QTimer restarts it, so calling this twice for one recording still leaves
    // a single clock.
    m_clock.start();
}

void DictationButton::recorderStateChanged(RecorderState state)
{
    m_state = state;
    switch (state) {
    case RecorderState::recording: startClock(); break;
    // The count is kept through a pause and goes on when recording resumes; only a stop sets it
    // back to zero.
    case RecorderState::paused: m_clock.stop(); break;
    case RecorderState::stopped:
        m_clock.stop();
        m_seconds = 0;
        break;
    }
    refresh();
}

QCoro::Task<> DictationButton::press()
{
    // A second click while permission or the recorder is still being waited for would otherwise
    // begin another start.
    if (m_starting)
        co_return;
    // A paused recording is not stopped, so pressing the button then ends it rather than resuming
    // it.
    if (m_state == RecorderState::stopped)
        co_await start();
    else
        co_await stop();
}

// Asks for permission, checks WAV support, then records. Each wait is followed by a check of self,
// because the members are gone if the button was destroyed meanwhile. Refusals and errors end in a
// toast, and all outcomes with a living button reach the reset of m_starting at the end.
QCoro::Task<> DictationButton::start()
{
    QPointer<DictationButton> self(this);
    m_starting = true;
    refresh();
    std::exception_ptr error;
    QString path;
    try {
        // Thrown inside the try, so a missing recorder is reported the same way as a recorder that
        // fails to start.
        if (!m_recorder)
            throw AppError(QStringLiteral("Aucun microphone n'est disponible."));
        const MicrophoneAccess access = co_await m_recorder->hasPermission();
        if (!self)
            co_return;
        if (access == MicrophoneAccess::denied) {
            showToast(this, NotificationVelmorType::error, QStringLiteral("Permission refusée"),
                      QStringLiteral("L'accès au microphone est requis pour l'enregistrement."));
        } else if (access == MicrophoneAccess::noDevice) {
            showToast(this, NotificationVelmorType::error, QStringLiteral("Enregistrement impossible"),
                      QStringLiteral("Aucun microphone n'est disponible."));
        } else {
            const bool wav = co_await m_recorder->isEncoderSupported(AudioEncoder::wav);
            if (!self)
                co_return;
            if (!wav) {
                qWarning().noquote() << "wav is not supported on this platform.";
                qWarning().noquote() << "Supported encoders are:";
                for (AudioEncoder encoder : allAudioEncoders()) {
                    const bool supported = co_await m_recorder->isEncoderSupported(encoder);
                    if (!self)
                        co_return;
                    if (supported)
                        qWarning().noquote() << "- " + audioEncoderName(encoder);
                }
                showToast(this, NotificationVelmorType::error, QStringLiteral("Enregistrement impossible"),
                          QStringLiteral("L'encodage wav n'est pas supporté sur votre plateforme. "));
            } else {
                path = newRecordingPath();
                // Recorded before the start is awaited, so the destructor can remove the file if
                // the button goes while the recorder is starting.
                m_currentPath = path;
                co_await m_recorder->start(recordConfig(), path);
                if (!self)
                    co_return;
                // A dictation kept after a failed upload stays for "Renvoyer la dictée".
                m_seconds = 0;
                // The recorder's own state signal may already have started the clock; restarting
                // it here puts the first tick a full second after the count was reset.
                startClock();
            }
        }
    } catch (...) {
        // The error is carried out of the handler so that self is checked before any member or
        // toast is touched.
        error = std::current_exception();
    }
    if (!self)
        co_return;
    if (error) {
        // The path is empty when the failure came before a file was chosen, and then there is
        // nothing to remove.
        if (!path.isEmpty()) {
            QFile::remove(path);
            m_currentPath.clear();
        }
        showToast(this, NotificationVelmorType::error, QStringLiteral("Enregistrement impossible"), errorText(error));
    }
    m_starting = false;
    refresh();
}

QCoro::Task<> DictationButton::stop()
{
    QPointer<DictationButton> self(this);
    // Counted from the click, so the indicator and the unsaved typing check cover the gap between
    // the recorder stopping and the upload beginning.
    ++m_transcribing;
    refresh();
    std::optional<QString> path;
    try {
        // The recorder exists here: press() comes this way only after the recorder itself has
        // reported a state other than stopped.
        path = co_await m_recorder->stop();
    } catch (...) {
        path.reset();
    }
    if (!self) {
        // With the button gone, there is no shelf to read and no editor to serve, so the finished
        // file is removed.
        if (path)
            QFile::remove(*path);
        co_return;
    }
    --m_transcribing;
    const QString started = m_currentPath;
    // From here the destructor no longer deletes this file; the rest of this method and upload()
    // take care of it.
    m_currentPath.clear();
    if (!path) {
        // Nothing to hand over: whatever the recorder left goes too.
        if (!started.isEmpty())
            QFile::remove(started);
        refresh();
        co_return;
    }
    if (const auto onRecorded = m_params.onRecorded)
        onRecorded(*path);
    // The callback belongs to the owner and may have destroyed the button.
    if (!self) {
        QFile::remove(*path);
        co_return;
    }
    // The number is taken before the upload begins, so the queue follows the order of recording
    // and not the order of the answers.
    const int sequence = m_nextSequence++;
    m_pending.append({sequence, false, std::nullopt});
    co_await upload(sequence, *path);
}

QCoro::Task<> DictationButton::resend()
{
    const QStringList kept = m_kept;
    // Emptied before anything is sent, so a second click cannot send the same file twice. An
    // upload that fails again puts its recording back.
    m_kept.clear();
    refresh();
    QPointer<DictationButton> self(this);
    for (const QString &path : kept) {
        if (!self)
            co_return;
        const int sequence = m_nextSequence++;
        m_pending.append({sequence, false, std::nullopt});
        // Not awaited, so the kept recordings upload side by side. Their new numbers place them
        // behind the dictations already waiting.
        upload(sequence, path);
    }
}

QCoro::Task<> DictationButton::discard()
{
    if (m_kept.isEmpty())
        co_return;
    QPointer<DictationButton> self(this);
    const bool several = m_kept.size() > 1;
    ConfirmationTexts texts;
    texts.title = QStringLiteral("Supprimer la dictée");
    texts.text = several ? QStringLiteral("Les dictées non transcrites seront supprimées définitivement.")
                         : QStringLiteral("La dictée non transcrite sera supprimée définitivement.");
    texts.confirmLabel = QStringLiteral("SUPPRIMER");
    const QStringList asked = m_kept;
    const bool confirmed = co_await askConfirmation(this, texts);
    if (!self || !confirmed)
        co_return;
    // Only what the doctor was asked about: a recording kept while the
    // question was open stays for its own answer.
    for (const QString &path : asked) {
        // A recording sent again while the question was open is no longer in the list; its file is
        // then in use by upload() and must stay.
        if (m_kept.removeOne(path))
            QFile::remove(path);
    }
    refresh();
}

// Sends one recording and settles what becomes of its file. The sequence must already be in
// m_pending. The path is taken by value because resend() does not wait, and its own list is gone
// before the answer arrives.
QCoro::Task<> DictationButton::upload(int sequence, QString path)
{
    QPointer<DictationButton> self(this);
    // The data source outlives the button while its request runs.
    const std::shared_ptr<DictationRemoteDataSource> source = m_source;
    // Copied now, since m_shelf cannot be read once the button is destroyed.
    const QString shelf = m_shelf;
    ++m_transcribing;
    refresh();
    const ApiResult<QString> result = co_await source->transcribeAudio(path);
    if (!self) {
        // Its text reached no editor: the recording is kept as a failed one
        // is, for the patient's next consultation.
        dictationShelf::putAside(path, shelf);
        co_return;
    }
    --m_transcribing;
    // The entry is found by its number, as earlier ones may have left the queue during the wait. A
    // failure is marked done without a text, while a success without data counts as an empty text
    // and is still delivered.
    for (Pending &pending : m_pending) {
        if (pending.sequence != sequence)
            continue;
        pending.done = true;
        if (result.succeeded)
            pending.text = result.data.value_or(QString());
    }
    if (result.succeeded) {
        QFile::remove(path);
    } else {
        // The list receives the path after the move, so that sending or discarding it later finds
        // the file.
        m_kept.append(shelved(path));
        showToast(this, NotificationVelmorType::error, QStringLiteral("Échec de la transcription"),
                  result.joinedMessages());
    }
    // Needed after a failure too: the failed entry may be the one holding back texts that have
    // already arrived.
    deliverInOrder();
    if (self)
        refresh();
}

// Empties the queue from the front up to the first unanswered entry. If dictation 1 is answered
// before dictation 0, the loop stops at once; when 0 is answered, both texts go out, 0 first.
void DictationButton::deliverInOrder()
{
    QPointer<DictationButton> self(this);
    // A dictation waits for the ones recorded before it; a failed one no
    // longer holds the others back (it comes back through "Renvoyer la dictée").
    while (self && !m_pending.isEmpty() && m_pending.first().done) {
        // Removed before the callback runs, so a nested call cannot deliver the same text twice.
        const Pending first = m_pending.takeFirst();
        // A copy: the owner may take the button away while it takes the text.
        const auto onText = m_params.onText;
        if (first.text && onText)
            onText(*first.text);
    }
}
