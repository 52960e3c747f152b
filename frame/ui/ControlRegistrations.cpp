#include "frame/files/FileDialogs.h"
#include "frame/files/FileRepository.h"
#include "frame/files/PickFilesUseCase.h"
#include "frame/services/ServiceLocator.h"
#include "frame/ui/pdf/PrintSink.h"
#include "frame/ui/pdf/SaveFileUseCase.h"

// Repositories and use cases of the shared controls (files, printing); each is a lazy singleton.
// The file dialogs and the printer are the native ones; tests and screenshots register scripted ones over them.
void registerControlServices(ServiceLocator &locator)
{
    locator.registerLazySingleton<FileDialogs>([] { return std::make_unique<NativeFileDialogs>(); });
    locator.registerLazySingleton<FileRepository>();
    locator.registerLazySingleton<PickFilesUseCase>();
    locator.registerLazySingleton<SaveFileUseCase>();
    locator.registerLazySingleton<PrintSink>([] { return PrintSink::systemPrinter(); });
}
