#pragma once

#include "frame/files/SelectedFile.h"
#include "frame/net/ApiResult.h"

#include <QCoro/QCoroTask>
#include <QStringList>

#include <optional>

class FileDialogs;

// How files enter the application: the file dialog, restricted to the types
// the back-end accepts, and the reading of each file whole into memory.
class FileRepository
{
public:
    FileRepository();
    explicit FileRepository(FileDialogs &dialogs);

    // "jpg", "pdf", "jpeg", "png", "webp", in that order.
    static const QStringList &allowedTypes();

    // Cancelled: an empty failure. Otherwise a success with the files read in
    // the dialog's order; each refused file (type, size, unreadable) adds a
    // message and is left out. A failure on the way is a failure with its text.
    QCoro::Task<ApiResult<QList<SelectedFile>>> pickFiles();

    // Offers the proposed name (or "document_" + milliseconds + ".pdf") in the
    // save dialog and writes the bytes to the chosen path: data true with
    // "Fichier enregistré", data false with "Annulation de l'enregistrement"
    // when cancelled, a failure "Erreur lors de l'enregistrement" when anything
    // goes wrong. Never raises.
    QCoro::Task<ApiResult<bool>> saveFileWithDialog(QByteArray bytes, QString proposedName = {});

    // The name a saved PDF is proposed: what it is about, what it is and the
    // day, "Dupont Marie - Ordonnance - 2026-03-05.pdf". Empty parts are left
    // out; characters that no file system takes become a "-".
    static QString pdfFileName(const QStringList &parts, const QDate &day);

    // The checks and the reading shared by the dialog and the drop area.
    static FileReadOutcome readFiles(const QStringList &paths);

    // The largest file we send, a setting ("uploads/maxFileSizeMB", 25 MB by default).
    static qint64 maxFileBytes();
    static void overrideMaxFileBytes(std::optional<qint64> bytes); // for this run only

private:
    QCoro::Task<ApiResult<QList<SelectedFile>>> pick();
    QCoro::Task<ApiResult<bool>> save(QByteArray bytes, QString proposedName);

    FileDialogs &m_dialogs;
};
