// Signing in: the login page, LoginState and its use case, against the stand-in.
#include "frame/app/RootApp.h"
#include "tests/support/AppWindow.h"
#include "frame/auth/LoginPage.h"
#include "frame/auth/Logout.h"
#include "frame/auth/LoginState.h"
#include "frame/net/ApiSettings.h"
#include "frame/routing/Router.h"
#include "frame/state/RootStates.h"
#include "frame/ui/controls/LabeledTextField.h"
#include "frame/ui/display/Toast.h"
#include "tests/support/StandinFixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using standin::Failure;
using standin::OrderedJson;

namespace {

// Gives null when the field's editor is not a QLineEdit. The callers pass the result on unchecked,
// so both login fields must keep a line edit as their editor.
QLineEdit *edit(LabeledTextField *field)
{
    return qobject_cast<QLineEdit *>(field->editor());
}

// Returns the message shown under a field, or an empty string when the label is missing or hidden.
// isHidden() looks at the label's own flag, so the answer does not depend on whether the window is
// on screen.
QString errorText(LabeledTextField *field)
{
    auto *message = field->findChild<QLabel *>(QStringLiteral("validationMessage"));
    return message && !message->isHidden() ? message->text() : QString();
}

} // namespace

class TestLogin : public QObject
{
    Q_OBJECT

private:
    // Holds the server, the storage and the secret store that the page works with, so it must
    // outlive m_app.
    std::unique_ptr<StandinFixture> m_fixture;
    std::unique_ptr<testing::AppWindow> m_app;

    // Opens a new window and returns its login page, or null if the route led to another page. The
    // new window is built before the old one is released, so a test that opens twice resets m_app
    // in between.
    LoginPage *openLogin(QSize size = {1280, 800})
    {
        m_app = std::make_unique<testing::AppWindow>(size);
        appRouter().go(QStringLiteral("/login"));
        return qobject_cast<LoginPage *>(m_app->root->currentPage());
    }

    QList<standin::RecordedRequest> logins() const
    {
        return m_fixture->server().requestsTo(QStringLiteral("/api/v1/accounts/login"));
    }

    // Gives an empty string when there is no toast or no label of that name, so a QTRY_COMPARE can
    // poll it until the toast appears.
    QString toastText(const char *name) const
    {
        QWidget *toast = currentToast();
        auto *label = toast ? toast->findChild<QLabel *>(QString::fromLatin1(name)) : nullptr;
        return label ? label->text() : QString();
    }

    // The keys go straight to each line edit, whichever has the focus, and add to the text already
    // there.
    void type(LoginPage *page, const QString &userName, const QString &password)
    {
        QTest::keyClicks(edit(page->userNameField()), userName);
        QTest::keyClicks(edit(page->passwordField()), password);
    }

private Q_SLOTS:
    void init()
    {
        m_fixture = std::make_unique<StandinFixture>();
        // The router outlives each test, so the location left by the previous one has to be
        // cleared.
        appRouter().reset();
    }
    void cleanup()
    {
        // The window goes first, while the router and the fixture's services that its pages use
        // still exist.
        m_app.reset();
        appRouter().reset();
        m_fixture.reset();
    }

