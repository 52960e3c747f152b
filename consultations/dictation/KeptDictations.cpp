/*
 * Finds the recordings kept on disk for a practitioner and lets each be transcribed or deleted
 * from a dialog. The shelf's folders give the patient of each file, and offerKeptDictations opens
 * the notice only when at least one is found. A row runs its own sending or deletion and emits
 * settled(), on which the notice renames its closing button. Patients' names are read separately,
 * one patient after another, and rows show a number until theirs arrives. The asynchronous methods
 * check a QPointer after each wait, since row or notice may be gone by then.
 */
#include "consultations/dictation/KeptDictations.h"

#include "frame/ui/display/RemoteView.h"

#include "consultations/dictation/DictationRemoteDataSource.h"
#include "frame/core/AppError.h"
#include "frame/services/ServiceLocator.h"
#include "frame/storage/LocalStorageService.h"
#include "frame/ui/controls/FormButton.h"
#include "frame/ui/display/Confirmation.h"
#include "frame/ui/display/UnsavedTyping.h"
#include "patients/record/GetPatientDetailsUseCase.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace {

// When it was recorded: its name says so ("audio_" + milliseconds), else the file does.
QDateTime recordedAt(const QFileInfo &file)
{
    // "audio_1000.wav" gives one second after the epoch. Any other name, or digits too long for 64
    // bits, leaves `ok` false and falls back to the file's modification time.
    static const QRegularExpression name(QStringLiteral("^audio_(\\d+)\\.wav$"));
    const QRegularExpressionMatch match = name.match(file.fileName());
    bool ok = false;
    const qint64 ms = match.hasMatch() ? match.captured(1).toLongLong(&ok) : 0;
    return ok ? QDateTime::fromMSecsSinceEpoch(ms) : file.lastModified();
}

QString patientPlaceholder(int patientId)
{
    return QStringLiteral("Patient n° %1").arg(patientId);
}

} // namespace

namespace dictationShelf {

QList<KeptDictation> keptBy(int userId)
{
    QList<KeptDictation> kept;
    // Zero or a negative id gives an empty list before any folder is looked at.
    if (userId <= 0)
        return kept;
    // The shelf of one practitioner: <patient>/<editor>/audio_….wav.
    const QString root = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    const QDir shelf(QDir(root).filePath(QStringLiteral("dictations/%1").arg(userId)));
    if (!shelf.exists())
        return kept;
    QDirIterator it(shelf.path(), {QStringLiteral("*.wav")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo file(it.next());
        // For "42/notes/audio_1000.wav" below the shelf the first section is "42", the patient. A
        // file lying directly on the shelf yields its own name, which is no number, and is
        // skipped.
        const QString patientFolder = shelf.relativeFilePath(file.absoluteFilePath()).section(QLatin1Char('/'), 0, 0);
        bool ok = false;
        const int patientId = patientFolder.toInt(&ok);
        if (!ok || patientId <= 0)
            continue;
        kept.append({file.absoluteFilePath(), patientId, recordedAt(file)});
    }
    // The directory walk promises no order by date, so the list is sorted here; recordings of the
    // same instant may come in either order.
    std::sort(kept.begin(), kept.end(),
              [](const KeptDictation &a, const KeptDictation &b) { return a.recordedAt < b.recordedAt; });
    return kept;
}

} // namespace dictationShelf

// Builds every widget at once; the status, text and copy button stay hidden until send() has
// something to show in them.
KeptDictationRow::KeptDictationRow(KeptDictation dictation, QWidget *parent)
    : QWidget(parent)
    , m_dictation(std::move(dictation))
{
    setObjectName(QStringLiteral("keptDictationRow"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 6, 0, 6);
    column->setSpacing(6);
    auto *line = new QHBoxLayout;
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_patient = new QLabel(patientPlaceholder(m_dictation.patientId), this);
    m_patient->setObjectName(QStringLiteral("keptDictationPatient"));
    // A name is shown letter for letter, even if it contains something that looks like markup.
    m_patient->setTextFormat(Qt::PlainText);
    m_patient->setStyleSheet(QStringLiteral("font-weight: bold; color: #263238;"));
    texts->addWidget(m_patient);
    auto *date = new QLabel(QStringLiteral("Dictée du %1 à %2")
                                .arg(m_dictation.recordedAt.toString(QStringLiteral("dd/MM/yyyy")),
                                     m_dictation.recordedAt.toString(QStringLiteral("HH:mm"))),
                            this);
    date->setObjectName(QStringLiteral("keptDictationDate"));
    date->setStyleSheet(QStringLiteral("color: #546E7A;"));
    texts->addWidget(date);
    line->addLayout(texts, 1);
    m_discard = new FormButton(QStringLiteral("Supprimer"), FormButton::Look::Outlined, this);
    m_discard->setObjectName(QStringLiteral("discardKeptDictationButton"));
    // The returned task is dropped on purpose: the coroutine goes on without it, which is why
    // discard() and send() watch for the row's end themselves.
    connect(m_discard, &QAbstractButton::clicked, this, [this] { (void)discard(); });
    line->addWidget(m_discard);
    m_send = new FormButton(QStringLiteral("Envoyer"), FormButton::Look::Filled, this);
    m_send->setObjectName(QStringLiteral("sendKeptDictationButton"));
    connect(m_send, &QAbstractButton::clicked, this, [this] { (void)send(); });
    line->addWidget(m_send);
    column->addLayout(line);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("keptDictationStatus"));
    m_status->setWordWrap(true);
    m_status->setTextFormat(Qt::PlainText);
    m_status->hide();
    column->addWidget(m_status);
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("keptDictationText"));
    m_text->setReadOnly(true);
    m_text->setMaximumHeight(120);
    m_text->hide();
    column->addWidget(m_text);
    m_copy = new FormButton(QStringLiteral("Copier le texte"), FormButton::Look::Outlined, this);
    m_copy->setObjectName(QStringLiteral("copyKeptDictationButton"));
    connect(m_copy, &QAbstractButton::clicked, this, [this] {
        QApplication::clipboard()->setText(m_text->toPlainText());
        // Once on the clipboard, the text no longer counts as unsaved; it stays visible and can be
        // copied again.
        m_holdsText = false;
    });
    m_copy->hide();
    column->addWidget(m_copy, 0, Qt::AlignRight);
}

