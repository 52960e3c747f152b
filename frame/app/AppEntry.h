#pragma once

#include <QCoro/QCoroTask>

#include <memory>

class LocalStorageService;
class QWidget;

// The entry point of the application library, run once by the host on the
// user-interface thread. It shapes and shows the main window, registers the
// services, and puts the root view in the window.
class AppEntry
{
public:
    // The preferences and the credential store of the installed application.
    static std::unique_ptr<LocalStorageService> defaultStorage();

    QCoro::Task<> start(std::unique_ptr<LocalStorageService> storage);

    QWidget *window() const { return m_window; }

private:
    QWidget *m_window = nullptr;
};
