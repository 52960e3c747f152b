// Scenes of the frame: sign-in, sign-up and the navigation shell.
#include "host/screenshots/Scenes.h"

#include "frame/app/RootApp.h"
#include "frame/ui/controls/LabeledTextField.h"
#include "frame/ui/controls/LoadingButton.h"
#include "frame/auth/RegisterPage.h"
#include "frame/shell/PageFrame.h"
#include "frame/shell/PatientQuickSearch.h"
#include "frame/shell/ScaffoldWithNestedNavigation.h"
#include "frame/shell/TopBar.h"
#include "frame/ui/display/Toast.h"
#include "standin/StandinServer.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QTest>

namespace {

// The location "/" shows the shell on its start page. Signing in comes before openApp() here and
// in the other scenes that need an account, so the application starts with a stored identity.
SceneRegistrar shellWide("shell-1280x800", [](SceneContext &c) -> QWidget * {
    c.signInAs(QStringLiteral("dr.elamrani"));
    c.openApp({1280, 800}, QStringLiteral("/"));
    return nullptr;
});

SceneRegistrar shellNarrow("shell-599", [](SceneContext &c) -> QWidget * {
    c.signInAs(QStringLiteral("dr.elamrani"));
    c.openApp({599, 800}, QStringLiteral("/patients"));
    return nullptr;
});

// Same size as the wide shell but another account and location, to show the frame as the secretary
// sees it.
SceneRegistrar shellSecretary("shell-secretary", [](SceneContext &c) -> QWidget * {
    c.signInAs(QStringLiteral("secretariat"));
    c.openApp({1280, 800}, QStringLiteral("/appointment"));
    return nullptr;
});

SceneRegistrar notFound("not-found", [](SceneContext &c) -> QWidget * {
    c.signInAs(QStringLiteral("dr.elamrani"));
    // A path meant to match no page, so the router has to fall back on what it shows for unknown
    // locations.
    c.openApp({1280, 800}, QStringLiteral("/nulle-part"));
    c.settle(600);
    return nullptr;
});

// There is no signInAs() here: the context starts without an account, as the login page needs.
SceneRegistrar loginPage("login", [](SceneContext &c) -> QWidget * {
    c.openApp({1280, 800}, QStringLiteral("/login"));
    return nullptr;
});

SceneRegistrar loginRefused("login-refused", [](SceneContext &c) -> QWidget * {
    c.openApp({1280, 800}, QStringLiteral("/login"));
    // The refusal is composed, not provoked: no credentials are sent, and the toast is shown
    // directly over the root view with the texts given here.
    showToast(c.root(), NotificationVelmorType::error, QStringLiteral("Erreur de connexion"),
              QStringLiteral("Nom d'utilisateur ou mot de passe incorrect."));
    c.settle(300);
    return nullptr;
});

// Types like a person would, accents included.
void typeText(QWidget *widget, const QString &text)
{
    // QTest::keyClick takes a plain char, which is enough below 128. An accented letter such as
    // "é" (233) is sent as a key event that carries its text with an unknown key code, so the
    // editor still receives the character.
    for (QChar ch : text) {
        if (ch.unicode() < 128)
            QTest::keyClick(widget, ch.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

// Finds the field by its key and types into its inner editor. The keys of the second step start
// with "user.", those of the first do not.
void fill(RegisterPage *page, const QString &key, const QString &text)
{
    typeText(page->field(key)->editor(), text);
}

SceneRegistrar signUpOffice("signup-step1", [](SceneContext &c) -> QWidget * {
    c.openApp({1280, 800}, QStringLiteral("/register"));
    // The cast gives nullptr for another kind of page, so the three sign-up scenes count on
    // "/register" showing the form at once.
    auto *page = qobject_cast<RegisterPage *>(c.root()->currentPage());
    fill(page, QStringLiteral("name"), QStringLiteral("Cabinet Médical Anfa"));
    fill(page, QStringLiteral("address"), QStringLiteral("45, boulevard d'Anfa"));
    fill(page, QStringLiteral("city"), QStringLiteral("Casablanca"));
    c.settle(200);
    return nullptr;
});

SceneRegistrar signUpUser("signup-step2", [](SceneContext &c) -> QWidget * {
    c.openApp({1280, 800}, QStringLiteral("/register"));
    auto *page = qobject_cast<RegisterPage *>(c.root()->currentPage());
    // Steps count from 0, so 1 is the second. It is set directly, without filling in or validating
    // the first step.
    page->setStep(1);
    fill(page, QStringLiteral("user.userName"), QStringLiteral("dr.bennani"));
    fill(page, QStringLiteral("user.password"), QStringLiteral("secret-2026"));
    fill(page, QStringLiteral("user.lastName"), QStringLiteral("BENNANI"));
    c.settle(200);
    return nullptr;
});

SceneRegistrar signUpInvalid("signup-invalid", [](SceneContext &c) -> QWidget * {
    c.openApp({1280, 800}, QStringLiteral("/register"));
    auto *page = qobject_cast<RegisterPage *>(c.root()->currentPage());
    // Pressed with every field left as it opened, so the form has to show what it refuses.
    page->nextButton()->click();
    c.settle(200);
    return nullptr;
});

// The top bar's quick search of the page the shell shows.
PatientQuickSearch *quickSearchOf(SceneContext &c)
{
    // findChild() searches descendants only and never returns the page itself, hence the cast that
    // follows for a page that is its own PageFrame.
    auto *frame = c.root()->shell()->currentPage()->findChild<PageFrame *>();
    if (!frame)
        frame = qobject_cast<PageFrame *>(c.root()->shell()->currentPage());
    return frame->topBar()->quickSearch();
}

SceneRegistrar quickSearch("shell-quick-search", [](SceneContext &c) -> QWidget * {
    c.signInAs(QStringLiteral("dr.elamrani"));
    c.openApp({1280, 800}, QStringLiteral("/"));
    PatientQuickSearch *search = quickSearchOf(c);
    QTest::keyClicks(search->bar(), QStringLiteral("el"));
    // All three conditions count: the list may not exist yet, may be empty, or may hold rows while
    // a search is still running.
    c.waitUntil([search] { return search->results() && search->results()->count() > 0 && !search->isSearching(); });
    c.settle(300);
    return nullptr;
});

// The search could not be made: it says so, and its row asks again.
SceneRegistrar quickSearchFailed("shell-quick-search-failed", [](SceneContext &c) -> QWidget * {
    c.signInAs(QStringLiteral("dr.elamrani"));
    // Set before anything is typed, so the very first search gets the 503.
    c.server().fail("GET", QStringLiteral("/api/v1/patients/search/:text"), standin::Failure{.status = 503});
    c.openApp({1280, 800}, QStringLiteral("/"));
    PatientQuickSearch *search = quickSearchOf(c);
    QTest::keyClicks(search->bar(), QStringLiteral("el"));
    // Waits for the failure itself, since rows in the list would not tell an error from an answer.
    c.waitUntil([search] { return search->hasFailed(); });
    c.settle(300);
    return nullptr;
});

SceneRegistrar quickSearchNarrow("shell-599-quick-search", [](SceneContext &c) -> QWidget * {
    c.signInAs(QStringLiteral("dr.elamrani"));
    c.openApp({599, 800}, QStringLiteral("/patients"));
    PatientQuickSearch *search = quickSearchOf(c);
    // On the narrow window the search is opened by its icon first; typing then goes to input(),
    // not to bar() as in the wide scenes.
    search->iconButton()->click();
    QTest::keyClicks(search->input(), QStringLiteral("zzq"));
    // A row is required here too, so even a search that matches no patient must put one in the
    // list for the scene to go on.
    c.waitUntil([search] { return search->results() && search->results()->count() > 0 && !search->isSearching(); });
    c.settle(300);
    return nullptr;
});

} // namespace