// A blank name changes nothing: the number stays on screen and the row remains unnamed, so a later
// namePatients() asks for it again.
void KeptDictationRow::setPatientName(const QString &name)
{
    if (name.trimmed().isEmpty())
        return;
    m_patient->setText(name);
    m_named = true;
}

// The buttons' enabled state is also the lock that send() and discard() test on entry, so both
// must change together: neither action may start while the other is waiting.
void KeptDictationRow::setBusy(bool busy)
{
    m_send->setEnabled(!busy);
    m_discard->setEnabled(!busy);
}

QCoro::Task<> KeptDictationRow::send()
{
    if (m_settled || !m_send->isEnabled())
        co_return;
    // The row can be destroyed during the request; the pointer then turns null and no member may
    // be touched after the wait.
    QPointer<KeptDictationRow> self(this);
    setBusy(true);
    m_status->setStyleSheet(QStringLiteral("color: #546E7A;"));
    m_status->setText(QStringLiteral("Transcription en cours…"));
    m_status->show();
    // The data source outlives the row while its request runs.
    const auto source = std::make_shared<DictationRemoteDataSource>();
    const QString path = m_dictation.path;
    const ApiResult<QString> result = co_await source->transcribeAudio(path);
    if (!self)
        co_return;
    if (!result.succeeded) {
        // Kept as it was, for another try or for the patient's next consultation.
        m_status->setStyleSheet(QStringLiteral("color: #C62828;"));
        m_status->setText(QStringLiteral("Échec de la transcription\u00a0: ") + result.joinedMessages());
        // The row is not settled and its file is untouched, so both buttons work again.
        setBusy(false);
        co_return;
    }
    // The recording goes only after a successful answer. From here on the text exists just in this
    // row, which is what m_holdsText reports to the notice.
    QFile::remove(path);
    m_settled = true;
    m_send->hide();
    m_discard->hide();
    m_status->setText(QStringLiteral("Transcrite\u00a0: copiez le texte dans le dossier du patient."));
    m_text->setPlainText(result.data.value_or(QString()));
    // An empty or blank transcription leaves nothing to lose, so it does not hold up closing.
    m_holdsText = !m_text->toPlainText().trimmed().isEmpty();
    m_text->show();
    m_copy->show();
    // Emitted last, because the notice's refresh() reads m_settled straight away.
    Q_EMIT settled();
}

