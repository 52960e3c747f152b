// "Comptes utilisateurs" and the creation form, clicked and typed against
// the stand-in: filters, sort, selection, the deletion that the back-end
// cannot do, and the accounts created by role.
#include "administration/AdministrationPage.h"
#include "administration/users/UserAccountsTable.h"
#include "administration/users/UserCreationForm.h"
#include "administration/users/UserFilterPanel.h"
#include "frame/app/RootApp.h"
#include "frame/routing/Router.h"
#include "frame/shell/ScaffoldWithNestedNavigation.h"
#include "frame/theme/Contrast.h"
#include "frame/ui/controls/AppDropdown.h"
#include "frame/ui/controls/CancelEntryButton.h"
#include "frame/ui/controls/FieldBox.h"
#include "frame/ui/controls/LoadingButton.h"
#include "frame/ui/display/ElidedLabel.h"
#include "frame/ui/display/LoadErrorView.h"
#include "frame/ui/display/SidePanel.h"
#include "tests/administration/AdminTestHelpers.h"
#include "tests/support/AppWindow.h"
#include "tests/support/LayoutCheck.h"
#include "tests/support/QuestionCount.h"
#include "tests/support/ReopenedRows.h"
#include "standin/Failures.h"
#include "tests/support/StandinFixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

using namespace admintest;
using standin::Failure;
using standin::RecordedRequest;

namespace {

standin::User staff(int id, const char *name, const char *email, const char *role)
{
    standin::User user;
    user.id = id;
    user.userName = QString::fromUtf8(name);
    user.email = QString::fromUtf8(email);
    user.role = QString::fromUtf8(role);
    user.password = QStringLiteral("Atlas-Test-2026");
    return user;
}

// Reads the full text, not the painted one, so a name shortened with an ellipsis still compares
// equal. A row without the label gives an empty string.
QString rowName(QWidget *row)
{
    auto *label = row->findChild<ElidedLabel *>(QStringLiteral("userNameText"));
    return label ? label->fullText() : QString();
}

} // namespace

// init() prepares the server and its accounts but opens no window. That is left to openTable(), so
// a test can still choose the window size, add accounts or script a failure first.
class TestAdminUsers : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<StandinFixture> fixture;
    // Null until openTable() has run. Declared after the fixture, so it would also be destroyed
    // before it.
    std::unique_ptr<testing::AppWindow> app;

    // Needs an open window. The result is null when the shell shows a page of another type.
    AdministrationPage *page() const { return qobject_cast<AdministrationPage *>(app->root->shell()->currentPage()); }

    // Opens a window of the given size, goes to the administration page, clicks the tile with
    // index 3 and waits for the first load to end. Returns null if the section shown is not the
    // accounts table.
    UserAccountsTable *openTable(QSize size = {1280, 860})
    {
        app = std::make_unique<testing::AppWindow>(size);
        appRouter().go(QStringLiteral("/administration"));
        QTest::mouseClick(page()->tile(3), Qt::LeftButton);
        auto *table = qobject_cast<UserAccountsTable *>(page()->section());
        // QTRY_VERIFY contains a plain return, which would not compile in a function that returns
        // a pointer, hence the void lambda. On a timeout the failure is recorded, but only the
        // lambda is left and the table is still returned.
        if (table)
            [&] { QTRY_VERIFY(!table->state().isLoading); }();
        return table;
    }

    // Keeps the order of rows(), so comparing with a list checks the sort as well as the filter.
    static QStringList shownNames(UserAccountsTable *table)
    {
        QStringList names;
        for (QWidget *row : table->rows())
            names << rowName(row);
        return names;
    }

    // Returns null for a name that is not shown. Sorting or reloading builds new rows, so look the
    // row up again instead of keeping the pointer.
    static QWidget *rowOf(UserAccountsTable *table, const QString &name)
    {
        for (QWidget *row : table->rows())
            if (rowName(row) == name)
                return row;
        return nullptr;
    }

    // The overlay is read straight after the click, without waiting. Fetch it anew for each
    // opening, since overlay() turns null once the panel has closed.
    static UserFilterOverlay *openFilter(UserAccountsTable *table)
    {
        QTest::mouseClick(table->filterPanel(), Qt::LeftButton);
        return table->filterPanel()->overlay();
    }

    // Only clicks the button; callers wait for the new rows or the dot themselves.
    static void applyFilter(UserFilterOverlay *overlay)
    {
        QTest::mouseClick(overlay->findChild<LoadingButton *>(QStringLiteral("filterApplyButton")), Qt::LeftButton);
    }

    // Returns null when no side panel appears before the wait times out, or when the panel holds
    // no creation form. Tests can then stop on QVERIFY(form) before using it.
    UserCreationForm *openCreation(UserAccountsTable *table)
    {
        QTest::mouseClick(table->newUserButton(), Qt::LeftButton);
        if (!QTest::qWaitFor([] { return currentSidePanel() != nullptr; }))
            return nullptr;
        return currentSidePanel() ? currentSidePanel()->findChild<UserCreationForm *>() : nullptr;
    }

    // Role identifiers start at 1 and list positions at 0, so role 3 is index 2. setCurrentIndex()
    // does not emit activated(), which Qt keeps for a choice made by the user, so the signal is
    // emitted by hand. Do not pass 0: it would become index -1 and clear the choice.
    static void chooseRole(UserCreationForm *form, int roleId)
    {
        QComboBox *combo = form->roleDropdown()->comboBox();
        combo->setCurrentIndex(roleId - 1);
        Q_EMIT combo->activated(roleId - 1);
    }

