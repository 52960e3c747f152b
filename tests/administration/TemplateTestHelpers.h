#pragma once

#include "administration/AdministrationPage.h"
#include "administration/templates/DocumentTemplateList.h"
#include "frame/routing/Router.h"
#include "frame/shell/PushedPage.h"
#include "frame/shell/ScaffoldWithNestedNavigation.h"
#include "frame/ui/controls/CancelEntryButton.h"
#include "frame/ui/controls/LoadingButton.h"
#include "frame/ui/controls/HtmlEditor.h"
#include "standin/TemplateStore.h"
#include "tests/administration/AdminTestHelpers.h"
#include "tests/support/AppWindow.h"
#include "tests/support/StandinFixture.h"

#include <QMenu>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

namespace templatetest {

inline const QString listPath = QStringLiteral("/api/v1/Administrations/models-documents");

// The administration's "Modèles de documents" in a shown window, loaded.
struct TemplateSection
{
    std::unique_ptr<testing::AppWindow> app;

    AdministrationPage *page() const
    {
        return qobject_cast<AdministrationPage *>(app->root->shell()->currentPage());
    }
    DocumentTemplateList *list() const { return page() ? qobject_cast<DocumentTemplateList *>(page()->section()) : nullptr; }

    // Opens the section; false when it did not show.
    bool open(QSize size = QSize(1400, 900))
    {
        // The size has to suit a wide layout unless the test passes its own. A second call builds
        // the new window before the old one is destroyed.
        app = std::make_unique<testing::AppWindow>(size);
        appRouter().go(QStringLiteral("/administration"));
        if (!page())
            return false;
        QTest::mouseClick(page()->tile(4), Qt::LeftButton);
        return list() != nullptr;
    }

    QStringList titles() const
    {
        QStringList shown;
        for (int row = 0; row < list()->table()->rowCount(); ++row)
            shown << list()->table()->item(row, 0)->text();
        return shown;
    }

    int rowOf(const QString &title) const { return int(titles().indexOf(title)); }

    // Gives null for an unknown title, for a cell without a widget and for a name no button bears.
    QToolButton *rowButton(const QString &title, const QString &name) const
    {
        const int row = rowOf(title);
        if (row < 0)
            return nullptr;
        QWidget *cell = list()->table()->cellWidget(row, 3);
        return cell ? cell->findChild<QToolButton *>(name) : nullptr;
    }

    // The cast gives both branches the common type QWidget *, without which the conditional would
    // not compile.
    QWidget *pushed() const { return pushedPageOver(list() ? static_cast<QWidget *>(list()) : page()); }
};

inline QStringList storedTitles(standin::StandinServer &server, qsizetype from, qsizetype count)
{
    QStringList titles;
    const auto &items = server.practice().part<standin::TemplateStore>().templates;
    // A range past the end is cut short: with 5 templates, from 3 and count 4 stop at 5 and give
    // two titles.
    for (qsizetype i = from; i < qMin(items.size(), from + count); ++i)
        titles << items[i].title;
    return titles;
}

// Whether the toast on screen has this title and a message holding `message`.
inline bool toastShows(const QString &title, const QString &message)
{
    const QStringList parts = admintest::toastText().split(QLatin1Char('|'));
    return !parts.isEmpty() && parts.first() == title && admintest::toastText().contains(message);
}

// Returns a reference, so a test can change the stored templates in place.
inline standin::TemplateStore &store(standin::StandinServer &server)
{
    return server.practice().part<standin::TemplateStore>();
}

} // namespace templatetest