QCoro::Task<> KeptDictationRow::discard()
{
    if (m_settled || !m_discard->isEnabled())
        co_return;
    QPointer<KeptDictationRow> self(this);
    // Locked before the question is asked, so the recording cannot be sent while its deletion
    // awaits an answer.
    setBusy(true);
    ConfirmationTexts texts;
    texts.title = QStringLiteral("Supprimer la dictée");
    texts.text = QStringLiteral("La dictée non transcrite sera supprimée définitivement.");
    texts.confirmLabel = QStringLiteral("SUPPRIMER");
    const bool confirmed = co_await askConfirmation(this, texts);
    if (!self)
        co_return;
    // Unlocked for both answers: after a refusal the row is usable as before, after a confirmation
    // m_settled blocks it instead.
    setBusy(false);
    if (!confirmed)
        co_return;
    QFile::remove(m_dictation.path);
    m_settled = true;
    Q_EMIT settled();
    // The row is hidden, not deleted, so the notice's m_rows keeps valid pointers and still counts
    // it as settled.
    hide();
}

KeptDictationsNotice::KeptDictationsNotice(QList<KeptDictation> kept, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("keptDictationsNotice"));
    setWindowTitle(QStringLiteral("Dictées non transcrites"));
    setModal(true);
    setMinimumWidth(520);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 16);
    auto *title = new QLabel(QStringLiteral("Dictées non transcrites"), this);
    title->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold; color: #263238;"));
    column->addWidget(title);
    auto *intro = new QLabel(QStringLiteral("Ces dictées ont été gardées sur cet ordinateur sans être transcrites. "
                                            "Vous pouvez envoyer ou supprimer chacune\u00a0; gardée, une dictée est "
                                            "proposée à la prochaine consultation de son patient."),
                             this);
    intro->setWordWrap(true);
    intro->setStyleSheet(QStringLiteral("color: #37474F;"));
    column->addWidget(intro);
    // The rows name their patient once the names are read: while they are on
    // their way a row shows its patient's number, and a failed read says so.
    m_names = new RemoteView(nullptr, {QStringLiteral("Chargement des noms des patients…"),
                                       QStringLiteral("Les noms des patients n'ont pas pu être chargés")},
                             this);
    m_names->setObjectName(QStringLiteral("keptDictationNames"));
    m_names->setHiddenWhenLoaded(true);
    // A retry goes through the same method, which asks only for patients still without a name.
    connect(m_names, &RemoteView::retryRequested, this, [this] { (void)namePatients(); });
    column->addWidget(m_names);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *list = new QWidget(scroll);
    auto *rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    // Each dictation is moved out of the by-value list into its row. The rows belong to `list` as
    // child widgets; m_rows merely points at them.
    for (KeptDictation &dictation : kept) {
        auto *row = new KeptDictationRow(std::move(dictation), list);
        connect(row, &KeptDictationRow::settled, this, &KeptDictationsNotice::refresh);
        rows->addWidget(row);
        m_rows.append(row);
    }
    rows->addStretch(1);
    scroll->setWidget(list);
    column->addWidget(scroll, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    m_close = new FormButton(QStringLiteral("Garder pour plus tard"), FormButton::Look::Outlined, this);
    m_close->setObjectName(QStringLiteral("closeKeptDictationsButton"));
    connect(m_close, &QAbstractButton::clicked, this, [this] {
        // accept() is handed over as a callback, so the dialog closes only once any uncopied text
        // may be dropped.
        unsavedtyping::closeWhenMayDrop(this, [this] { accept(); });
    });
    bottom->addWidget(m_close);
    column->addLayout(bottom);
    // Over a 1000 by 500 window the notice becomes 640 by 500; over one 400 wide, the minimum
    // width of 520 set above still holds.
    if (parent)
        resize(qMin(parent->width(), 640), qMin(parent->height(), 560));
    unsavedtyping::Options typing;
    typing.what = QStringLiteral("le texte d'une dictée transcrite");
    // Evaluated whenever it is asked, not now: one row with uncopied text is enough to make the
    // whole notice unsaved.
    typing.hasTyping = [this] {
        return std::any_of(m_rows.begin(), m_rows.end(), [](KeptDictationRow *row) { return row->holdsText(); });
    };
    unsavedtyping::declare(this, std::move(typing));
    (void)namePatients();
}

