#pragma once

#include "frame/app/RootApp.h"

#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

namespace testing {

// The application's root view in a shown window of the given size, as the
// host puts it on screen.
struct AppWindow
{
    explicit AppWindow(QSize size)
    {
        window.resize(size);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        root = new RootApp(&window);
        layout->addWidget(root);
        window.show();
        exposed = QTest::qWaitForWindowExposed(&window);
    }

    QWidget window;
    RootApp *root = nullptr;
    bool exposed = false;
};

} // namespace testing
