/*
 * Forwards to the repository's file picking and adds only the outer guard.
 */
#include "frame/files/PickFilesUseCase.h"

#include "frame/files/FileRepository.h"
#include "frame/net/RemoteDataSource.h"
#include "frame/services/ServiceLocator.h"

PickFilesUseCase::PickFilesUseCase()
    : m_repository(serviceLocator().get<FileRepository>())
{
}

// Keeps a reference, so the repository must outlive this object and its running tasks.
PickFilesUseCase::PickFilesUseCase(FileRepository &repository)
    : m_repository(repository)
{
}

QCoro::Task<ApiResult<QList<SelectedFile>>> PickFilesUseCase::call()
{
    return guard::asStatus500(m_repository.pickFiles());
}
