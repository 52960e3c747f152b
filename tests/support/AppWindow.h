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
        // A window never shown fails the test that made it, here for all.
        if (!QTest::qWaitForWindowExposed(&window))
            QTest::qFail("the application's window was never shown", __FILE__, __LINE__);
    }

    QWidget window;
    RootApp *root = nullptr;
};

} // namespace testing
