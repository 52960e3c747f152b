#include "frame/app/AppEntry.h"

#include "frame/app/RootApp.h"
#include "frame/shell/ScaffoldWithNestedNavigation.h"
#include "frame/core/AppError.h"
#include "frame/services/Registrations.h"
#include "frame/storage/LocalStorageService.h"
#include "frame/theme/Theme.h"
#include "frame/ui/controls/WheelGuard.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QMessageBox>
#include <QSettings>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

std::unique_ptr<LocalStorageService> AppEntry::defaultStorage()
{
    return std::make_unique<LocalStorageService>(std::make_unique<QSettings>(),
                                                 std::make_unique<KeychainSecretStore>());
}

void AppEntry::prepareApplication(QApplication &application)
{
    QApplication::setOrganizationName(QStringLiteral("Velmor"));
    QApplication::setApplicationName(QStringLiteral("Velmor"));
    application.setQuitOnLastWindowClosed(true);
    WheelGuard::install(application);
}

QRect AppEntry::startingFrame(const QRect &available)
{
    const int width = std::max(900, std::min(1280, available.width()));
    const int height = std::max(600, std::min(800, available.height()));
    return QRect(available.x() + (available.width() - width) / 2, available.y() + (available.height() - height) / 2,
                 width, height);
}

void AppEntry::prepareWindow(QWidget *window)
{
    // Each state is left on its own: full screen first, then maximised, then
    // minimised, as the window manager reports them.
    if (window->isFullScreen())
        window->setWindowState(window->windowState() & ~Qt::WindowFullScreen);
    if (window->isMaximized())
        window->setWindowState(window->windowState() & ~Qt::WindowMaximized);
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    // Logical pixels: Qt maps them to the screen with its device pixel ratio.
    window->setMinimumSize(900, 600);
    window->setWindowTitle(QStringLiteral("Velmor"));

    // The show callback: restore once more if it was minimised meanwhile.
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->activateWindow();
    window->raise();
    window->setFocus();
}

QCoro::Task<> AppEntry::start(std::unique_ptr<LocalStorageService> storage)
{
    if (auto *application = qobject_cast<QApplication *>(QCoreApplication::instance()))
        theme::apply(*application);

    auto *window = new QWidget;
    window->setObjectName(QStringLiteral("mainWindow"));
    window->setAttribute(Qt::WA_DeleteOnClose);
    m_window = window;
    // The window has its frame before anything goes in.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        window->setGeometry(startingFrame(screen->availableGeometry()));
    // The window set-up runs on its own; start-up does not wait for it.
    QPointer<QWidget> guarded(window);
    QTimer::singleShot(0, window, [guarded] {
        if (guarded)
            prepareWindow(guarded);
    });

    QString failure;
    try {
        co_await setupDependencies(std::move(storage));
    } catch (const std::exception &error) {
        failure = errorText(error);
    } catch (...) {
        failure = QStringLiteral("erreur inconnue");
    }
    if (!failure.isEmpty()) {
        if (!m_window)
            co_return;
        QMessageBox *box = new QMessageBox(QMessageBox::Critical, QStringLiteral("Velmor"),
                                           QStringLiteral("Velmor n'a pas pu démarrer."), QMessageBox::NoButton,
                                           m_window);
        // Our own button: Qt's standard ones read "Close" without a translation.
        box->addButton(QStringLiteral("Fermer"), QMessageBox::RejectRole);
        box->setObjectName(QStringLiteral("startupErrorDialog"));
        box->setInformativeText(QStringLiteral("La préparation des services a échoué\u00a0: %1\n\n"
                                               "Fermez l'application puis relancez-la. Si le problème persiste, "
                                               "contactez votre support technique.")
                                    .arg(failure));
        box->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(box, &QMessageBox::finished, m_window.data(), &QWidget::close);
        box->open();
        co_return;
    }
    if (!m_window)
        co_return;
    // Putting the root view in keeps the frame the window was given.
    const QRect frame = m_window->geometry();
    auto *layout = new QVBoxLayout(m_window);
    layout->setContentsMargins(0, 0, 0, 0);
    m_root = new RootApp(m_window);
    layout->addWidget(m_root);
    m_window->setGeometry(frame);
}
