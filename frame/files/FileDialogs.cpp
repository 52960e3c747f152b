#include "frame/files/FileDialogs.h"
#include "frame/ui/display/DialogResult.h"

#include "frame/core/AppError.h"

#include <QApplication>
#include <QCoro/QCoroSignal>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QPointer>
#include <QStandardPaths>

namespace {

// The toolkit's file list writes sizes and dates in the machine's language;
// the application speaks French whatever the machine's, so the list shows
// them in the application's locale instead.
class LocalisedFileList : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        // The toolkit's columns: name, size, type, date modified.
        constexpr int sizeColumn = 1;
        constexpr int modifiedColumn = 3;
        auto *files = qobject_cast<QFileSystemModel *>(sourceModel());
        if (role != Qt::DisplayRole || !files || !index.isValid()
            || (index.column() != sizeColumn && index.column() != modifiedColumn))
            return QIdentityProxyModel::data(index, role);
        const QFileInfo info = files->fileInfo(mapToSource(index));
        if (index.column() == modifiedColumn)
            return QLocale().toString(info.lastModified(), QLocale::ShortFormat);
        if (info.isDir())
            return QIdentityProxyModel::data(index, role);
        return QLocale().formattedDataSize(info.size());
    }
};

// Drawn by the toolkit, not the platform: its texts then follow the
// application's translation and locale, not the system's.
QFileDialog *frenchFileDialog(const QString &title)
{
    auto *dialog = new QFileDialog(QApplication::activeWindow(), title);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setProxyModel(new LocalisedFileList(dialog));
    return dialog;
}

} // namespace

FileDialogs::~FileDialogs() = default;

QString FileDialogs::startingFolder()
{
    // The user's documents, not the folder the program was started from.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QDir(documents).exists())
        return documents;
    return QDir::homePath();
}

QCoro::Task<std::optional<QStringList>> NativeFileDialogs::openFiles(QString title, QStringList extensions)
{
    QStringList patterns;
    for (const QString &extension : extensions)
        patterns << QStringLiteral("*.") + extension << QStringLiteral("*.") + extension.toUpper();
    QPointer<QFileDialog> dialog = frenchFileDialog(title);
    dialog->setFileMode(QFileDialog::ExistingFiles);
    dialog->setDirectory(startingFolder());
    dialog->setNameFilter(QStringLiteral("Documents (%1)").arg(patterns.join(QLatin1Char(' '))));
    dialog->setModal(true);
    dialog->open();
    const int result = co_await dialogResult(dialog.data());
    if (!dialog)
        co_return std::nullopt;
    // Deleted here, not on close: the awaiter resumes after the signal.
    const QStringList files = dialog->selectedFiles();
    dialog->deleteLater();
    if (result != QDialog::Accepted)
        co_return std::nullopt;
    co_return files;
}

QCoro::Task<std::optional<QStringList>> ScriptedFileDialogs::openFiles(QString, QStringList extensions)
{
    askedExtensions.append(extensions);
    if (m_answers.isEmpty())
        co_return std::nullopt;
    const Answer next = m_answers.takeFirst();
    if (!next.error.isEmpty())
        throw AppError(next.error);
    co_return next.paths;
}

QCoro::Task<std::optional<QString>> NativeFileDialogs::saveFile(QString title, QString proposedName)
{
    QPointer<QFileDialog> dialog = frenchFileDialog(title);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setDirectory(startingFolder());
    // A PDF is offered as one: the filter shows the folder's PDFs only, and a
    // name typed without its extension gets it.
    if (proposedName.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) {
        dialog->setNameFilter(QStringLiteral("Documents PDF (*.pdf *.PDF)"));
        dialog->setDefaultSuffix(QStringLiteral("pdf"));
    }
    dialog->selectFile(proposedName);
    dialog->setModal(true);
    dialog->open();
    const int result = co_await dialogResult(dialog.data());
    if (!dialog)
        co_return std::nullopt;
    const QStringList files = dialog->selectedFiles();
    dialog->deleteLater();
    if (result != QDialog::Accepted || files.isEmpty())
        co_return std::nullopt;
    co_return files.first();
}

QCoro::Task<std::optional<QString>> ScriptedFileDialogs::saveFile(QString title, QString proposedName)
{
    askedSaves.append({title, proposedName});
    if (m_saveAnswers.isEmpty())
        co_return std::nullopt;
    const Answer next = m_saveAnswers.takeFirst();
    if (!next.error.isEmpty())
        throw AppError(next.error);
    if (!next.paths || next.paths->isEmpty())
        co_return std::nullopt;
    co_return next.paths->first();
}
