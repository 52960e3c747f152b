/*
 * Brings files in from the open dialog and writes files out through the save dialog. Each public
 * coroutine wraps a private one that does the work and may raise: pickFiles() wraps pick(), which
 * hands the chosen paths to readFiles(), and saveFileWithDialog() wraps save(). Reading needs no
 * dialog, so readFiles() is static and takes its size limit from maxFileBytes(), where an override
 * for the run comes before the stored setting.
 */
#include "frame/files/FileRepository.h"

#include "frame/files/FileDialogs.h"
#include "frame/net/RemoteDataSource.h"
#include "frame/services/ServiceLocator.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSettings>

#include <cmath>

namespace {

std::optional<qint64> &maxBytesOverride()
{
    static std::optional<qint64> value;
    return value;
}

QString megabytes(qint64 bytes)
{
    const double mb = double(bytes) / (1024.0 * 1024.0);
    // Whole sizes lose their decimal: 26214400 bytes read "25", 1572864 bytes read "1,5".
    return QLocale(QLocale::French).toString(mb, 'f', mb == std::floor(mb) ? 0 : 1);
}

} // namespace

FileRepository::FileRepository()
    : m_dialogs(serviceLocator().get<FileDialogs>())
{
}

// Only a reference is kept, so the dialogs must outlive the repository.
FileRepository::FileRepository(FileDialogs &dialogs)
    : m_dialogs(dialogs)
{
}

const QStringList &FileRepository::allowedTypes()
{
    static const QStringList types = {QStringLiteral("jpg"), QStringLiteral("pdf"), QStringLiteral("jpeg"),
                                      QStringLiteral("png"), QStringLiteral("webp")};
    return types;
}

qint64 FileRepository::maxFileBytes()
{
    if (maxBytesOverride())
        return *maxBytesOverride();
    bool ok = false;
    const double mb = QSettings().value(QStringLiteral("uploads/maxFileSizeMB"), 25).toDouble(&ok);
    // A setting that is no number, zero or negative falls back to 25. Fractions count: 0.5 gives
    // 524288 bytes.
    return qint64((ok && mb > 0 ? mb : 25.0) * 1024 * 1024);
}

// Passing nullopt brings the setting back.
void FileRepository::overrideMaxFileBytes(std::optional<qint64> bytes)
{
    maxBytesOverride() = bytes;
}

FileReadOutcome FileRepository::readFiles(const QStringList &paths)
{
    FileReadOutcome outcome;
    const qint64 limit = maxFileBytes();
    for (const QString &path : paths) {
        // An empty path is dropped without a message, since there is no name to report.
        if (path.isEmpty())
            continue;
        const QFileInfo info(path);
        const QString name = info.fileName();
        // The suffix is what follows the last dot, compared in lower case, so "scan.PDF" passes.
        if (!allowedTypes().contains(info.suffix().toLower())) {
            outcome.refusals << QStringLiteral("«\u00a0%1\u00a0» n'a pas été importé\u00a0: seuls les fichiers jpg, pdf, jpeg, png "
                                               "et webp sont acceptés.").arg(name);
            continue;
        }
        // A file of exactly the limit is accepted. A folder named like a document skips this test
        // and is refused as unreadable below.
        if (info.isFile() && info.size() > limit) {
            outcome.refusals << QStringLiteral("«\u00a0%1\u00a0» n'a pas été importé\u00a0: il dépasse la taille maximale de %2 Mo.")
                                    .arg(name, megabytes(limit));
            continue;
        }
        QFile file(path);
        if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
            outcome.refusals << QStringLiteral("«\u00a0%1\u00a0» n'a pas été importé\u00a0: le fichier n'a pas pu être lu.").arg(name);
            continue;
        }
        // Read at most one byte past the limit: a file that grew since it
        // was measured is refused too, without reading it whole.
        QByteArray bytes = file.read(limit + 1);
        // A failed read and an empty file both give no bytes; only the error state tells them
        // apart. An empty file is accepted.
        if (file.error() != QFileDevice::NoError) {
            outcome.refusals << QStringLiteral("«\u00a0%1\u00a0» n'a pas été importé\u00a0: le fichier n'a pas pu être lu.").arg(name);
            continue;
        }
        if (bytes.size() > limit) {
            outcome.refusals << QStringLiteral("«\u00a0%1\u00a0» n'a pas été importé\u00a0: il dépasse la taille maximale de %2 Mo.")
                                    .arg(name, megabytes(limit));
            continue;
        }
        outcome.files.append(SelectedFile{name, std::move(bytes)});
    }
    return outcome;
}

