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

    // Offers "document_" + milliseconds + ".pdf" in the save dialog and writes
    // the bytes to the chosen path: data true with "Fichier enregistré", data
    // false with "Annulation de l'enregistrement" when cancelled, a failure
    // "Erreur lors de l'enregistrement" when anything goes wrong. Never raises.
    QCoro::Task<ApiResult<bool>> saveFileWithDialog(QByteArray bytes);

    // The checks and the reading shared by the dialog and the drop area.
    static FileReadOutcome readFiles(const QStringList &paths);

    // The largest file we send, a setting ("uploads/maxFileSizeMB", 25 MB by default).
    static qint64 maxFileBytes();
    static void overrideMaxFileBytes(std::optional<qint64> bytes); // for this run only

private:
    QCoro::Task<ApiResult<QList<SelectedFile>>> pick();
    QCoro::Task<ApiResult<bool>> save(QByteArray bytes);

    FileDialogs &m_dialogs;
};