    void doctorSignsInAndLandsOnTheDashboard()
    {
        LoginPage *page = openLogin();
        QVERIFY(page);
        type(page, QStringLiteral("dr.elamrani"), QStringLiteral("Atlas-Docteur-2026"));
        QTest::mouseClick(page->connectButton(), Qt::LeftButton);
        // The click only starts the sign-in; the route changes once the reply has been handled in
        // the event loop, hence the wait.
        QTRY_COMPARE(appRouter().location(), QStringLiteral("/"));
        LocalStorageService &storage = m_fixture->storage();
        QVERIFY(!storage.getString(QStringLiteral("token")).isEmpty());
        QCOMPARE(storage.getInt(QStringLiteral("userId")), 2);
        QCOMPARE(storage.getInt(QStringLiteral("medicalOfficeId")), 1);
        QCOMPARE(storage.getString(QStringLiteral("role")), QStringLiteral("Docteur"));
        QCOMPARE(storage.getString(QStringLiteral("userName")), QStringLiteral("dr.elamrani"));
        // Signing in leaves the e-mail unset, so it reads as empty.
        QCOMPARE(storage.getString(QStringLiteral("email")), QString());
        const auto request = logins().last();
        QVERIFY(!request.header("authorization"));
        // The raw bytes are compared, so the order of the keys and the absence of blanks count as
        // well.
        QCOMPARE(request.body, QByteArray(R"({"userName":"dr.elamrani","password":"Atlas-Docteur-2026"})"));
        QVERIFY(m_app->root->shell());
    }

    void aTokenKeptInMemoryOnlyIsSaidOnce_data()
    {
        QTest::addColumn<bool>("persistent");
        QTest::newRow("no keychain") << false;
        QTest::newRow("keychain") << true;
    }
    void aTokenKeptInMemoryOnlyIsSaidOnce()
    {
        QFETCH(bool, persistent);
        m_fixture->secrets().script.persistent = persistent;
        // Both attempts share one fixture, and so one storage, which is what lets the second find
        // the notice already used.
        for (int attempt = 0; attempt < 2; ++attempt) {
            LoginPage *page = openLogin();
            type(page, QStringLiteral("dr.elamrani"), QStringLiteral("Atlas-Docteur-2026"));
            QTest::mouseClick(page->connectButton(), Qt::LeftButton);
            QTRY_COMPARE(appRouter().location(), QStringLiteral("/"));
            // Read without a further wait, so the toast must already be up when the route becomes
            // "/".
            const bool told = toastText("toastTitle") == QStringLiteral("Session non conservée");
            // Without a keychain the first attempt expects the notice and the second does not;
            // with one, neither does.
            QCOMPARE(told, !persistent && attempt == 0);
            if (told)
                QVERIFY(toastText("toastMessage").contains(QStringLiteral("Au prochain démarrage, il faudra vous "
                                                                          "reconnecter.")));
            // The token never reached a message.
            QVERIFY(!toastText("toastMessage").contains(m_fixture->storage().getString(QStringLiteral("token"))));
            // Empties the token, so the next round signs in afresh.
            await(logout());
            m_app.reset();
        }
    }

    void enterSubmitsFromEitherField_data()
    {
        QTest::addColumn<bool>("fromPassword");
        QTest::newRow("password") << true;
        QTest::newRow("user name") << false;
    }
    void enterSubmitsFromEitherField()
    {
        QFETCH(bool, fromPassword);
        LoginPage *page = openLogin();
        type(page, QStringLiteral("dr.elamrani"), QStringLiteral("Atlas-Docteur-2026"));
        // Both fields are filled in either row; only the field that receives Enter differs.
        QTest::keyClick(fromPassword ? edit(page->passwordField()) : edit(page->userNameField()), Qt::Key_Return);
        QTRY_COMPARE(appRouter().location(), QStringLiteral("/"));
    }

    // A newcomer types at once: the cursor waits in the user name, Tab moves
    // to the password and Enter signs in, with no mouse.
    void keyboardAloneSignsIn()
    {
        LoginPage *page = openLogin();
        QVERIFY(page);
        // A widget reports the focus only when its window is the active one.
        m_app->window.activateWindow();
        QTRY_VERIFY(edit(page->userNameField())->hasFocus());
        // From here on the keys go to whichever widget has the focus, not to a named field. A
        // wrong Tab order would therefore put the texts in the wrong places and show in the
        // request body checked at the end.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("dr.elamrani"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTRY_VERIFY(edit(page->passwordField())->hasFocus());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Atlas-Docteur-2026"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(appRouter().location(), QStringLiteral("/"));
        QCOMPARE(logins().last().body, QByteArray(R"({"userName":"dr.elamrani","password":"Atlas-Docteur-2026"})"));
    }

