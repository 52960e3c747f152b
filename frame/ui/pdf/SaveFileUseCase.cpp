/*
 * Hands a save request straight to a FileRepository, taken from the service locator unless one is
 * given, and returns its task.
 */
#include "frame/ui/pdf/SaveFileUseCase.h"

#include "frame/files/FileRepository.h"
#include "frame/services/ServiceLocator.h"

SaveFileUseCase::SaveFileUseCase()
    : m_repository(serviceLocator().get<FileRepository>())
{
}

QCoro::Task<ApiResult<bool>> SaveFileUseCase::call(SaveFileParams params)
{
    return m_repository.saveFileWithDialog(std::move(params.bytes), std::move(params.proposedName));
}
