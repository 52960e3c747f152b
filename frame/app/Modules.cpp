#include "frame/app/Modules.h"

#include "frame/core/AppError.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLibrary>

#include <dlfcn.h>

#include <memory>

namespace modules {

namespace {

// The folder of the App library itself: the modules are built and installed
// beside it, wherever the program that links it lives.
QString libraryFolder()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void *>(&resolve), &info) && info.dli_fname)
        return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
    return {};
}

} // namespace

void *resolve(const QString &name, const char *symbol)
{
    // Loaded once for the run and never unloaded: the objects a module made
    // (and their code) live as long as the application.
    static QHash<QString, std::shared_ptr<QLibrary>> loaded;
    std::shared_ptr<QLibrary> &library = loaded[name];
    if (!library) {
        library = std::make_shared<QLibrary>(QDir(libraryFolder()).filePath(name));
        if (!library->load()) {
            // Not beside the library: wherever the system finds libraries.
            library = std::make_shared<QLibrary>(name);
            library->load();
        }
    }
    if (!library->isLoaded()) {
        const QString reason = library->errorString();
        library.reset();
        throw AppError(QStringLiteral("Un composant de Velmor est introuvable (%1)\u00a0: %2").arg(name, reason));
    }
    if (void *address = reinterpret_cast<void *>(library->resolve(symbol)))
        return address;
    throw AppError(QStringLiteral("Un composant de Velmor est incomplet (%1).").arg(name));
}

} // namespace modules
