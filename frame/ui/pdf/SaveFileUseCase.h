#pragma once

#include "frame/net/ApiResult.h"

#include <QByteArray>

class FileRepository;

struct SaveFileParams
{
    QByteArray bytes;
    // The name the save dialog proposes; empty for the default one.
    QString proposedName;
};

// Saves bytes where the user chooses; see FileRepository::saveFileWithDialog.
class SaveFileUseCase
{
public:
    SaveFileUseCase();
    explicit SaveFileUseCase(FileRepository &repository) : m_repository(repository) {}

    QCoro::Task<ApiResult<bool>> call(SaveFileParams params);

private:
    FileRepository &m_repository;
};