private Q_SLOTS:
    void init()
    {
        fixture = std::make_unique<StandinFixture>();
        fixture->signInAs(QStringLiteral("admin"));
        // The router is reached through a global function, so a route left by an earlier test has
        // to be cleared.
        appRouter().reset();
        QList<standin::User> &users = fixture->server().practice().users;
        // Copied by value, because replacing the list below may invalidate what findUser() points
        // to.
        const standin::User admin = *fixture->server().practice().findUser(QStringLiteral("admin"));
        // The accounts are chosen to tell rules apart. Zoé has a capital and an accent, h.benali
        // has "dr" only in the e-mail, and the secretary's role is stored once without and once
        // with its accent.
        users = {admin,
                 staff(21, "Zoé", "zoe@cabinet-atlas.ma", "Administrateur"),
                 staff(22, "dr.martin", "martin@cabinet-atlas.ma", "Docteur"),
                 staff(23, "alice", "alice@cabinet-atlas.ma", "Docteur"),
                 staff(24, "h.benali", "dr.benali@cabinet-atlas.ma", "Remplaçant"),
                 staff(25, "accueil", "accueil@cabinet-atlas.ma", "Secretaire"),
                 staff(26, "n.tazi", "n.tazi@cabinet-atlas.ma", "Secrétaire")};
    }
    // Takes things down in reverse: the window first, then the route, and last the fixture with
    // the server the widgets talk to.
    void cleanup()
    {
        app.reset();
        appRouter().reset();
        fixture.reset();
    }

    // In a small window the headings and the names are read whole: each
    // e-mail goes under its name instead of squeezing a column of its own.
    void aSmallWindowKeepsTheHeadingsAndNamesWhole_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("narrow");
        QTest::newRow("900 x 600") << QSize(900, 600) << true;
        QTest::newRow("1280 x 860") << QSize(1280, 860) << false;
    }
    void aSmallWindowKeepsTheHeadingsAndNamesWhole()
    {
        QFETCH(QSize, size);
        QFETCH(bool, narrow);
        // The long name and e-mail are what strain the columns. They are added before the table
        // opens so that the first load includes them.
        fixture->server().practice().users.append(staff(27, "dr.benabdeljalil", "m.benabdeljalil@cabinet-atlas.ma", "Docteur"));
        UserAccountsTable *table = openTable(size);
        QVERIFY(table);
        QTRY_VERIFY(table->showsTable() && !table->rows().isEmpty());
        // Retried, because the table settles on its layout only after the window has its size.
        QTRY_COMPARE(table->isNarrow(), narrow);
        for (UserAccountsState::SortColumn column :
             {UserAccountsState::SortColumn::userName, UserAccountsState::SortColumn::role}) {
            QPushButton *heading = table->heading(column);
            // A button at least as wide as its size hint has room for its whole text.
            QVERIFY2(heading->width() >= heading->sizeHint().width(),
                     qPrintable(QStringLiteral("\"%1\" %2 px wide, needs %3").arg(heading->text()).arg(heading->width())
                                    .arg(heading->sizeHint().width())));
        }
        // Rows built anew show once the event loop has laid them out.
        QWidget *row = nullptr;
        // The row is looked up again at each try, so the pointer ends on a row that is currently
        // shown, not on one already replaced.
        QTRY_VERIFY((row = rowOf(table, QStringLiteral("dr.benabdeljalil"))) && row->isVisible());
        auto *name = row->findChild<ElidedLabel *>(QStringLiteral("userNameText"));
        QVERIFY(name);
        QVERIFY2(!name->isElided(), qPrintable(name->text()));
        auto *under = row->findChild<QLabel *>(QStringLiteral("userEmailUnder"));
        auto *email = row->findChild<QLabel *>(QStringLiteral("userEmailText"));
        // Just one of the two e-mail labels may show: the one under the name when narrow, the
        // column's own otherwise.
        QCOMPARE(under->isVisible(), narrow);
        QCOMPARE(email->isVisible(), !narrow);
        // The table as a whole must also be free of layout faults; the faults found become the
        // failure message.
        QTRY_VERIFY2(layoutcheck::faults(table).isEmpty(), qPrintable(layoutcheck::faults(table).join(QLatin1Char('\n'))));
    }

    // A role's chip reads at 4.5:1 at least, its text on its tint as they
    // are painted, for each role and for one the application does not know.
    void roleChipsReadAtFourPointFiveToOne_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("role");
        QTest::newRow("Administrateur") << "Zoé" << "Administrateur";
        QTest::newRow("Docteur") << "dr.martin" << "Docteur";
        QTest::newRow("Remplaçant") << "h.benali" << "Remplaçant";
        // The account accueil is stored with "Secretaire", yet its chip must read "Secrétaire".
        QTest::newRow("Secrétaire") << "accueil" << "Secrétaire";
        // This account is not among those of init(); the test appends it before opening the table.
        QTest::newRow("a role of its own") << "stagiaire" << "Stagiaire";
    }
    void roleChipsReadAtFourPointFiveToOne()
    {
        QFETCH(QString, user);
        QFETCH(QString, role);
        fixture->server().practice().users.append(staff(28, "stagiaire", "stage@cabinet-atlas.ma", "Stagiaire"));
        UserAccountsTable *table = openTable();
        QVERIFY(table);
        QWidget *row = nullptr;
        QTRY_VERIFY((row = rowOf(table, user)) && row->isVisible());
        auto *chip = row->findChild<QLabel *>(QStringLiteral("roleChip"));
        QVERIFY(chip);
        QCOMPARE(chip->text(), role);
        // A style sheet reaches the palette when the widget is polished. Without this call the
        // colours read next could be the defaults.
        chip->ensurePolished();
        const QColor text = chip->palette().color(chip->foregroundRole());
        // The background goes through shownOver() first, so the ratio is taken against the colour
        // as seen and not the raw palette entry.
        const QColor tint = theme::shownOver(chip->palette().color(chip->backgroundRole()));
        const double ratio = theme::contrastRatio(text, tint);
        QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1 on %2 reads at %3:1")
                                              .arg(text.name(), tint.name()).arg(ratio, 0, 'f', 2)));
    }

    // The scenario string, not the row's title, selects the branch below, so a new row needs a
    // branch of its own.
    void filtersSortsAndSelects_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::newRow("«DR» finds a name and an e-mail") << "search";
        QTest::newRow("Secretaire misses Secrétaire") << "role";
        QTest::newRow("Zoé sorts before alice") << "sort";
        QTest::newRow("Inactifs alone shows the dot") << "inactive";
        QTest::newRow("two selected rows filtered out") << "hiddenSelection";
        QTest::newRow("a panel closed unapplied") << "closedUnapplied";
        QTest::newRow("a failed first load") << "failedFirstLoad";
        QTest::newRow("a failed reload keeps the rows") << "failedReload";
    }
    void filtersSortsAndSelects()
    {
        QFETCH(QString, scenario);
        // Scripted ahead of openTable(), because opening the table sends the first request. The
        // other scenarios start from a good load.
        if (scenario == QLatin1String("failedFirstLoad"))
            fixture->server().fail("GET", "/api/v1/users", Failure{.status = 500});
        UserAccountsTable *table = openTable();
        QVERIFY(table);
        // The order the table opens with: ascending by user name, comparing case, so the capital Z
        // of Zoé comes before the lower-case names.
        const QStringList all{"Zoé", "accueil", "admin", "alice", "dr.martin", "h.benali", "n.tazi"};

        if (scenario == QLatin1String("search")) {
            UserFilterOverlay *overlay = openFilter(table);
            // The search ignores case. "DR" finds dr.martin by name and h.benali through
            // dr.benali@cabinet-atlas.ma.
            typeText(overlay->searchField(), QStringLiteral("DR"));
            applyFilter(overlay);
            QTRY_COMPARE(shownNames(table), (QStringList{"dr.martin", "h.benali"}));
            QVERIFY(table->filterPanel()->showsDot());
        } else if (scenario == QLatin1String("role")) {
            UserFilterOverlay *overlay = openFilter(table);
            // The chip reads in French; the back-end's "Secretaire" stays what is filtered on.
            QCOMPARE(overlay->chip(QStringLiteral("roleSecretaire"))->text(), QStringLiteral("Secrétaire"));
            QTest::mouseClick(overlay->chip(QStringLiteral("roleSecretaire")), Qt::LeftButton);
            QVERIFY(overlay->chip(QStringLiteral("roleSecretaire"))->isChecked());
            QVERIFY(!overlay->chip(QStringLiteral("roleAll"))->isChecked());
            applyFilter(overlay);
            // n.tazi, stored with the accented "Secrétaire", is left out: the filter compares the
            // stored spelling exactly.
            QTRY_COMPARE(shownNames(table), QStringList{"accueil"});
            QStringList roles;
            for (QLabel *chip : table->findChildren<QLabel *>(QStringLiteral("roleChip")))
                roles << chip->text();
            // The chip in the row of accueil shows the accented form too, although that account is
            // stored without the accent.
            QVERIFY(roles.contains(QStringLiteral("Secrétaire")));
            QVERIFY(!roles.contains(QStringLiteral("Secretaire")));
        } else if (scenario == QLatin1String("sort")) {
            QCOMPARE(shownNames(table), all);
            // The table is already sorted by name, so a click on that heading reverses it: n.tazi
            // comes first and Zoé last.
            QTest::mouseClick(table->heading(UserAccountsState::SortColumn::userName), Qt::LeftButton);
            QCOMPARE(shownNames(table).first(), QStringLiteral("n.tazi"));
            QCOMPARE(shownNames(table).last(), QStringLiteral("Zoé"));
            // A click on another heading sorts upwards by that column. admin stays before Zoé and
            // dr.martin before alice, as loaded and not as the alphabet has it. "Secretaire"
            // precedes "Secrétaire" because plain e sorts before é.
            QTest::mouseClick(table->heading(UserAccountsState::SortColumn::role), Qt::LeftButton);
            // Equal roles keep the order of the list as loaded.
            QCOMPARE(shownNames(table), (QStringList{"admin", "Zoé", "dr.martin", "alice", "h.benali", "accueil", "n.tazi"}));
        } else if (scenario == QLatin1String("inactive")) {
            UserFilterOverlay *overlay = openFilter(table);
            QTest::mouseClick(overlay->chip(QStringLiteral("statusInactive")), Qt::LeftButton);
            applyFilter(overlay);
            // The status chip counts as an active filter and lights the dot, yet all seven rows
            // remain.
            QTRY_VERIFY(table->filterPanel()->showsDot());
            QCOMPARE(shownNames(table), all);
            // Once applied, a choice is still there when the panel is opened again.
            overlay = openFilter(table);
            QVERIFY(overlay->chip(QStringLiteral("statusInactive"))->isChecked());
            // No account contains this word, so the empty state appears.
            typeText(overlay->searchField(), QStringLiteral("personne"));
            applyFilter(overlay);
            QTRY_VERIFY(!table->showsTable());
            QCOMPARE(table->emptyTitle()->text(), QStringLiteral("Aucun utilisateur trouvé"));
            QCOMPARE(table->emptyText()->text(), QStringLiteral("Essayez de modifier vos critères de recherche"));
            // The filters emptied the table, not a lack of accounts, so the empty state does not
            // offer to create one.
            QVERIFY(table->emptyCreateButton()->isHidden());
        } else if (scenario == QLatin1String("hiddenSelection")) {
            // The click lands in the row's name column: wait until the row is laid out that wide.
            QTRY_VERIFY(rowOf(table, QStringLiteral("dr.martin"))->width() > 400);
            QTest::mouseClick(rowOf(table, QStringLiteral("dr.martin")), Qt::LeftButton, {}, QPoint(400, 10));
            // One selected row takes the singular; two take the plural further down.
            QCOMPARE(table->selectionChip()->text(), QStringLiteral("1 sélectionné"));
            QCOMPARE(table->deleteSelectedButton()->toolTip(), QStringLiteral("Supprimer (1)"));
            // Selects through the check box, whereas dr.martin was selected by a click on the row.
            rowOf(table, QStringLiteral("alice"))->findChild<QCheckBox *>(QStringLiteral("rowCheck"))->click();
            UserFilterOverlay *overlay = openFilter(table);
            QTest::mouseClick(overlay->chip(QStringLiteral("roleSecretaire")), Qt::LeftButton);
            applyFilter(overlay);
            // accueil alone is shown and it is not selected; the two selected accounts are now
            // hidden by the filter.
            QTRY_COMPARE(shownNames(table), QStringList{"accueil"});
            // Two hidden rows selected, one visible: select all stays empty.
            QVERIFY(!table->selectAllBox()->isChecked());
            QCOMPARE(table->selectionChip()->text(), QStringLiteral("2 sélectionnés"));
            QString asked;
            // Registered before the click on delete, because a modal dialog can run its own event
            // loop and hold up the lines after it. The handler only collects the texts: a QVERIFY
            // inside it would leave the lambda and not the test.
            testing::onNextModal([&asked](QWidget *dialog) {
                for (QLabel *label : dialog->findChildren<QLabel *>())
                    asked += label->text() + QLatin1Char('|');
                dialog->findChild<QPushButton *>(QStringLiteral("confirmButton"))->click();
            });
            table->deleteSelectedButton()->click();
            QTRY_VERIFY(toastText().contains(QStringLiteral("Suppression impossible")));
            // The question counts both hidden accounts, not just the rows on show.
            QVERIFY(asked.contains(QStringLiteral("Voulez-vous vraiment supprimer 2 utilisateurs\u00a0?")));
            QVERIFY(toastText().contains(QStringLiteral("Le serveur ne permet pas de supprimer un compte\u00a0: rien n'a été supprimé.")));
            // The selection is emptied even though no account was deleted.
            QVERIFY(table->state().selectedIds.isEmpty());
            QVERIFY(table->selectionChip()->isHidden());
        } else if (scenario == QLatin1String("closedUnapplied")) {
            UserFilterOverlay *overlay = openFilter(table);
            typeText(overlay->searchField(), QStringLiteral("zoé"));
            // Two edits, a text and a role, are left in the panel without pressing apply.
            QTest::mouseClick(overlay->chip(QStringLiteral("roleDocteur")), Qt::LeftButton);
            QTest::mouseClick(overlay->findChild<QToolButton *>(QStringLiteral("filterCloseButton")), Qt::LeftButton);
            QTRY_VERIFY(!table->filterPanel()->overlay());
            // A sort rebuilds the rows: the dropped edits do not show.
            QTest::mouseClick(table->heading(UserAccountsState::SortColumn::email), Qt::LeftButton);
            QCOMPARE(shownNames(table).size(), all.size());
            QVERIFY(!table->filterPanel()->showsDot());
            overlay = openFilter(table);
            // The panel opens with the filter in force, which is none, and not with the abandoned
            // edits.
            QCOMPARE(overlay->searchField()->text(), QString());
            QVERIFY(overlay->chip(QStringLiteral("roleAll"))->isChecked());
            // The barrier drops them too.
            typeText(overlay->searchField(), QStringLiteral("zoé"));
            // Five pixels from the lower left corner of the overlay, away from the panel's own
            // controls, so the click lands on the barrier.
            QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(5, overlay->height() - 5));
            QTRY_VERIFY(!table->filterPanel()->overlay());
            QCOMPARE(shownNames(table).size(), all.size());
        } else if (scenario == QLatin1String("failedFirstLoad")) {
            QVERIFY(!table->showsTable());
            // Said as a failure, never as a practice without users, with a way to try again.
            QVERIFY(!table->emptyTitle()->isVisible());
            QVERIFY(table->errorView()->isVisible());
            // The status code of the failed request is part of the message.
            QVERIFY(table->errorView()->message().contains(QStringLiteral("500")));
            QCOMPARE(table->errorView()->findChild<QLabel *>(QStringLiteral("loadErrorTitle"))->text(),
                     QStringLiteral("Erreur lors du chargement des utilisateurs"));
            // The scripted failure would answer the retry as well, so it is removed first.
            fixture->server().clearFailures();
            QTest::mouseClick(table->errorView()->retryButton(), Qt::LeftButton);
            QTRY_VERIFY(table->showsTable());
            QCOMPARE(shownNames(table), all);
        } else if (scenario == QLatin1String("failedReload")) {
            // Scripted only now, after a good first load, so that it meets the reload.
            fixture->server().fail("GET", "/api/v1/users", Failure{.status = 503});
            // Opening the form and closing it untouched is enough to make the table read its list
            // again.
            UserCreationForm *form = openCreation(table);
            QVERIFY(form);
            form->findChild<QToolButton *>(QStringLiteral("closePanelButton"))->click();
            QTRY_VERIFY(toastText().contains(QStringLiteral("Erreur lors du chargement des utilisateurs")));
            // One request for the first load and one for the reload: the failed reload is not
            // repeated by itself.
            QCOMPARE(fixture->server().requestsTo(QStringLiteral("/api/v1/users")).size(), 2);
            QCOMPARE(shownNames(table), all);
        }
    }

    void selectAllTicksEveryVisibleRow()
    {
        UserAccountsTable *table = openTable();
        table->selectAllBox()->click();
        // Seven is the number of accounts set in init(), all of them visible without a filter.
        QCOMPARE(table->state().selectedIds.size(), 7);
        QVERIFY(table->selectAllBox()->isChecked());
        // Deselecting empties the selection and unticks the select-all box along with it.
        table->deselectButton()->click();
        QVERIFY(table->state().selectedIds.isEmpty());
        QVERIFY(!table->selectAllBox()->isChecked());
    }

    // Role 0 means that no role is chosen, which shows the same rows as Administrateur. Docteur
    // and Remplaçant share the longest list; a secretary gets the name and sex rows but neither
    // speciality nor INPE.
    void creationRowsFollowTheRole_data()
    {
        QTest::addColumn<int>("roleId");
        QTest::addColumn<QStringList>("rows");
        // What every role shows comes first: a role adds and takes rows below it.
        const QStringList base{"userNameField", "roleDropdown", "passwordField", "emailField"};
        QTest::newRow("no role") << 0 << base;
        QTest::newRow("Administrateur") << 1 << base;
        QTest::newRow("Docteur") << 2
                                 << (base + QStringList{"lastNameField", "firstNameField", "sexRow",
                                                        "specialityDropdown", "inpeField"});
        QTest::newRow("Secrétaire") << 3 << (base + QStringList{"lastNameField", "firstNameField", "sexRow"});
        QTest::newRow("Remplaçant") << 4
                                    << (base + QStringList{"lastNameField", "firstNameField", "sexRow",
                                                           "specialityDropdown", "inpeField"});
    }
    void creationRowsFollowTheRole()
    {
        QFETCH(int, roleId);
        QFETCH(QStringList, rows);
        UserAccountsTable *table = openTable();
        UserCreationForm *form = openCreation(table);
        QVERIFY(form);
        QLineEdit *name = qobject_cast<QLineEdit *>(form->field(QStringLiteral("userNameField"))->editor());
        // Focus and text are set before the role is chosen, so that the checks below can tell
        // whether the change of rows disturbed them.
        name->setFocus();
        typeText(name, QStringLiteral("n.amrani"));
        // chooseRole() cannot take 0, so the row without a role leaves the drop-down alone.
        if (roleId)
            chooseRole(form, roleId);
        // The order is compared as well as the presence of the rows.
        QCOMPARE(form->shownRows(), rows);
        auto *role = form->findChild<AppDropdown *>(QStringLiteral("roleDropdown"));
        QVERIFY(role);
        QCOMPARE(role->findChild<FieldBox *>()->labelWidget()->text(), QStringLiteral("Rôle"));
        // Rows change in place: the field being typed in keeps the focus and its text.
        QCOMPARE(form->window()->focusWidget(), name);
        QCOMPARE(name->text(), QStringLiteral("n.amrani"));
        QLineEdit *last = qobject_cast<QLineEdit *>(form->field(QStringLiteral("lastNameField"))->editor());
        // Only the roles that show a last name reach this part, where the field turns typing into
        // capitals: "el amrani" becomes "EL AMRANI".
        if (!last->isHidden() && last->isVisible()) {
            last->setFocus();
            typeText(last, QStringLiteral("el amrani"));
            QCOMPARE(last->text(), QStringLiteral("EL AMRANI"));
        }
    }

    // The e-mail being typed while a role is picked from the drop-down's list
    // stays under the pointer: the rows the role brings come below it, and a
    // click where the e-mail was goes on typing the e-mail.
    void rowsARoleBringsDoNotMoveTheFieldBeingTyped_data()
    {
        QTest::addColumn<int>("roleId");
        QTest::newRow("Docteur") << 2;
        QTest::newRow("Secrétaire") << 3;
    }
    void rowsARoleBringsDoNotMoveTheFieldBeingTyped()
    {
        QFETCH(int, roleId);
        UserCreationForm *form = openCreation(openTable());
        QVERIFY(form);
        QWidget *window = form->window();
        QLineEdit *email = qobject_cast<QLineEdit *>(form->field(QStringLiteral("emailField"))->editor());
        QLineEdit *last = qobject_cast<QLineEdit *>(form->field(QStringLiteral("lastNameField"))->editor());
        QTRY_VERIFY(email->isVisible());
        // The panel has slid into its place.
        auto *overlay = qobject_cast<SidePanelOverlay *>(currentSidePanel());
        QVERIFY(overlay);
        // Positions are compared further down, so the panel must have stopped moving; it has
        // arrived when its right edge meets the overlay's.
        QTRY_COMPARE(overlay->panel()->x(), overlay->width() - overlay->panel()->width());
        QTest::mouseClick(email, Qt::LeftButton);
        QTRY_VERIFY(email->hasFocus());
        typeText(email, QStringLiteral("dr.alami@"));
        LabeledTextField *emailRow = form->field(QStringLiteral("emailField"));
        // Where the e-mail row stands before the role is chosen, in window coordinates.
        const QPoint row = emailRow->mapTo(window, QPoint());
        // A point inside the e-mail editor, 12 pixels from its right edge and halfway down. It is
        // clicked again once the role's rows have appeared.
        const QPoint where = email->mapTo(window, QPoint(email->width() - 12, email->height() / 2));

        // The list opens over the form and the role is clicked in it.
        QComboBox *combo = form->roleDropdown()->comboBox();
        // The real list is opened and clicked here instead of calling chooseRole(), because the
        // opened list takes part in what is tested: the focus has to return to the e-mail when it
        // closes.
        combo->showPopup();
        QAbstractItemView *list = combo->view();
        QTRY_VERIFY(list->isVisible());
        // The list starts at position 0, so Docteur, role 2, is at index 1.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(roleId - 1, 0)).center());
        QTRY_VERIFY(!list->isVisible());
        QCOMPARE(form->state().user.roleId, std::optional<int>(roleId));
        QVERIFY(last->isVisible());
        QTRY_VERIFY(email->hasFocus());
        // The last name is visible by now, and still the e-mail row has not moved.
        QCOMPARE(emailRow->mapTo(window, QPoint()), row);

        // Asks the window what lies at the old point instead of clicking the e-mail directly. Had
        // the new rows pushed in above, another widget would be found and would receive the click.
        QWidget *under = window->childAt(where);
        QVERIFY(under);
        QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(window, where));
        // The typing goes to whatever has the focus, as it would for a user.
        QWidget *typing = QApplication::focusWidget();
        QVERIFY(typing);
        // The click may have put the cursor anywhere in the text; End makes the rest append after
        // "dr.alami@".
        QTest::keyClick(typing, Qt::Key_End);
        typeText(typing, QStringLiteral("cabinet-atlas.ma"));
        QCOMPARE(email->text(), QStringLiteral("dr.alami@cabinet-atlas.ma"));
        // None of the typing went into the last name.
        QCOMPARE(last->text(), QString());
    }

    void accountWithoutRoleIsNotSent()
    {
        UserCreationForm *form = openCreation(openTable());
        retype(form->field(QStringLiteral("userNameField")), QStringLiteral("n.amrani"));
        retype(form->field(QStringLiteral("passwordField")), QStringLiteral("Atlas-2026"));
        // Name and password are filled in, so the missing role is what stops the account.
        QTest::mouseClick(form->createButton(), Qt::LeftButton);
        QTRY_VERIFY(!form->roleMessage()->isHidden());
        QCOMPARE(form->roleMessage()->text(), QStringLiteral("Le rôle est obligatoire"));
        // The form checks the role itself: no registration reaches the server.
        QVERIFY(fixture->server().requestsTo(QStringLiteral("/api/v1/accounts/register")).isEmpty());
        chooseRole(form, 1);
        // Choosing a role removes the message at once, without pressing create again.
        QVERIFY(form->roleMessage()->isHidden());
    }

    void doctorWithoutSexOrSpecialitySendsNulls()
    {
        UserAccountsTable *table = openTable();
        UserCreationForm *form = openCreation(table);
        chooseRole(form, 2);
        retype(form->field(QStringLiteral("userNameField")), QStringLiteral("dr.amrani"));
        retype(form->field(QStringLiteral("passwordField")), QStringLiteral("Atlas-2026"));
        retype(form->field(QStringLiteral("lastNameField")), QStringLiteral("amrani"));
        retype(form->field(QStringLiteral("firstNameField")), QStringLiteral("nour"));
        // First press, with e-mail and INPE still empty: both messages appear and nothing is sent.
        QTest::mouseClick(form->createButton(), Qt::LeftButton);
        // A doctor needs an e-mail and an INPE.
        QTRY_COMPARE(messageOf(form->field(QStringLiteral("emailField"))),
                     QStringLiteral("L'e-mail de l'utilisateur est obligatoire"));
        QCOMPARE(messageOf(form->field(QStringLiteral("inpeField"))), QStringLiteral("L'INPE est obligatoire"));
        QVERIFY(fixture->server().requestsTo(QStringLiteral("/api/v1/accounts/register")).isEmpty());
        retype(form->field(QStringLiteral("emailField")), QStringLiteral("n.amrani@cabinet-atlas.ma"));
        retype(form->field(QStringLiteral("inpeField")), QStringLiteral("102938475"));
        // Second press, now complete except for sex and speciality, which are optional for a
        // doctor.
        QTest::mouseClick(form->createButton(), Qt::LeftButton);
        QTRY_VERIFY(toastText().contains(QStringLiteral("L'utilisateur a bien été créé")));
        QTRY_VERIFY(!currentSidePanel());
        const QList<RecordedRequest> sent = fixture->server().requestsTo(QStringLiteral("/api/v1/accounts/register"));
        // Two presses but a single registration, since the first was stopped in the form.
        QCOMPARE(sent.size(), 1);
        // The object is const, and operator[] on a const nlohmann object requires the key to
        // exist. The checks for null therefore expect the keys to be sent with null, not left out.
        const Json body = sent[0].json();
        QVERIFY(body["gender"].is_null());
        QVERIFY(body["specialization"].is_null());
        // The typed "amrani" goes out in capitals and "nour" with a capital first letter.
        QVERIFY(body["lastName"] == Json("AMRANI"));
        QVERIFY(body["firstName"] == Json("Nour"));
        QVERIFY(body["roleId"] == Json(2));
        QVERIFY(body["inpe"] == Json("102938475"));
        // The table reads the list again and shows the new account.
        QTRY_VERIFY(rowOf(table, QStringLiteral("dr.amrani")) != nullptr);
    }

    // Fills the INPE and the sex as a doctor, then changes to Administrateur, whose form has
    // neither row.
    void inpeOfAHiddenRowIsNotSent()
    {
        UserCreationForm *form = openCreation(openTable());
        chooseRole(form, 2);
        retype(form->field(QStringLiteral("inpeField")), QStringLiteral("102938475"));
        QTest::mouseClick(form->femaleRadio(), Qt::LeftButton);
        chooseRole(form, 1);
        QVERIFY(form->field(QStringLiteral("inpeField"))->isHidden());
        // Hiding the row keeps its text, so what is sent has to be decided by the role and not by
        // whether the field is empty.
        QCOMPARE(form->field(QStringLiteral("inpeField"))->text(), QStringLiteral("102938475"));
        retype(form->field(QStringLiteral("userNameField")), QStringLiteral("y.alami"));
        retype(form->field(QStringLiteral("passwordField")), QStringLiteral("Atlas-2026"));
        QTest::mouseClick(form->createButton(), Qt::LeftButton);
        QTRY_COMPARE(fixture->server().requestsTo(QStringLiteral("/api/v1/accounts/register")).size(), 1);
        const Json body = fixture->server().requestsTo(QStringLiteral("/api/v1/accounts/register"))[0].json();
        QVERIFY(body["inpe"].is_null());
        QVERIFY(body["gender"].is_null());
        QVERIFY(body["roleId"] == Json(1));
        // An e-mail left empty is sent as null, not as an empty string.
        QVERIFY(body["email"] == Json(nullptr));
    }

    void refusalShowsTheServersMessagesAndKeepsTheTyping()
    {
        UserCreationForm *form = openCreation(openTable());
        chooseRole(form, 3);
        // Two reasons for a refusal at once: the name belongs to an account from init() and the
        // password has five characters where six are the minimum.
        retype(form->field(QStringLiteral("userNameField")), QStringLiteral("accueil"));
        retype(form->field(QStringLiteral("passwordField")), QStringLiteral("12345"));
        retype(form->field(QStringLiteral("lastNameField")), QStringLiteral("sqalli"));
        retype(form->field(QStringLiteral("firstNameField")), QStringLiteral("rim"));
        retype(form->field(QStringLiteral("emailField")), QStringLiteral("r.sqalli@cabinet-atlas.ma"));
        QTest::mouseClick(form->createButton(), Qt::LeftButton);
        QTRY_VERIFY(toastText().contains(QStringLiteral("Impossible de créer l'utilisateur")));
        // Both messages of the server are shown, one per line.
        QVERIFY(toastText().contains(QStringLiteral("Le nom d'utilisateur « accueil » est déjà utilisé.\n"
                                                    "Le mot de passe doit contenir au moins 6 caractères.")));
        // The refused password must not be repeated in the toast.
        QVERIFY(!toastText().contains(QStringLiteral("12345")));
        // The very same form must still be in the panel, not a new one filled in again.
        QCOMPARE(currentSidePanel() ? currentSidePanel()->findChild<UserCreationForm *>() : nullptr, form);
        QCOMPARE(form->field(QStringLiteral("lastNameField"))->text(), QStringLiteral("SQALLI"));
        QCOMPARE(form->field(QStringLiteral("passwordField"))->text(), QStringLiteral("12345"));
    }

    void aCreationTheBackEndDidNotMakeKeepsTheTyping()
    {
        // The answer is scripted with 0 through doneNothing(). The entries below are complete, so
        // the failure can only come from that answer.
        fixture->server().fail("POST", "/api/v1/accounts/register", standin::doneNothing(0));
        UserAccountsTable *table = openTable();
        UserCreationForm *form = openCreation(table);
        chooseRole(form, 3);
        retype(form->field(QStringLiteral("userNameField")), QStringLiteral("accueil2"));
        retype(form->field(QStringLiteral("passwordField")), QStringLiteral("secret123"));
        retype(form->field(QStringLiteral("lastNameField")), QStringLiteral("sqalli"));
        retype(form->field(QStringLiteral("firstNameField")), QStringLiteral("rim"));
        retype(form->field(QStringLiteral("emailField")), QStringLiteral("r.sqalli@cabinet-atlas.ma"));
        QTest::mouseClick(form->createButton(), Qt::LeftButton);
        QTRY_VERIFY(toastText().contains(QStringLiteral("Le serveur n'a pas créé le compte.")));
        QVERIFY(toastText().contains(QStringLiteral("Impossible de créer l'utilisateur")));
        QCOMPARE(currentSidePanel() ? currentSidePanel()->findChild<UserCreationForm *>() : nullptr, form);
        QCOMPARE(form->field(QStringLiteral("userNameField"))->text(), QStringLiteral("accueil2"));
        QCOMPARE(form->field(QStringLiteral("emailField"))->text(), QStringLiteral("r.sqalli@cabinet-atlas.ma"));
    }

    // The account's creation is answered only after the client gave up; it
    // is pressed again in the same form, or in one closed and opened again
    // for the same account: the practice has it once, and what was shown in
    // between said its outcome was unknown.
    void aTimedOutAccountCreatedAgainIsRegisteredOnce_data() { testing::addArrivalAndReopenRows(); }
    // The arrived column tells whether the first request gets as far as creating the account, and
    // reopened whether the second attempt is made in a new form. Either way the practice must end
    // with one such account.
    void aTimedOutAccountCreatedAgainIsRegisteredOnce()
    {
        QFETCH(bool, arrived);
        QFETCH(bool, reopened);
        const QString registrations = QStringLiteral("/api/v1/accounts/register");
        const auto stored = [&] {
            int count = 0;
            for (const standin::User &user : fixture->server().practice().users)
                count += user.userName == QStringLiteral("r.sqalli");
            return count;
        };
        UserAccountsTable *table = openTable();
        // Used for the first attempt and for the reopened form, so both describe the same account
        // with identical entries.
        const auto openTyped = [&]() -> UserCreationForm * {
            UserCreationForm *form = openCreation(table);
            if (!form)
                return nullptr;
            chooseRole(form, 3);
            retype(form->field(QStringLiteral("userNameField")), QStringLiteral("r.sqalli"));
            retype(form->field(QStringLiteral("passwordField")), QStringLiteral("secret123"));
            retype(form->field(QStringLiteral("lastNameField")), QStringLiteral("sqalli"));
            retype(form->field(QStringLiteral("firstNameField")), QStringLiteral("rim"));
            retype(form->field(QStringLiteral("emailField")), QStringLiteral("r.sqalli@cabinet-atlas.ma"));
            return form;
        };
        // A guarded pointer, because closing the panel may delete the form; it then turns null
        // instead of dangling.
        QPointer<UserCreationForm> form = openTyped();
        QVERIFY(form);
        // Must be set before the click, since it concerns the next POST to the registration path.
        testing::answerNextTooLate(fixture->server(), "POST", registrations, arrived);
        QTest::mouseClick(form->createButton(), Qt::LeftButton);
        QVERIFY(form->createButton()->isBusy());
        // The button stays busy until the client gives up waiting, so this wait uses a limit of
        // its own instead of the macro's default.
        QTRY_VERIFY_WITH_TIMEOUT(!form->createButton()->isBusy(), testing::pastSilenceMs());
        // Kept now, because the toast of the second attempt will take its place; its wording is
        // checked at the end.
        const QString said = toastText();
        QCOMPARE(currentSidePanel() ? currentSidePanel()->findChild<UserCreationForm *>() : nullptr, form.data());
        QCOMPARE(form->field(QStringLiteral("userNameField"))->text(), QStringLiteral("r.sqalli"));
        // The client has seen a timeout in both cases, while the practice already holds the
        // account if the request arrived.
        QCOMPARE(stored(), arrived ? 1 : 0);
        if (reopened) {
            // Closed by "Annuler", the typing dropped as the question offers.
            const auto listReads = [this] {
                int count = 0;
                for (const RecordedRequest &request : fixture->server().requestsTo(QStringLiteral("/api/v1/users")))
                    count += request.rawPath == "/api/v1/users";
                return count;
            };
            // Taken before the panel closes, so that the reload which follows can be recognised as
            // an additional read.
            const int reads = listReads();
            // The helper returns an empty text on success and otherwise the reason, which becomes
            // the failure message.
            const QString cancelled = testing::cancelDroppingTyping(form->cancelButton(), [&] { return !currentSidePanel(); });
            QVERIFY2(cancelled.isEmpty(), qPrintable(cancelled));
            // The panel gone, the table reads its list again.
            QTRY_VERIFY(listReads() > reads && !table->state().isLoading);
            form = openTyped();
            QVERIFY(form);
        }
        QTest::mouseClick(form->createButton(), Qt::LeftButton);
        QTRY_VERIFY(!currentSidePanel());
        QVERIFY(toastText().contains(QStringLiteral("L'utilisateur a bien été créé")));
        QCOMPARE(stored(), 1);
        // If the first request arrived, the second press sends no other registration and the total
        // stays at 1. If it did not, the recorded attempt and the second one make 2.
        QCOMPARE(fixture->server().requestsTo(registrations).size(), arrived ? 1 : 2);
        QTRY_VERIFY(rowOf(table, QStringLiteral("r.sqalli")) != nullptr);
        QVERIFY2(said.contains(QStringLiteral("Le compte a peut-être déjà été enregistré")), qPrintable(said));
        // The first toast must leave the outcome open: the account may exist, so it must not say
        // that creation was impossible.
        QVERIFY2(!said.contains(QStringLiteral("Impossible de créer l'utilisateur")), qPrintable(said));
        // Comes after the checks, so an answer let go now cannot alter what they saw.
        fixture->server().releaseHeld();
    }
};

// The tests need widgets, so main() has to create a QApplication, which this macro does when Qt
// Widgets is in use.
QTEST_MAIN(TestAdminUsers)
#include "tst_admin_users.moc"
