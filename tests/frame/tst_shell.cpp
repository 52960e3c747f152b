// The router, the navigation shell and the page frame, driven for real
// against the stand-in back-end.
#include "app/Composition.h"
#include "frame/app/RootApp.h"
#include "tests/support/AppWindow.h"
#include "frame/routing/Router.h"
#include "frame/shell/PageFrame.h"
#include "frame/shell/PatientQuickSearch.h"
#include "frame/ui/controls/SuggestionList.h"
#include "frame/shell/ScaffoldWithNestedNavigation.h"
#include "frame/shell/ShellNavigation.h"
#include "frame/shell/TopBar.h"
#include "frame/state/RootStates.h"
#include "frame/theme/Theme.h"
#include "frame/ui/display/Toast.h"
#include "tests/support/StandinFixture.h"
#include "tests/support/TestHelpers.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A holder that keeps patient data: logout must empty it.
class PatientDataHolder : public StateHolder
{
public:
    // Starts with a name so that a logout that fails to clear it can be noticed.
    QString patientName = QStringLiteral("Youssef Alaoui");
    void clearForLogout() override { patientName.clear(); }
};

} // namespace

// Each test signs in first where it needs a user, then builds an AppWindow on the stack and moves
// through the router. The window is thus gone before cleanup() resets the router and drops the
// fixture. Checks on visibility or on answers of the server use the QTRY macros, because layout
// and requests finish in later turns of the event loop.
class TestShell : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<StandinFixture> m_fixture;

    void go(const QString &location) { appRouter().go(location); }
    QString location() const { return appRouter().location(); }

