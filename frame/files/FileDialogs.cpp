#include "frame/files/FileDialogs.h"

#include "frame/core/AppError.h"

#include <QApplication>
#include <QCoro/QCoroSignal>
#include <QFileDialog>
#include <QPointer>

FileDialogs::~FileDialogs() = default;

QCoro::Task<std::optional<QStringList>> NativeFileDialogs::openFiles(QString title, QStringList extensions)
{
    QStringList patterns;
    for (const QString &extension : extensions)
        patterns << QStringLiteral("*.") + extension << QStringLiteral("*.") + extension.toUpper();
    QPointer<QFileDialog> dialog = new QFileDialog(QApplication::activeWindow(), title);
    dialog->setFileMode(QFileDialog::ExistingFiles);
    dialog->setNameFilter(QStringLiteral("Documents (%1)").arg(patterns.join(QLatin1Char(' '))));
    dialog->setModal(true);
    dialog->open();
    const int result = co_await qCoro(dialog.data(), &QDialog::finished);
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
