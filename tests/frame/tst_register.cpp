// Signing a new practice up: the two-step page and createMedicalOfficeWithOwner.
#include "frame/app/RootApp.h"
#include "tests/support/AppWindow.h"
#include "frame/auth/CreateMedicalOfficeWithOwner.h"
#include "frame/auth/RegisterPage.h"
#include "frame/routing/Router.h"
#include "frame/services/ServiceLocator.h"
#include "frame/ui/controls/AppDropdown.h"
#include "frame/ui/controls/LabeledTextField.h"
#include "frame/ui/controls/LoadingButton.h"
#include "frame/ui/display/Toast.h"
#include "standin/Failures.h"
#include "tests/support/ReopenedRows.h"
#include "tests/support/QuestionCount.h"
#include "tests/support/StandinFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>

using standin::Failure;

namespace {

// Sends the text one key press at a time, so the widget handles it as typing;
// lastNameIsUpperCasedAsTyped relies on this. The text is added to what the widget already holds.
void typeText(QWidget *widget, const QString &text)
{
    for (QChar ch : text) {
        // keyClick takes a plain char, so only ASCII goes that way. Any other letter, such as the
        // é of Médical, is sent as an event with no known key and the letter as its text.
        if (ch.unicode() < 128)
            QTest::keyClick(widget, ch.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

// Gives null when the field's editor is not a QLineEdit. The callers use the result without
// testing it, so pass only fields whose editor is a single-line one.
QLineEdit *edit(LabeledTextField *field)
{
    return qobject_cast<QLineEdit *>(field->editor());
}

// The message shown under the field, "" when none shows.
QString errorText(LabeledTextField *field)
{
    // isHidden tells whether the label itself was hidden, not whether it is on screen, so a
    // message on the step not being displayed is still found.
    auto *message = field->findChild<QLabel *>(QStringLiteral("validationMessage"));
    return message && !message->isHidden() ? message->text() : QString();
}

} // namespace

// Drives the sign-up page through simulated key presses and clicks in an application window,
// against a test server that records the requests it gets. A typical test opens the page, fills
// the office, presses next, fills the user and presses register, then looks at the route, the
// toast and the recorded requests. Answers come later than the press, so the first result is
// awaited with a QTRY macro before the others are compared at once. useCaseChecksInOrder skips the
// page and calls the use case directly.
class TestRegister : public QObject
{
    Q_OBJECT

private:
    // Declared before m_app, so that if both are left to the destructor the window goes first and
    // the server after it.
    std::unique_ptr<StandinFixture> m_fixture;
    std::unique_ptr<testing::AppWindow> m_app;

    // Replaces the window on each call, so a page pointer from an earlier call must not be used
    // again. The result is null if the route shows some page other than RegisterPage.
    RegisterPage *openRegister(QSize size = {1280, 800})
    {
        m_app = std::make_unique<testing::AppWindow>(size);
        appRouter().go(QStringLiteral("/register"));
        return qobject_cast<RegisterPage *>(m_app->root->currentPage());
    }

    // Types into whatever the field holds; clear the field first to replace its text.
    void fill(RegisterPage *page, const QString &key, const QString &text)
    {
        typeText(edit(page->field(key)), text);
    }

    void fillOffice(RegisterPage *page)
    {
        fill(page, "name", QStringLiteral("Cabinet Médical Anfa"));
        fill(page, "address", QStringLiteral("45, boulevard d'Anfa"));
        fill(page, "city", QStringLiteral("Casablanca"));
        fill(page, "phoneNumber", QStringLiteral("0522 36 14 80"));
        fill(page, "email", QStringLiteral("contact@cabinet-anfa.ma"));
    }

    // Leaves gender, title and speciality at the page's own choices, which the test of the whole
    // body expects to be male, Dr and Généraliste.
    void fillUser(RegisterPage *page, const QString &userName = QStringLiteral("dr.bennani"))
    {
        fill(page, "user.userName", userName);
        fill(page, "user.password", QStringLiteral("Anfa-2026!"));
        fill(page, "user.lastName", QStringLiteral("BENNANI"));
        fill(page, "user.firstName", QStringLiteral("Leïla"));
        fill(page, "user.email", QStringLiteral("l.bennani@cabinet-anfa.ma"));
        fill(page, "user.inpe", QStringLiteral("123456789"));
    }

    // Lists requests recorded, not practices made: one that timed out without taking effect is in
    // the list as well.
    QList<standin::RecordedRequest> creations() const
    {
        return m_fixture->server().requestsTo(QStringLiteral("/api/v1/medicalOffices/create"));
    }

    // Gives an empty text when there is no toast or no such label, so the QTRY macros can call it
    // repeatedly until the toast appears.
    QString toastText(const char *name) const
    {
        QWidget *toast = currentToast();
        auto *label = toast ? toast->findChild<QLabel *>(QString::fromLatin1(name)) : nullptr;
        return label ? label->text() : QString();
    }

private Q_SLOTS:
    // Qt Test runs this before every test and before every row of a test with data, so each starts
    // with a new server and a reset router.
    void init()
    {
        m_fixture = std::make_unique<StandinFixture>();
        appRouter().reset();
    }
    void cleanup()
    {
        // The window goes first, while the router and the server it works with still exist; the
        // fixture goes last.
        m_app.reset();
        appRouter().reset();
        m_fixture.reset();
    }

    void nextStepRefusesEachMissingField_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("message");
        QTest::newRow("name") << "name" << "Le nom du cabinet est obligatoire";
        QTest::newRow("address") << "address" << "L'adresse est obligatoire";
        QTest::newRow("city") << "city" << "La ville est obligatoire";
        QTest::newRow("phone") << "phoneNumber" << "Le numéro de téléphone est obligatoire";
        QTest::newRow("email") << "email" << "L'e-mail est obligatoire";
    }
    void nextStepRefusesEachMissingField()
    {
        QFETCH(QString, left);
        QFETCH(QString, message);
        RegisterPage *page = openRegister();
        fillOffice(page);
        // Everything was filled first, so the cleared field is the only required one missing and
        // the refusal can come from it alone.
        edit(page->field(left))->clear();
        QTest::mouseClick(page->nextButton(), Qt::LeftButton);
        QCOMPARE(page->currentStep(), 0);
        QCOMPARE(errorText(page->field(left)), message);
        // Postal code and note may stay empty.
        QCOMPARE(errorText(page->field("postalCode")), QString());
        QCOMPARE(errorText(page->field("notes")), QString());
    }

    void filledOfficeMovesToTheUser()
    {
        RegisterPage *page = openRegister();
        fillOffice(page);
        QTest::mouseClick(page->nextButton(), Qt::LeftButton);
        QCOMPARE(page->currentStep(), 1);
        QTest::mouseClick(page->backButton(), Qt::LeftButton);
        QCOMPARE(page->currentStep(), 0);
    }

    void stepTitleMovesWithoutValidatingButSignUpChecksBoth()
    {
        RegisterPage *page = openRegister();
        // The title of step two is clicked with step one still empty, so registering later has to
        // find the missing office name itself.
        QTest::mouseClick(page->stepTitle(1), Qt::LeftButton);
        QCOMPARE(page->currentStep(), 1);
        fillUser(page);
        QTest::mouseClick(page->registerButton(), Qt::LeftButton);
        QTRY_COMPARE(errorText(page->field("name")), QStringLiteral("Le nom du cabinet est obligatoire"));
        QVERIFY(creations().isEmpty());
        QVERIFY(!currentToast());
        QVERIFY(page->registerButton()->isEnabled());
    }

    void signUpSendsTheBodyInOrderWithoutTokenAndReturnsToLogin()
    {
        m_fixture->signInAs(QStringLiteral("dr.elamrani")); // a token stored must not travel
        RegisterPage *page = openRegister();
        fillOffice(page);
        fill(page, "notes", QStringLiteral("x"));
        // A letter typed and erased leaves the note touched but empty; the body must then carry it
        // as an empty text, the same as the untouched postal code.
        QTest::keyClick(edit(page->field("notes")), Qt::Key_Backspace);
        QTest::mouseClick(page->nextButton(), Qt::LeftButton);
        fillUser(page);
        QTest::mouseClick(page->registerButton(), Qt::LeftButton);
        QTRY_COMPARE(appRouter().location(), QStringLiteral("/login"));
        QCOMPARE(creations().size(), 1);
        const auto request = creations().first();
        QVERIFY(!request.header("authorization"));
        // Compared as one string, so the order of the keys counts, and so does the difference
        // between an empty text (website) and null (phone, roleId).
        const QString expected = QString::fromUtf8(
                                "{\"name\":\"Cabinet Médical Anfa\",\"address\":\"45, boulevard d'Anfa\",\"city\":\"Casabla"
                                "nca\",\"postalCode\":\"\",\"phoneNumber\":\"0522 36 14 80\",\"email\":\"contact@cabinet-an"
                                "fa.ma\",\"website\":\"\",\"notes\":\"\",\"iceNumber\":\"\",\"taxFiscalNumber\":\"\",\"pate"
                                "nteNumber\":\"\",\"tradeRegisterNumber\":\"\",\"user\":{\"id\":0,\"userName\":\"dr.bennani"
                                "\",\"email\":\"l.bennani@cabinet-anfa.ma\",\"password\":\"Anfa-2026!\",\"lastName\":\"BENN"
                                "ANI\",\"firstName\":\"Leïla\",\"gender\":\"male\",\"phone\":null,\"title\":\"Dr\",\"specia"
                                "lization\":\"Généraliste\",\"inpe\":\"123456789\",\"isActif\":null,\"roleId\":null}}");
        QCOMPARE(QString::fromUtf8(request.body), expected);
        QCOMPARE(toastText("toastTitle"), QStringLiteral("Compte créé avec succès"));
        QCOMPARE(toastText("toastMessage"),
                 QStringLiteral("Votre compte a été créé avec succès. Vous pouvez maintenant vous connecter"));
    }

    void genderAndSpecialityAreSentAsChosen()
    {
        RegisterPage *page = openRegister();
        fillOffice(page);
        QTest::mouseClick(page->nextButton(), Qt::LeftButton);
        fillUser(page);
        QTest::mouseClick(page->womanChoice(), Qt::LeftButton);
        // Chosen as a user does: "Pédiatre" is the entry under the first one.
        QComboBox *combo = page->specialityChoice()->comboBox();
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Down);
        QCOMPARE(combo->currentText(), QStringLiteral("Pédiatre"));
        QCOMPARE(page->specialityChoice()->comboBox()->count(), 50);
        QTest::mouseClick(page->registerButton(), Qt::LeftButton);
        QTRY_COMPARE(creations().size(), 1);
        const Json user = creations().first().json()["user"];
        QCOMPARE(user["gender"].get<std::string>(), std::string("female"));
        QCOMPARE(QString::fromStdString(user["specialization"].get<std::string>()), QStringLiteral("Pédiatre"));
    }

    void lastNameIsUpperCasedAsTyped()
    {
        RegisterPage *page = openRegister();
        fillOffice(page);
        QTest::mouseClick(page->nextButton(), Qt::LeftButton);
        fillUser(page);
        QLineEdit *lastName = edit(page->field("user.lastName"));
        // fillUser already typed BENNANI here, and typing adds to it, so the field is emptied
        // first.
        lastName->clear();
        typeText(lastName, QStringLiteral("el idrissi-bennani é"));
        // Letters with accents are raised too, é to É, while the spaces and the hyphen pass
        // unchanged.
        QCOMPARE(lastName->text(), QStringLiteral("EL IDRISSI-BENNANI É"));
        QTest::mouseClick(page->registerButton(), Qt::LeftButton);
        QTRY_COMPARE(creations().size(), 1);
        const Json user = creations().first().json()["user"];
        QCOMPARE(QString::fromStdString(user["lastName"].get<std::string>()), QStringLiteral("EL IDRISSI-BENNANI É"));
    }

    void refusalKeepsStepTwoWithEverythingTyped()
    {
        RegisterPage *page = openRegister();
        fillOffice(page);
        QTest::mouseClick(page->nextButton(), Qt::LeftButton);
        fillUser(page, QStringLiteral("admin")); // already taken
        QTest::mouseClick(page->registerButton(), Qt::LeftButton);
        QTRY_COMPARE(toastText("toastTitle"), QStringLiteral("Erreur lors de la création du compte"));
        QCOMPARE(toastText("toastMessage"),
                 QStringLiteral("Exception\u00a0: [Le nom d'utilisateur « admin » est déjà utilisé.]"));
        QCOMPARE(appRouter().location(), QStringLiteral("/register"));
        QCOMPARE(page->currentStep(), 1);
        QCOMPARE(page->field("user.userName")->text(), QStringLiteral("admin"));
        QCOMPARE(page->field("name")->text(), QStringLiteral("Cabinet Médical Anfa"));
        QVERIFY(page->registerButton()->isEnabled());
    }

    // The back-end is slow: the client gives up before the answer comes. The
    // next press, on the same page or one left and opened again with the same
    // user name, signs the practice up once: found, it is adopted, never
    // refused as a name already taken.
    void aTimedOutSignUpPressedAgainMakesOnePractice_data()
    {
        // The shared helper must add the columns arrived and reopened, since the test fetches both
        // by these names.
        testing::addArrivalAndReopenRows(QStringLiteral("page left and opened again"));
    }
    void aTimedOutSignUpPressedAgainMakesOnePractice()
    {
        QFETCH(bool, arrived);
        QFETCH(bool, reopened);
        auto accounts = [this] {
            int count = 0;
            for (const standin::User &user : m_fixture->server().practice().users)
                count += user.userName == QLatin1String("dr.bennani");
            return count;
        };
        RegisterPage *page = openRegister();
        fillOffice(page);
        QTest::mouseClick(page->nextButton(), Qt::LeftButton);
        fillUser(page);
        // Set before the press, since it applies to the next such request. With arrived true the
        // server makes the account although the client hears nothing in time; with false it makes
        // none.
        testing::answerNextTooLate(m_fixture->server(), "POST", QStringLiteral("/api/v1/medicalOffices/create"), arrived);
        QTest::mouseClick(page->registerButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!toastText("toastTitle").isEmpty(), testing::pastSilenceMs());
        // Both texts are kept now because later steps can replace the toast; they are checked at
        // the end.
        const QString title = toastText("toastTitle");
        const QString said = toastText("toastMessage");
        QCOMPARE(appRouter().location(), QStringLiteral("/register"));
        QCOMPARE(accounts(), arrived ? 1 : 0);
        if (reopened) {
            // Left, the typing dropped as the question offers.
            {
                // Has to exist before the route changes, because leaving a filled page raises the
                // question it answers. The block ends its life before the page is opened again.
                testing::QuestionCount questions(testing::QuestionCount::Answer::leave);
                appRouter().go(QStringLiteral("/login"));
                QTRY_COMPARE(appRouter().location(), QStringLiteral("/login"));
                QTRY_VERIFY(questions.settled());
                QCOMPARE(questions.count(), 1);
            }
            // The earlier page went with its window, so the pointer is taken anew and everything
            // is typed again.
            page = openRegister();
            fillOffice(page);
            QTest::mouseClick(page->nextButton(), Qt::LeftButton);
            fillUser(page);
        }
        QTest::mouseClick(page->registerButton(), Qt::LeftButton);
        QTRY_COMPARE(appRouter().location(), QStringLiteral("/login"));
        QCOMPARE(accounts(), 1);
        // When the first request took effect the second press sends no new creation, so 1 is
        // recorded; when it did not, the creation is sent again, so 2. Either way one account
        // exists.
        QCOMPARE(creations().size(), arrived ? 1 : 2);
        QVERIFY2(title.contains(QStringLiteral("peut-être déjà été enregistré")), qPrintable(title));
        QVERIFY2(said.contains(QStringLiteral("peut-être déjà été enregistré")), qPrintable(said));
        QVERIFY(!toastText("toastMessage").contains(QStringLiteral("déjà utilisé")));
        m_fixture->server().releaseHeld();
    }

    void transportErrorIsShownNotTakenForSuccess()
    {
        m_fixture->server().fail("POST", QStringLiteral("/api/v1/medicalOffices/create"), Failure{.status = 500});
        RegisterPage *page = openRegister();
        fillOffice(page);
        QTest::mouseClick(page->nextButton(), Qt::LeftButton);
        fillUser(page);
        QTest::mouseClick(page->registerButton(), Qt::LeftButton);
        QTRY_COMPARE(toastText("toastTitle"), QStringLiteral("Erreur lors de la création du compte"));
        QVERIFY(!toastText("toastMessage").isEmpty());
        QCOMPARE(appRouter().location(), QStringLiteral("/register"));
    }

    // A success that numbers the practice 0 created none: the person signing
    // up is not sent to a login that cannot work, and keeps what was typed.
    void aSignUpThatCreatedNoPracticeKeepsThePage()
    {
        Failure nothing = standin::doneNothing(0);
        // Holding the answer back opens a gap between request and reply in which the test can see
        // that the page has not yet moved to the login.
        nothing.held = true;
        m_fixture->server().fail("POST", QStringLiteral("/api/v1/medicalOffices/create"), nothing);
        RegisterPage *page = openRegister();
        fillOffice(page);
        QTest::mouseClick(page->nextButton(), Qt::LeftButton);
        fillUser(page);
        QTest::mouseClick(page->registerButton(), Qt::LeftButton);
        // One held answer shows that the request has reached the server; checking the route before
        // that would prove nothing.
        QTRY_COMPARE(m_fixture->server().heldCount(), 1);
        QCOMPARE(appRouter().location(), QStringLiteral("/register"));
        m_fixture->server().releaseHeld();
        QTRY_COMPARE(toastText("toastTitle"), QStringLiteral("Erreur lors de la création du compte"));
        QCOMPARE(toastText("toastMessage"),
                 QStringLiteral("Le cabinet médical n'a pas été créé\u00a0: le serveur n'a rien enregistré."));
        QCOMPARE(appRouter().location(), QStringLiteral("/register"));
        QCOMPARE(page->currentStep(), 1);
        QCOMPARE(page->field("user.userName")->text(), QStringLiteral("dr.bennani"));
        QCOMPARE(page->field("name")->text(), QStringLiteral("Cabinet Médical Anfa"));
        QTRY_VERIFY(page->registerButton()->isEnabled());
    }

    // absent is the place of a value in the order of checks, so the rows also fix that order:
    // name, address, phone, city, user, then the user's own values.
    void useCaseChecksInOrder_data()
    {
        QTest::addColumn<int>("absent");
        QTest::addColumn<QString>("message");
        QTest::newRow("name") << 1 << "Le nom du cabinet médical est obligatoire";
        QTest::newRow("address") << 2 << "L'adresse du cabinet médical est obligatoire";
        QTest::newRow("phone") << 3 << "Le téléphone du cabinet médical est obligatoire";
        QTest::newRow("city") << 4 << "La ville du cabinet médical est obligatoire";
        QTest::newRow("user") << 5 << "L'utilisateur du cabinet médical est obligatoire";
        QTest::newRow("first name") << 6 << "Le prénom de l'utilisateur du cabinet médical est obligatoire";
        QTest::newRow("last name") << 7 << "Le nom de l'utilisateur du cabinet médical est obligatoire";
        QTest::newRow("email") << 8 << "L'e-mail de l'utilisateur du cabinet médical est obligatoire";
        QTest::newRow("password") << 9 << "Le mot de passe de l'utilisateur du cabinet médical est obligatoire";
        QTest::newRow("speciality") << 10 << "La spécialisation de l'utilisateur du cabinet médical est obligatoire";
    }
    void useCaseChecksInOrder()
    {
        QFETCH(int, absent);
        QFETCH(QString, message);
        // Everything present (empty texts pass), then the checked value and
        // every later one taken away: the first absent one speaks.
        MedicalOfficeRegistration r = MedicalOfficeRegistration::forSignUp();
        // An empty text is set, which is not the same as absent: the optional holds a value until
        // reset() is called.
        r.name = r.address = r.phoneNumber = r.city = QString();
        r.user->firstName = r.user->lastName = r.user->email = r.user->password = QString();
        // With absent 3, phone and city are reset while name and address stay, and the phone
        // message must be the only one. With 7, the first name stays and the last name, e-mail,
        // password and speciality go.
        if (absent <= 1) r.name.reset();
        if (absent <= 2) r.address.reset();
        if (absent <= 3) r.phoneNumber.reset();
        if (absent <= 4) r.city.reset();
        // Values inside the user can be reset only while the user exists, so removing the whole
        // user is a separate case, 5. For 1 to 4 the user is left in place.
        if (absent >= 6) {
            if (absent <= 6) r.user->firstName.reset();
            if (absent <= 7) r.user->lastName.reset();
            if (absent <= 8) r.user->email.reset();
            if (absent <= 9) r.user->password.reset();
            if (absent <= 10) r.user->specialization.reset();
        } else if (absent == 5) {
            r.user.reset();
        }
        const ApiResult<bool> result = await(serviceLocator().get<CreateMedicalOfficeWithOwner>().call(r));
        QVERIFY(!result.succeeded);
        QCOMPARE(result.messages, QStringList{message});
        // Status 0 goes with a refusal made before any exchange with the server, which the empty
        // list of creations confirms.
        QCOMPARE(result.statusCode, 0);
        QVERIFY(creations().isEmpty());
    }

    void pictureFollowsStepAboveSixHundredFifty_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("shown");
        QTest::newRow("650") << 650 << false;
        QTest::newRow("651") << 651 << true;
    }
    void pictureFollowsStepAboveSixHundredFifty()
    {
        QFETCH(int, width);
        QFETCH(bool, shown);
        RegisterPage *page = openRegister({width, 700});
        QTRY_COMPARE(page->picture()->isVisible(), shown);
        QCOMPARE(page->picturePath(), QStringLiteral(":/assets/images/onboarding_medicaloffice.jpg"));
        // setStep changes the step although the office is still empty. The path is compared in
        // both rows, so it must follow the step even while the picture is hidden.
        page->setStep(1);
        QCOMPARE(page->picturePath(), QStringLiteral(":/assets/images/onboarding_user.jpg"));
    }
};

QTEST_MAIN(TestRegister)
#include "tst_register.moc"
