#include "frame/app/AppEntry.h"

#include "frame/services/Registrations.h"
#include "frame/storage/LocalStorageService.h"

#include <QLabel>
#include <QMainWindow>
#include <QSettings>

std::unique_ptr<LocalStorageService> AppEntry::defaultStorage()
{
    return std::make_unique<LocalStorageService>(std::make_unique<QSettings>(),
                                                 std::make_unique<KeychainSecretStore>());
}

QCoro::Task<> AppEntry::start(std::unique_ptr<LocalStorageService> storage)
{
    auto *window = new QMainWindow;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(QStringLiteral("Velmor"));
    window->setMinimumSize(900, 600);
    window->setCentralWidget(new QLabel(QStringLiteral("Velmor"), window));
    m_window = window;
    window->show();

    co_await setupDependencies(std::move(storage));
}