    void refusedLoginShowsTheServerMessagesAndKeepsTheForm()
    {
        OrderedJson body;
        body["succeeded"] = false;
        body["code"] = 401;
        body["messages"] = {"Compte verrouillé.", "Contactez l'administrateur du cabinet."};
        body["data"] = nullptr;
        // Only the body is set, so the refusal is told by "succeeded" and its messages. The page
        // joins the two messages with a line break.
        m_fixture->server().fail("POST", QStringLiteral("/api/v1/accounts/login"), Failure{.body = body});
        LoginPage *page = openLogin();
        type(page, QStringLiteral("dr.elamrani"), QStringLiteral("mauvais"));
        QTest::mouseClick(page->connectButton(), Qt::LeftButton);
        QTRY_COMPARE(toastText("toastTitle"), QStringLiteral("Erreur de connexion"));
        QCOMPARE(toastText("toastMessage"),
                 QStringLiteral("Compte verrouillé.\nContactez l'administrateur du cabinet."));
        QCOMPARE(appRouter().location(), QStringLiteral("/login"));
        QCOMPARE(page->userNameField()->text(), QStringLiteral("dr.elamrani"));
        // Even the refused password stays, so the user can correct it instead of typing everything
        // again.
        QCOMPARE(page->passwordField()->text(), QStringLiteral("mauvais"));
        QCOMPARE(m_fixture->storage().getString(QStringLiteral("token")), QString());
    }

    void transportFailureIsAnErrorNeverASuccess_data()
    {
        // One number codes the kind of failure: above 0 it is the status to answer with, below 0
        // it asks for a malformed body, and 0 sets neither.
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("silent");
        QTest::newRow("silent") << 0 << true;
        QTest::newRow("status 500") << 500 << false;
        QTest::newRow("malformed") << -1 << false;
    }
    void transportFailureIsAnErrorNeverASuccess()
    {
        QFETCH(int, status);
        QFETCH(bool, silent);
        // Only a silence may reach a time-out; every other row answers with the defaults.
        if (silent)
            ApiSettings::overrideTimeouts(testing::silenceTimeoutMs(), testing::silenceTimeoutMs(), testing::silenceTimeoutMs());
        // A former success must not count for this attempt.
        m_fixture->signInAs(QStringLiteral("dr.elamrani"));
        // The page uses the same LoginState. After this call it reports a success and a token is
        // stored, so the checks at the end hold only if the failed attempt clears both.
        await(RootStates::get<LoginState>().login(QStringLiteral("dr.elamrani"), QStringLiteral("Atlas-Docteur-2026")));
        QVERIFY(RootStates::get<LoginState>().loginSucceeded());
        Failure failure;
        failure.silent = silent;
        // The row 500 gives status 500 and a sound body, while -1 gives status 0 and a malformed
        // one.
        failure.status = status > 0 ? status : 0;
        failure.malformedBody = status < 0;
        // Set only now, because the sign-in above has to succeed.
        m_fixture->server().fail("POST", QStringLiteral("/api/v1/accounts/login"), failure);
        LoginPage *page = openLogin();
        type(page, QStringLiteral("dr.elamrani"), QStringLiteral("Atlas-Docteur-2026"));
        QTest::mouseClick(page->connectButton(), Qt::LeftButton);
        // The silent row shows its toast only after the time-out has run, so the wait must be
        // longer than that.
        QTRY_COMPARE_WITH_TIMEOUT(toastText("toastTitle"), QStringLiteral("Erreur de connexion"), testing::pastSilenceMs());
        QVERIFY(!toastText("toastMessage").isEmpty());
        QCOMPARE(appRouter().location(), QStringLiteral("/login"));
        QVERIFY(!RootStates::get<LoginState>().loginSucceeded());
        QCOMPARE(m_fixture->storage().getString(QStringLiteral("token")), QString());
    }

