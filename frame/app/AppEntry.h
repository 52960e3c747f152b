#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QRect>
#include "frame/app/RootApp.h"

#include <memory>

class LocalStorageService;
class QWidget;
class RootApp;

// The entry point of the application library, run once by the host on the
// user-interface thread. It shapes and shows the main window without waiting
// for it, registers the services, and puts the root view in the window. A
// failure while preparing the services shows a clear error dialog instead of
// a blank window.
class QApplication;

class AppEntry
{
public:
    // The preferences and the credential store of the installed application.
    static std::unique_ptr<LocalStorageService> defaultStorage();

    // What the program sets before anything else: the application's names,
    // and that it ends when its last window closes (said outright: it is the
    // rule of a desktop application here, whatever the platform's default),
    // and that the wheel leaves alone the controls not given focus.
    static void prepareApplication(QApplication &application);

    // Where the window opens: 1280 × 800 centred on the screen's available
    // area, shrunk to fit a smaller screen but never below 900 × 600.
    static QRect startingFrame(const QRect &available);

    // Completes once the root view is attached (or the error dialog shown).
    QCoro::Task<> start(std::unique_ptr<LocalStorageService> storage);

    QWidget *window() const { return m_window; }
    RootApp *root() const { return m_root; }
    // False when preparing the services failed.
    bool isStarted() const { return m_root != nullptr; }

    // The window options: out of full screen, unmaximised, restored, at least
    // 900 × 600, titled "Velmor"; then shown as the active window.
    static void prepareWindow(QWidget *window);

private:
    QPointer<QWidget> m_window;
    QPointer<RootApp> m_root;
};