QCoro::Task<ApiResult<QList<SelectedFile>>> FileRepository::pickFiles()
{
    // pick() works on this object's dialogs, so the repository must live until the returned task
    // has finished.
    return guard::asFailure(pick());
}

QCoro::Task<ApiResult<QList<SelectedFile>>> FileRepository::pick()
{
    const std::optional<QStringList> paths =
        co_await m_dialogs.openFiles(QStringLiteral("Importer des documents"), allowedTypes());
    if (!paths)
        co_return ApiResult<QList<SelectedFile>>::emptyFailure();
    FileReadOutcome outcome = readFiles(*paths);
    // Still a success when each file was refused: the list is then empty and the messages say why.
    co_return ApiResult<QList<SelectedFile>>{outcome.refusals, true, outcome.files, 0};
}

QString FileRepository::pdfFileName(const QStringList &parts, const QDate &day)
{
    static const QRegularExpression forbidden(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]"));
    QStringList kept;
    for (QString part : parts) {
        // Cut first, so that "Ordonnance.pdf" followed by a day does not carry the extension in
        // the middle of the name.
        if (part.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
            part.chop(4);
        // Replacing comes before simplifying, so a tab or line break becomes "-" and not a space:
        // "12/03" gives "12-03". A part made of spaces ends up empty and is left out.
        part = part.replace(forbidden, QStringLiteral("-")).simplified();
        if (!part.isEmpty())
            kept << part;
    }
    if (day.isValid())
        kept << day.toString(QStringLiteral("yyyy-MM-dd"));
    // With no part left and an invalid day, the name is "document.pdf".
    return (kept.isEmpty() ? QStringLiteral("document") : kept.join(QStringLiteral(" - "))) + QStringLiteral(".pdf");
}

QCoro::Task<ApiResult<bool>> FileRepository::save(QByteArray bytes, QString proposedName)
{
    const QString proposed = !proposedName.isEmpty()
                                 ? proposedName
                                 : QStringLiteral("document_%1.pdf").arg(QDateTime::currentMSecsSinceEpoch());
    const std::optional<QString> path = co_await m_dialogs.saveFile(QStringLiteral("Enregistrer le fichier"), proposed);
    if (!path)
        co_return ApiResult<bool>::successWithMessage(QStringLiteral("Annulation de l'enregistrement"), false);
    // QSaveFile writes to a temporary file and puts it in place on commit, so a failed write
    // leaves an existing file as it was.
    QSaveFile file(*path);
    // The order matters: a short write stops the chain before the commit, and the temporary file
    // is discarded.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        co_return ApiResult<bool>::failure(QStringLiteral("Erreur lors de l'enregistrement"));
    co_return ApiResult<bool>::successWithMessage(QStringLiteral("Fichier enregistré"), true);
}

QCoro::Task<ApiResult<bool>> FileRepository::saveFileWithDialog(QByteArray bytes, QString proposedName)
{
    std::exception_ptr error;
    try {
        // Awaited inside the try, so that what save() raises, a dialog's error included, is caught
        // here and ends as the failure below.
        co_return co_await save(std::move(bytes), std::move(proposedName));
    } catch (...) {
        error = std::current_exception();
    }
    co_return ApiResult<bool>::failure(QStringLiteral("Erreur lors de l'enregistrement"));
}