    void emptyFieldsShowTheirMessagesAndSendNothing()
    {
        LoginPage *page = openLogin();
        QTest::mouseClick(page->connectButton(), Qt::LeftButton);
        // Checked with no wait: the messages must be there as soon as the click returns.
        QCOMPARE(errorText(page->userNameField()), QStringLiteral("Veuillez saisir votre nom d'utilisateur"));
        QCOMPARE(errorText(page->passwordField()), QStringLiteral("Veuillez saisir votre mot de passe"));
        // Runs the event loop for a moment, so that a request sent by mistake would reach the
        // server before the check.
        QTest::qWait(50);
        QVERIFY(logins().isEmpty());
        // The password is checked again at each change once typed in.
        QTest::keyClicks(edit(page->passwordField()), QStringLiteral("x"));
        QCOMPARE(errorText(page->passwordField()), QString());
        // Removing the only character brings the message back without another click.
        QTest::keyClick(edit(page->passwordField()), Qt::Key_Backspace);
        QCOMPARE(errorText(page->passwordField()), QStringLiteral("Veuillez saisir votre mot de passe"));
    }

    void blanksAreTrimmedBeforeSending()
    {
        LoginPage *page = openLogin();
        // A user name of three blanks is not held back as empty: the request leaves with "" in its
        // place. The password loses its two leading blanks and the trailing one.
        type(page, QStringLiteral("   "), QStringLiteral("  Atlas-Docteur-2026 "));
        QTest::mouseClick(page->connectButton(), Qt::LeftButton);
        QTRY_COMPARE(logins().size(), 1);
        QCOMPARE(logins().first().json()["userName"].get<std::string>(), std::string());
        QCOMPARE(logins().first().json()["password"].get<std::string>(), std::string("Atlas-Docteur-2026"));
    }

    // Each row names one key, by its dotted path, to be taken out of an otherwise successful
    // reply.
    void malformedSuccessIsAFailure_data()
    {
        QTest::addColumn<QString>("removed");
        QTest::newRow("expiresIn") << "data.expiresIn";
        QTest::newRow("refreshToken") << "data.refreshToken";
        QTest::newRow("code") << "code";
        QTest::newRow("user role") << "data.user.role";
    }
    void malformedSuccessIsAFailure()
    {
        QFETCH(QString, removed);
        m_fixture->server().fail("POST", QStringLiteral("/api/v1/accounts/login"), Failure{.removeKey = removed});
        // Calls the state directly, with no page, so the result can be read as soon as the task
        // ends.
        LoginState &state = RootStates::get<LoginState>();
        await(state.login(QStringLiteral("dr.elamrani"), QStringLiteral("Atlas-Docteur-2026")));
        QVERIFY(!state.loginSucceeded());
        QVERIFY(!state.loginError().isEmpty());
        QVERIFY(!state.isLoading());
        QCOMPARE(m_fixture->storage().getString(QStringLiteral("token")), QString());
        // Nothing of the incomplete reply may stay behind: the number still reads as absent, even
        // when only the role or the code was missing.
        QCOMPARE(m_fixture->storage().getInt(QStringLiteral("userId")), -1);
    }

    void pictureShowsAboveSixHundredFifty_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("shown");
        // The limit itself hides the picture: 650 is too narrow and 651 is enough.
        QTest::newRow("650") << 650 << false;
        QTest::newRow("651") << 651 << true;
    }
    void pictureShowsAboveSixHundredFifty()
    {
        QFETCH(int, width);
        QFETCH(bool, shown);
        LoginPage *page = openLogin({width, 700});
        // Waits because the picture may only follow the window's width once the events of its
        // showing have been handled.
        QTRY_COMPARE(page->picture()->isVisible(), shown);
    }
};

// Widgets need a QApplication, which this macro creates when the test is built with Qt Widgets.
QTEST_MAIN(TestLogin)
#include "tst_login.moc"