private Q_SLOTS:
    void init()
    {
        m_fixture = std::make_unique<StandinFixture>();
        // The router is reached through a global function and outlives a test, so a location or
        // page builder left by the previous one must go.
        appRouter().reset();
    }
    void cleanup()
    {
        // The router is reset while the fixture still exists, the reverse of the order in init().
        appRouter().reset();
        m_fixture.reset();
    }

    void withoutTokenEveryLocationButRegisterLeadsToLogin_data()
    {
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QString>("shown");
        QTest::newRow("dashboard") << "/" << "/login";
        QTest::newRow("patients") << "/patients" << "/login";
        QTest::newRow("record") << "/patient/5/details" << "/login";
        QTest::newRow("administration") << "/administration" << "/login";
        // An unknown path leads to login as well, so without a token the redirect wins over the
        // not-found page.
        QTest::newRow("unknown") << "/ailleurs" << "/login";
        QTest::newRow("register") << "/register" << "/register";
        QTest::newRow("login") << "/login" << "/login";
    }
    void withoutTokenEveryLocationButRegisterLeadsToLogin()
    {
        QFETCH(QString, asked);
        QFETCH(QString, shown);
        testing::AppWindow app({1280, 800});
        go(asked);
        QCOMPARE(location(), shown);
        // Login and registration stand outside the navigation shell, so there is none to find.
        QVERIFY(!app.root->shell());
    }

    void signedInUserMayOpenLogin()
    {
        m_fixture->signInAs(QStringLiteral("dr.elamrani"));
        testing::AppWindow app({1280, 800});
        // A token does not turn the user away from the login page; the redirect works in one
        // direction.
        go(QStringLiteral("/login"));
        QCOMPARE(location(), QStringLiteral("/login"));
        go(QStringLiteral("/"));
        QCOMPARE(location(), QStringLiteral("/"));
        QVERIFY(app.root->shell());
    }

    void patientIdThatIsNoNumberEndsOnPatients_data()
    {
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letters") << "/patient/abc/details" << "/patients";
        // The leading digits must not be enough: 12a is refused as a whole, not read as 12.
        QTest::newRow("mixed") << "/patient/12a/details" << "/patients";
        QTest::newRow("number") << "/patient/12/details" << "/patient/12/details";
    }
    void patientIdThatIsNoNumberEndsOnPatients()
    {
        QFETCH(QString, asked);
        QFETCH(QString, shown);
        m_fixture->signInAs(QStringLiteral("dr.elamrani"));
        testing::AppWindow app({1280, 800});
        go(asked);
        QCOMPARE(location(), shown);
        // The patient list and a patient's record belong to the same branch, so the index is 1 in
        // all three rows.
        QCOMPARE(app.root->shell()->currentIndex(), 1);
    }

    void unknownPathShowsNotFoundWithWayHome()
    {
        m_fixture->signInAs(QStringLiteral("dr.elamrani"));
        testing::AppWindow app({1280, 800});
        // The query is there to show that the message repeats the full location asked for, not
        // just its path.
        go(QStringLiteral("/nulle-part?x=1"));
        QWidget *page = app.root->currentPage();
        QVERIFY(page);
        QCOMPARE(page->objectName(), QStringLiteral("notFoundPage"));
        auto *text = page->findChild<QLabel *>(QStringLiteral("infoMessageText"));
        QVERIFY(text);
        // The quotation marks are set off by no-break spaces, which a comparison with ordinary
        // spaces would miss.
        QCOMPARE(text->text(), QStringLiteral("La page «\u00a0/nulle-part?x=1\u00a0» n'existe pas."));
        auto *home = page->findChild<QPushButton *>(QStringLiteral("homeButton"));
        QVERIFY(home);
        QCOMPARE(home->text(), QStringLiteral("Accueil"));
        QTest::mouseClick(home, Qt::LeftButton);
        QCOMPARE(location(), QStringLiteral("/"));
    }

    void railFromSixHundredBottomBarBelow_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("rail");
        // 599 and 600 lie on the two sides of the limit: 600 already gets the rail.
        QTest::newRow("599") << 599 << false;
        QTest::newRow("600") << 600 << true;
        QTest::newRow("1280") << 1280 << true;
    }
    void railFromSixHundredBottomBarBelow()
    {
        QFETCH(int, width);
        QFETCH(bool, rail);
        m_fixture->signInAs(QStringLiteral("dr.elamrani"));
        testing::AppWindow app({width, 700});
        go(QStringLiteral("/"));
        auto *shell = app.root->shell();
        QVERIFY(shell);
        // Visibility settles once the window has been laid out, hence the retry. After that the
        // bottom bar can be compared at once, as it must be the opposite.
        QTRY_COMPARE(shell->rail()->isVisible(), rail);
        QCOMPARE(shell->bottomBar()->isVisible(), !rail);
        const QStringList labels{"Tableau de bord", "Patients", "Calendrier", "Facturation", "Administration"};
        if (rail) {
            for (int i = 0; i < 5; ++i) {
                QCOMPARE(shell->rail()->destination(i)->text(), labels[i]);
                QVERIFY(shell->rail()->destination(i)->isVisible());
            }
        } else {
            // The bottom bar carries the first four labels. Administration has no place there, and
            // asking for index 4 gives null.
            for (int i = 0; i < 4; ++i)
                QCOMPARE(shell->bottomBar()->destination(i)->text(), labels[i]);
            QVERIFY(!shell->bottomBar()->destination(4));
        }
    }

    void secretaryHasNoAdministration_data()
    {
        QTest::addColumn<QString>("role");
        // The three spellings must count as one role, so the comparison may depend neither on the
        // accent nor on capitals.
        QTest::newRow("stored") << "Secretaire";
        QTest::newRow("accent") << "Secrétaire";
        QTest::newRow("capitals") << "SECRÉTAIRE";
    }
    void secretaryHasNoAdministration()
    {
        QFETCH(QString, role);
        m_fixture->signInAs(QStringLiteral("secretariat"));
        // Replaces the role stored by signInAs(). It has to happen before the window is built and
        // the dashboard opened, so that the rail is made for this role.
        await(m_fixture->storage().setString(QStringLiteral("role"), role));
        testing::AppWindow app({1280, 800});
        go(QStringLiteral("/"));
        auto *shell = app.root->shell();
        // The destination still exists in the rail and is merely hidden, so its index stays valid
        // and the others keep theirs.
        QVERIFY(!shell->rail()->destination(4)->isVisible());
        QVERIFY(shell->rail()->destination(3)->isVisible());
        // Going there by location skips the hidden destination. The shell does switch to branch 4,
        // but the page shown in it is the not-found page.
        go(QStringLiteral("/administration"));
        QCOMPARE(shell->currentIndex(), 4);
        QCOMPARE(shell->currentPage()->objectName(), QStringLiteral("notFoundPage"));
        // No destination shows the branch; nothing fails.
        for (int i = 0; i < 5; ++i)
            QVERIFY(!shell->rail()->destination(i)->isSelected());
    }

    void doctorReachesAdministration()
    {
        m_fixture->signInAs(QStringLiteral("dr.elamrani"));
        testing::AppWindow app({1280, 800});
        go(QStringLiteral("/administration"));
        // Compares against the not-found page alone, so the test holds whichever page the
        // administration branch shows.
        QVERIFY(app.root->shell()->currentPage()->objectName() != QStringLiteral("notFoundPage"));
        QVERIFY(app.root->shell()->rail()->destination(4)->isSelected());
    }

    void branchesKeepTheirLocationAndReselectionReturnsToFirst()
    {
        m_fixture->signInAs(QStringLiteral("dr.elamrani"));
        testing::AppWindow app({1280, 800});
        go(QStringLiteral("/patient/7/details"));
        auto *shell = app.root->shell();
        // QPointer turns null when the page is destroyed, so the comparison further down fails if
        // the branch rebuilt its page, even at the same address.
        QPointer<QWidget> record = shell->currentPage();
        // The path goes from the record to the calendar and back. Returning to branch 1 restores
        // /patient/7/details, and pressing the destination of the branch already shown leads to
        // its first location, /patients.
        QTest::mouseClick(shell->rail()->destination(2), Qt::LeftButton);
        QCOMPARE(location(), QStringLiteral("/appointment"));
        QTest::mouseClick(shell->rail()->destination(1), Qt::LeftButton);
        QCOMPARE(location(), QStringLiteral("/patient/7/details"));
        QCOMPARE(shell->currentPage(), record.data()); // the same page, its state kept
        QTest::mouseClick(shell->rail()->destination(1), Qt::LeftButton);
        QCOMPARE(location(), QStringLiteral("/patients"));
    }

    void narrowingKeepsTheBranchPage()
    {
        m_fixture->signInAs(QStringLiteral("dr.elamrani"));
        testing::AppWindow app({1000, 700});
        go(QStringLiteral("/patients"));
        auto *shell = app.root->shell();
        QPointer<QWidget> page = shell->currentPage();
        // One pixel under the limit, so the rail gives way to the bottom bar while the page stays
        // open.
        app.window.resize(599, 700);
        QTRY_VERIFY(shell->bottomBar()->isVisible());
        QVERIFY(shell->bottomBar()->destination(1)->isSelected());
        QCOMPARE(shell->currentPage(), page.data());
        // This branch has no entry in the bottom bar, so none of the four may look selected.
        go(QStringLiteral("/administration"));
        for (int i = 0; i < 4; ++i)
            QVERIFY(!shell->bottomBar()->destination(i)->isSelected());
    }

    // The frame's own page, shown while no subsystem owns the location.
    void invoicesWithoutValueShowsPageOne()
    {
        // Composing with invoicing named here leaves /invoices to the frame's placeholder page.
        app::composeApplication({QStringLiteral("invoicing")});
        m_fixture->signInAs(QStringLiteral("dr.elamrani"));
        {
            // The inner block destroys the window before the composition is changed again below,
            // so no open page sees the change.
            testing::AppWindow app({1280, 800});
            go(QStringLiteral("/invoices"));
            auto *text = app.root->shell()->currentPage()->findChild<QLabel *>(QStringLiteral("placeholderText"));
            QVERIFY(text);
            // The location carries no page number, so 1 is the default the placeholder must state.
            QVERIFY(text->text().contains(QStringLiteral("page 1")));
        }
        // The composition applies beyond this test, so the empty list has to be put back for the
        // ones that follow.
        app::composeApplication({});
    }

    void topBarLeadingAreaFollowsTheWindow_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("leading");
        QTest::addColumn<bool>("narrow");
        // Below 600 the area has the fixed width of an icon, 56. From 600 on it takes three tenths
        // of the window: 180 of 600, 300 of 1000.
        QTest::newRow("599") << 599 << 56 << true;
        QTest::newRow("600") << 600 << 180 << false;
        QTest::newRow("1000") << 1000 << 300 << false;
    }
    void topBarLeadingAreaFollowsTheWindow()
    {
        QFETCH(int, width);
        QFETCH(int, leading);
        QFETCH(bool, narrow);
        m_fixture->signInAs(QStringLiteral("dr.elamrani"));
        testing::AppWindow app({width, 700});
        go(QStringLiteral("/"));
        // findChild looks at descendants and not at the page itself, so a page that is a PageFrame
        // needs the cast below.
        auto *frame = app.root->shell()->currentPage()->findChild<PageFrame *>();
        if (!frame)
            frame = qobject_cast<PageFrame *>(app.root->shell()->currentPage());
        QVERIFY(frame);
        QTRY_COMPARE(frame->topBar()->leadingArea()->width(), leading);
        QCOMPARE(frame->topBar()->quickSearch()->isNarrow(), narrow);
        // Exactly one of the icon and the search bar is visible, depending on the width.
        QCOMPARE(frame->topBar()->quickSearch()->iconButton()->isVisible(), narrow);
        QCOMPARE(frame->topBar()->quickSearch()->bar()->isVisible(), !narrow);
    }

    void drawerPageShowsMenuWhenNarrow()
    {
        // A bare window is enough here, since the frame is tested on its own without the shell or
        // the router.
        QWidget window;
        window.resize(599, 600);
        auto *layout = new QVBoxLayout(&window);
        auto *frame = new PageFrame(QStringLiteral("Dossier"), new QWidget, &window);
        // The drawer is what brings up the menu button; when narrow, that button takes the place
        // of the quick search.
        frame->setDrawer(new QWidget);
        layout->addWidget(frame);
        window.show();
        // The visibility checks that follow need a window that is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(frame->topBar()->menuButton()->isVisible());
        QVERIFY(!frame->topBar()->quickSearch()->isVisible());
        QTest::mouseClick(frame->topBar()->menuButton(), Qt::LeftButton);
        QVERIFY(frame->isDrawerOpen());
        // At 600 the quick search returns and the menu button hides, the same limit as for the
        // rail.
        window.resize(600, 600);
        QTRY_VERIFY(frame->topBar()->quickSearch()->isVisible());
        QVERIFY(!frame->topBar()->menuButton()->isVisible());
    }

    void logoutCancelChangesNothing()
    {
        m_fixture->signInAs(QStringLiteral("dr.elamrani"));
        testing::AppWindow app({1280, 800});
        go(QStringLiteral("/patients"));
        // Read before the dialog so that it can be compared with the stored token after
        // cancelling.
        const QString token = m_fixture->storage().getString(QStringLiteral("token"));
        auto *logout = app.root->shell()->currentPage()->findChild<QToolButton *>(QStringLiteral("logoutButton"));
        QVERIFY(logout);
        QCOMPARE(logout->toolTip(), QStringLiteral("Déconnexion"));
        bool asked = false;
        // The handler has to be in place before the click, because a modal dialog can hold up the
        // code that opened it. It answers the dialog and records whether it was the expected one.
        testing::onNextModal([&asked](QWidget *dialog) {
            asked = dialog->windowTitle() == QStringLiteral("Déconnexion");
            dialog->findChild<QPushButton *>(QStringLiteral("cancelButton"))->click();
        });
        QTest::mouseClick(logout, Qt::LeftButton);
        QTRY_VERIFY(asked);
        // Nothing signals that a logout did not happen, so the test allows 50 ms for a wrong
        // navigation to show before it checks.
        QTest::qWait(50);
        QCOMPARE(location(), QStringLiteral("/patients"));
        QCOMPARE(m_fixture->storage().getString(QStringLiteral("token")), token);
    }

    void logoutEndsOnLoginAndForgetsPatientData_data()
    {
        QTest::addColumn<bool>("deletionFails");
        QTest::newRow("entry deleted") << false;
        QTest::newRow("deletion refused by the keychain") << true;
    }

    void logoutEndsOnLoginAndForgetsPatientData()
    {
        QFETCH(bool, deletionFails);
        m_fixture->signInAs(QStringLiteral("dr.elamrani"));
        // With this set the keychain refuses to delete, which is how the second row gets a logout
        // that ends incomplete.
        m_fixture->secrets().script.failRemove = deletionFails;
        // Signing in may have used the keychain already. Emptying the record leaves just the calls
        // made by the logout.
        m_fixture->secrets().calls.clear();
        // The first read creates the holder. Without it there would be nothing to clear, since
        // logout does not create holders.
        PatientDataHolder &holder = RootStates::get<PatientDataHolder>();
        testing::AppWindow app({1280, 800});
        go(QStringLiteral("/patients"));
        auto *logout = app.root->shell()->currentPage()->findChild<QToolButton *>(QStringLiteral("logoutButton"));
        QString text;
        testing::onNextModal([&text](QWidget *dialog) {
            // The texts of all labels are gathered, so the check does not depend on which label
            // shows the question.
            for (QLabel *label : dialog->findChildren<QLabel *>())
                text += label->text();
            auto *confirm = dialog->findChild<QPushButton *>(QStringLiteral("confirmButton"));
            QCOMPARE(confirm->text(), QStringLiteral("Déconnexion"));
            confirm->click();
        });
        QTest::mouseClick(logout, Qt::LeftButton);
        // The dialog, the deletion and the navigation take several turns of the event loop. Once
        // login is shown, the state below can be compared directly.
        QTRY_COMPARE(location(), QStringLiteral("/login"));
        QVERIFY(text.contains(QStringLiteral("Êtes-vous sûr de vouloir vous déconnecter\u00a0?")));
        // The entry is deleted, never overwritten with an empty text; the copy
        // in memory is gone whatever the keychain answered.
        QCOMPARE(m_fixture->secrets().calls, QStringList{QStringLiteral("remove token")});
        // The entry remains in the keychain exactly when the deletion was refused: true in the
        // second row, false in the first.
        QCOMPARE(m_fixture->secrets().values.contains(QStringLiteral("token")), deletionFails);
        QCOMPARE(m_fixture->storage().getString(QStringLiteral("token")), QString());
        // The user name is not secret session data and survives the logout, unlike the token.
        QCOMPARE(m_fixture->storage().getString(QStringLiteral("userName")), QStringLiteral("dr.elamrani"));
        QCOMPARE(holder.patientName, QString());
        QVERIFY(!app.root->shell());

        QWidget *toast = currentToast();
        // A complete logout shows no toast and ends the test here; the rest concerns the refused
        // deletion, which the user must be told about.
        if (!deletionFails) {
            QVERIFY(!toast);
            return;
        }
        QVERIFY(toast);
        auto *title = toast->findChild<QLabel *>(QStringLiteral("toastTitle"));
        QVERIFY(title);
        QCOMPARE(title->text(), QStringLiteral("Déconnexion incomplète"));
    }

    // Finds the quick search of the page now shown, or gives null when that page has no frame. The
    // pointer belongs to the page, so it must be fetched again after moving to another one.
    PatientQuickSearch *quickSearchOf(testing::AppWindow &app)
    {
        auto *frame = app.root->shell()->currentPage()->findChild<PageFrame *>();
        if (!frame)
            frame = qobject_cast<PageFrame *>(app.root->shell()->currentPage());
        return frame ? frame->topBar()->quickSearch() : nullptr;
    }

    // The field a person types into: the bar when wide; when narrow, the
    // view's own field once the search icon is pressed.
    QLineEdit *quickSearchInput(PatientQuickSearch *search, int width)
    {
        // The same limit of 600 decides whether the bar or the icon is visible.
        if (width >= 600) {
            search->bar()->setFocus();
            return search->input();
        }
        // QTRY_VERIFY leaves its function with a plain return, which does not compile in one that
        // returns a pointer. The lambda returns nothing, so it can hold the macro, and this flag
        // tells whether the wait succeeded.
        bool shown = false;
        [&] {
            QTRY_VERIFY(search->iconButton()->isVisible());
            shown = true;
        }();
        if (shown)
            QTest::mouseClick(search->iconButton(), Qt::LeftButton);
        return search->input();
    }

    QStringList rowsOf(PatientQuickSearch *search)
    {
        QStringList rows;
        for (int i = 0; i < search->results()->count(); ++i)
            rows << search->results()->item(i)->text();
        return rows;
    }

    // In the order of the texts: the requests travel side by side, so the
    // stand-in may take them in another order than they were sent.
    QList<QByteArray> searchPaths()
    {
        QList<QByteArray> paths;
        for (const auto &request : m_fixture->server().requestsTo(QStringLiteral("/api/v1/patients/search")))
            paths << request.rawPath;
        // Sorting gives the callers a fixed order to compare with, whatever the order of arrival.
        std::sort(paths.begin(), paths.end());
        return paths;
    }

    void quickSearchSendsOneEncodedRequestPerText()
    {
        m_fixture->signInAs(QStringLiteral("dr.elamrani"));
        testing::AppWindow app({1280, 800});
        go(QStringLiteral("/"));
        PatientQuickSearch *search = quickSearchOf(app);
        QVERIFY(search);
        // Forgets the requests made while signing in and opening the dashboard.
        m_fixture->server().clearRequests();
        // Each key changes the text and sends a search, so three requests follow: for a, a/ and
        // a/b. The slash must travel as %2F, or the server would take it for a separator and look
        // for another route.
        QTest::keyClicks(search->bar(), QStringLiteral("a/b"));
        QTRY_COMPARE(searchPaths().size(), 3);
        QCOMPARE(searchPaths(), (QList<QByteArray>{"/api/v1/patients/search/a", "/api/v1/patients/search/a%2F",
                                                   "/api/v1/patients/search/a%2Fb"}));
        const auto last = m_fixture->server().requestsTo(QStringLiteral("/api/v1/patients/search")).last();
        QVERIFY(last.header("authorization").value_or(QByteArray()).startsWith("Bearer "));
        // No patient matches a/b, so the offer to create one is the sole row.
        QTRY_COMPARE(rowsOf(search), QStringList{QStringLiteral("Créer un nouveau patient")});
    }

    void quickSearchShowsOnlyTheAnswerToTheCurrentText()
    {
        m_fixture->signInAs(QStringLiteral("dr.elamrani"));
        testing::AppWindow app({1280, 800});
        go(QStringLiteral("/"));
        PatientQuickSearch *search = quickSearchOf(app);
        // The answer to "a" arrives after the answer to "al", whichever of the
        // two side-by-side requests the stand-in takes first.
        m_fixture->server().fail("GET", QStringLiteral("/api/v1/patients/search/:text"),
                                 standin::Failure{.held = true, .onlyPath = QStringLiteral("/api/v1/patients/search/a")});
        // Must exist before the first key is pressed, so that it counts both replies.
        testing::FinishedReplies answered(QStringLiteral("/api/v1/patients/search/"));
        QTest::keyClicks(search->bar(), QStringLiteral("al"));
        // The answer for al fills the list while the one for a is still held, as the held count of
        // 1 confirms.
        QTRY_VERIFY(!search->isSearching() && search->results()->count() > 0);
        const QStringList forAl = rowsOf(search);
        QCOMPARE(m_fixture->server().heldCount(), 1);
        m_fixture->server().releaseHeld();
        // Waits until both replies have finished. Without this the comparison could pass simply
        // because the late answer had not arrived yet.
        QTRY_COMPARE(answered.count(), 2);
        // Gives the handlers of the late reply their turn; the rows must be the same afterwards.
        QCoreApplication::processEvents();
        QCOMPARE(rowsOf(search), forAl);
        for (const QString &row : forAl)
            QVERIFY2(row.contains(QStringLiteral("al"), Qt::CaseInsensitive), qPrintable(row));
    }

    void quickSearchOpensTheChosenPatient()
    {
        m_fixture->signInAs(QStringLiteral("dr.elamrani"));
        testing::AppWindow app({1280, 800});
        go(QStringLiteral("/"));
        PatientQuickSearch *search = quickSearchOf(app);
        QTest::keyClicks(search->bar(), QStringLiteral("a"));
        // An end to the search is not enough: the first row must be a patient, since the offer to
        // create one carries no record to open.
        QTRY_VERIFY(!search->isSearching() && search->results()->count() > 0
                    && search->results()->item(0)->text() != QStringLiteral("Créer un nouveau patient"));
        QListWidgetItem *first = search->results()->item(0);
        // The row keeps the patient's id under this role; it is read before the click because the
        // list may change once the record opens.
        const int id = first->data(Qt::UserRole).toInt();
        // The click goes to the viewport because visualItemRect() gives its rectangle in viewport
        // coordinates.
        QTest::mouseClick(search->results()->viewport(), Qt::LeftButton, {},
                          search->results()->visualItemRect(first).center());
        QTRY_COMPARE(location(), QStringLiteral("/patient/%1/details").arg(id));
        // Choosing a patient also empties the field and closes the view, so the next search starts
        // afresh.
        QCOMPARE(search->bar()->text(), QString());
        QVERIFY(!search->isViewOpen());
    }

    void quickSearchIsDrivenByTheKeyboard_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("opened"); // the row Enter opens; -1: nothing marked, nothing opens
        // The highlight starts on no row: Down gives row 0, Down twice row 1, and Down, Down, Up
        // ends on row 0 again.
        const QList<int> down{Qt::Key_Down}, downDown{Qt::Key_Down, Qt::Key_Down},
            downDownUp{Qt::Key_Down, Qt::Key_Down, Qt::Key_Up};
        // The same four key sequences run on both sides of the limit, because the text is typed
        // into a different field when narrow.
        for (int width : {1280, 599}) {
            const QByteArray where = width < 600 ? " (narrow)" : " (wide)";
            QTest::newRow("down marks the first" + where) << width << down << 0;
            QTest::newRow("down twice marks the second" + where) << width << downDown << 1;
            QTest::newRow("up goes back" + where) << width << downDownUp << 0;
            QTest::newRow("enter with nothing marked" + where) << width << QList<int>{} << -1;
        }
    }
    void quickSearchIsDrivenByTheKeyboard()
    {
        QFETCH(int, width);
        QFETCH(QList<int>, keys);
        QFETCH(int, opened);
        m_fixture->signInAs(QStringLiteral("dr.elamrani"));
        testing::AppWindow app({width, 800});
        go(QStringLiteral("/"));
        PatientQuickSearch *search = quickSearchOf(app);
        QVERIFY(search);
        QLineEdit *input = quickSearchInput(search, width);
        QVERIFY(input);
        QTest::keyClicks(input, QStringLiteral("a"));
        // At least two rows are needed, as one of the cases moves the mark to row 1.
        QTRY_VERIFY(!search->isSearching() && search->results()->count() > 1
                    && search->results()->item(0)->text() != QStringLiteral("Créer un nouveau patient"));
        for (int key : keys)
            QTest::keyClick(input, Qt::Key(key));
        const QString before = location();
        if (opened >= 0) {
            // The marked row is the one drawn as chosen, and the caret stays in the field.
            QCOMPARE(search->results()->currentRow(), opened);
            // The current row and the selected one are separate in a list widget; the row must be
            // both for the user to see what Enter will open.
            QVERIFY(search->results()->item(opened)->isSelected());
        }
        // Taken before Enter, since opening the record closes the view and its rows may go with
        // it.
        const int id = opened >= 0 ? search->results()->item(opened)->data(Qt::UserRole).toInt() : 0;
        QTest::keyClick(input, Qt::Key_Return);
        if (opened < 0) {
            // Gives a wrong navigation the chance to run before checking that the location has not
            // moved and the view is still open.
            QCoreApplication::processEvents();
            QCOMPARE(location(), before);
            QVERIFY(search->isViewOpen());
            return;
        }
        QTRY_COMPARE(location(), QStringLiteral("/patient/%1/details").arg(id));
        QVERIFY(!search->isViewOpen());
        QCOMPARE(search->bar()->text(), QString());
    }

    void quickSearchOffersCreationWithTheTypedText()
    {
        m_fixture->signInAs(QStringLiteral("dr.elamrani"));
        QVariant handed;
        // Replaces the page for creating a patient with an empty widget that notes the extra value
        // handed over by the router.
        appRouter().setPageBuilder(QStringLiteral("/patients/creer"), [&handed](const RouteState &state) {
            handed = state.extra;
            return new QWidget;
        });
        testing::AppWindow app({599, 800});
        go(QStringLiteral("/"));
        PatientQuickSearch *search = quickSearchOf(app);
        QTRY_VERIFY(search->iconButton()->isVisible());
        QTest::mouseClick(search->iconButton(), Qt::LeftButton);
        QVERIFY(search->isViewOpen());
        QVERIFY(search->input());
        // A text no patient matches, so the list comes down to the creation row.
        QTest::keyClicks(search->input(), QStringLiteral("Zzyxwq"));
        QTRY_COMPARE(rowsOf(search), QStringList{QStringLiteral("Créer un nouveau patient")});
        QTest::qWait(100);
        QListWidgetItem *create = search->results()->item(0);
        QTest::mouseClick(search->results()->viewport(), Qt::LeftButton, {},
                          search->results()->visualItemRect(create).center());
        QTRY_COMPARE(location(), QStringLiteral("/patients/creer"));
        // The typed text travels as the route's extra value; the location itself does not contain
        // it.
        QCOMPARE(handed.toString(), QStringLiteral("Zzyxwq"));
    }

    // While the answer to the text typed is on its way, the list says so and
    // holds none of the former text's patients: Down marks nothing, Enter
    // opens nothing. A failed search says it failed (never an offer to create
    // a patient who may exist), and its row asks again.
    void quickSearchSaysWhatIsOnItsWayAndWhatFailed_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("failing");
        QTest::newRow("wide, answer held") << 1280 << false;
        QTest::newRow("narrow, answer held") << 599 << false;
        QTest::newRow("wide, search fails") << 1280 << true;
        QTest::newRow("narrow, search fails") << 599 << true;
    }
    void quickSearchSaysWhatIsOnItsWayAndWhatFailed()
    {
        QFETCH(int, width);
        QFETCH(bool, failing);
        m_fixture->signInAs(QStringLiteral("dr.elamrani"));
        testing::AppWindow app({width, 800});
        go(QStringLiteral("/"));
        PatientQuickSearch *search = quickSearchOf(app);
        QVERIFY(search);
        QLineEdit *input = quickSearchInput(search, width);
        QVERIFY(input);
        QTest::keyClicks(input, QStringLiteral("a"));
        // The answer for a must be in the list first: its rows are the ones that have to vanish
        // when the text changes.
        QTRY_VERIFY(!search->isSearching() && search->results()->count() > 1);
        const QString route = QStringLiteral("/api/v1/patients/search/:text");
        standin::Failure held;
        held.held = true;
        // One request is affected, the one for al. The retry further down therefore gets a normal
        // answer.
        held.times = 1;
        // The error is sent when the held reply is released, so both cases begin with the same
        // wait.
        if (failing)
            held.status = 400;
        m_fixture->server().fail("GET", route, held);
        QTest::keyClicks(input, QStringLiteral("l"));
        // The request has reached the server and is waiting there, so the searching state below is
        // stable and not a passing moment.
        QTRY_COMPARE(m_fixture->server().heldCount(), 1);
        QVERIFY(search->isSearching());
        QCOMPARE(rowsOf(search), QStringList{SuggestionList::searchingText});
        const QString before = location();
        // The searching row cannot be marked, so Down followed by Enter must leave both the
        // location and the view as they are.
        QTest::keyClick(input, Qt::Key_Down);
        QTest::keyClick(input, Qt::Key_Return);
        QCoreApplication::processEvents();
        QCOMPARE(location(), before);
        QVERIFY(search->isViewOpen());

        m_fixture->server().releaseHeld();
        if (!failing) {
            QTRY_VERIFY(!search->isSearching());
            QVERIFY(!rowsOf(search).isEmpty());
            for (const QString &row : rowsOf(search))
                QVERIFY2(row.contains(QStringLiteral("al"), Qt::CaseInsensitive), qPrintable(row));
            return;
        }
        QTRY_VERIFY(search->hasFailed());
        QCOMPARE(rowsOf(search), QStringList{SuggestionList::searchFailedText});
        // The second line of the row is kept under the next role; it joins the call to retry with
        // the error text sent by the server.
        QCOMPARE(search->results()->item(0)->data(Qt::UserRole + 1).toString(),
                 QStringLiteral("Réessayer · Erreur simulée du serveur"));
        // Asked again, the search answers this time.
        QListWidgetItem *retry = search->results()->item(0);
        // Clicking the row repeats the search for the text still in the field. The view stays open
        // and the user does not have to type again.
        QTest::mouseClick(search->results()->viewport(), Qt::LeftButton, {},
                          search->results()->visualItemRect(retry).center());
        QTRY_VERIFY(!search->isSearching() && !search->hasFailed() && search->results()->count() > 0);
        QVERIFY(search->isViewOpen());
        QCOMPARE(input->text(), QStringLiteral("al"));
        for (const QString &row : rowsOf(search))
            QVERIFY2(row.contains(QStringLiteral("al"), Qt::CaseInsensitive), qPrintable(row));
    }

    void clickOnTheBackgroundEndsEditing()
    {
        m_fixture->signInAs(QStringLiteral("dr.elamrani"));
        testing::AppWindow app({1280, 800});
        go(QStringLiteral("/profile"));
        QWidget *page = app.root->currentPage();
        auto *first = page->findChild<QLineEdit *>(QStringLiteral("profileField0"));
        auto *second = page->findChild<QLineEdit *>(QStringLiteral("profileField1"));
        QVERIFY(first && second);
        // A widget gets the keyboard focus when its window is the active one, so the window is
        // activated before the focus is set.
        app.window.activateWindow();
        first->setFocus();
        QTest::keyClicks(first, QStringLiteral("Alaoui"));
        QTRY_VERIFY(first->hasFocus());
        QTest::mouseClick(second, Qt::LeftButton);
        QTRY_VERIFY(second->hasFocus()); // another field takes the focus as usual
        QWidget *card = page->findChild<QWidget *>(QStringLiteral("profileCard"));
        // Sends the click to the card itself, in the middle of its width and 8 pixels from the
        // top, which must take the focus away from the field.
        QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(card->width() / 2, 8));
        QVERIFY(!second->hasFocus());
        // Losing the focus must not discard what was typed.
        QCOMPARE(first->text(), QStringLiteral("Alaoui"));
    }

    void notificationsMenuIsAlwaysTheSame()
    {
        m_fixture->signInAs(QStringLiteral("dr.elamrani"));
        testing::AppWindow app({1280, 800});
        go(QStringLiteral("/"));
        auto *bell = app.root->shell()->currentPage()->findChild<QToolButton *>(QStringLiteral("notificationsButton"));
        QVERIFY(bell);
        QTest::mouseClick(bell, Qt::LeftButton);
        QMenu *menu = nullptr;
        // The assignment is repeated on every try, as the menu may appear some time after the
        // click. The doubled parentheses show that it is meant as an assignment.
        QTRY_VERIFY((menu = app.root->shell()->currentPage()->findChild<QMenu *>(QStringLiteral("notificationsMenu"))));
        const QList<QAction *> actions = menu->actions();
        // The title counts as a disabled action and the line as a separator, so the three entries
        // are title, line and the text saying there are no notifications.
        QCOMPARE(actions.size(), 3);
        QCOMPARE(actions[0]->text(), QStringLiteral("Notifications"));
        QVERIFY(!actions[0]->isEnabled());
        QVERIFY(actions[1]->isSeparator());
        QCOMPARE(actions[2]->text(), QStringLiteral("Aucune notification"));
        // Closes the popup so that it does not stay open while the window is destroyed.
        menu->close();
    }
};

// Widgets need a full QApplication, which this macro creates, unlike the guiless variant.
QTEST_MAIN(TestShell)
#include "tst_shell.moc"
