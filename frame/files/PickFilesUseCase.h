#pragma once

#include "frame/files/SelectedFile.h"
#include "frame/net/ApiResult.h"

#include <QCoro/QCoroTask>

class FileRepository;

// Runs the file dialog; whatever escapes becomes a failed result with status 500.
class PickFilesUseCase
{
public:
    PickFilesUseCase();
    explicit PickFilesUseCase(FileRepository &repository);

    QCoro::Task<ApiResult<QList<SelectedFile>>> call();

private:
    FileRepository &m_repository;
};