// With a row still unsettled the button offers to keep it for later; when all are settled nothing
// is left to keep and it just closes.
void KeptDictationsNotice::refresh()
{
    const bool anyLeft = std::any_of(m_rows.begin(), m_rows.end(), [](KeptDictationRow *row) { return !row->isSettled(); });
    m_close->setLabel(anyLeft ? QStringLiteral("Garder pour plus tard") : QStringLiteral("Fermer"));
}

// Reads the missing names and writes them into the rows. It gathers each unnamed patient once, so
// rows for patients 7, 7 and 9 lead to two readings, and the name found for 7 fills both of its
// rows.
QCoro::Task<> KeptDictationsNotice::namePatients()
{
    QPointer<KeptDictationsNotice> self(this);
    QList<int> patients;
    for (KeptDictationRow *row : m_rows)
        if (!row->isNamed() && !patients.contains(row->dictation().patientId))
            patients.append(row->dictation().patientId);
    // One reading at a time; none when every row is named.
    if (m_naming)
        co_return;
    if (patients.isEmpty()) {
        m_names->showLoaded();
        co_return;
    }
    // Set before the first wait, so a retry clicked meanwhile returns at once; cleared only after
    // the last patient.
    m_naming = true;
    m_names->showLoading();
    QStringList failures;
    for (int patientId : patients) {
        ApiResult<PatientDetails> found;
        // A local, not a braced temporary: GCC 12 destroys one inside co_await twice.
        GetPatientDetailsParams params{patientId};
        // Exceptions become failure results inside the loop, so one patient's error does not stop
        // the reading of the next.
        try {
            found = co_await serviceLocator().get<GetPatientDetailsUseCase>().call(std::move(params));
        } catch (const std::exception &error) {
            found = ApiResult<PatientDetails>::failure(errorText(error));
        } catch (...) {
            found = ApiResult<PatientDetails>::emptyFailure();
        }
        if (!self)
            co_return;
        // Unknown or unreachable, the patient keeps its number, and the notice says why.
        if (!found.succeeded || !found.data) {
            const QString reason = found.joinedMessages(QStringLiteral(" ")).trimmed();
            if (!reason.isEmpty() && !failures.contains(reason))
                failures << reason;
            // A failure without a text still has to count as one, or the end of the method would
            // report success. An empty entry followed by "Timeout" joins to a line break and
            // "Timeout", and the final trim removes the break.
            if (failures.isEmpty())
                failures << QString();
            continue;
        }
        // Trimming covers a missing half: no last name and "Ana" gives "Ana". With both missing
        // the result is empty and setPatientName ignores it.
        const QString name = (found.data->lastName + QLatin1Char(' ') + found.data->firstName).trimmed();
        for (KeptDictationRow *row : m_rows)
            if (row->dictation().patientId == patientId)
                row->setPatientName(name);
    }
    m_naming = false;
    if (failures.isEmpty())
        m_names->showLoaded();
    else
        m_names->showFailed(failures.join(QLatin1Char('\n')).trimmed());
}

void offerKeptDictations(QWidget *window)
{
    // Without a window or a registered local storage there is no notice, and no error either.
    if (!window || !serviceLocator().isRegistered<LocalStorageService>())
        return;
    const int userId = serviceLocator().get<LocalStorageService>().getInt(QStringLiteral("userId"));
    QList<KeptDictation> kept = dictationShelf::keptBy(userId);
    if (kept.isEmpty())
        return;
    auto *notice = new KeptDictationsNotice(std::move(kept), window);
    // open() returns immediately, so the notice lives on the heap after this function ends and
    // deletes itself when closed.
    notice->setAttribute(Qt::WA_DeleteOnClose);
    notice->open();
}
