// The administration's requests against the stand-in: the practice, the
// staff list and the creation of accounts, with the rights of each role.
#include "administration/office/GetMedicalOfficeUseCase.h"
#include "administration/office/LoadMedicalOffice.h"
#include "administration/office/UpdateMedicalOfficeUseCase.h"
#include "administration/users/GetUsersUseCase.h"
#include "administration/users/RegisterUserUseCase.h"
#include "frame/auth/AccountRepository.h"
#include "frame/services/ServiceLocator.h"
#include "tests/support/StandinFixture.h"

#include <QSet>
#include <QTest>

using standin::Failure;
using standin::RecordedRequest;

class TestAdminServices : public QObject
{
    Q_OBJECT

private:
    // Null outside a test: init fills it and cleanup empties it. server() dereferences it
    // unchecked, so the helpers are usable only between these two.
    std::unique_ptr<StandinFixture> m_fixture;

    standin::StandinServer &server() { return m_fixture->server(); }

    ApiResult<MedicalOffice> getOffice() { return await(serviceLocator().get<GetMedicalOfficeUseCase>().call()); }
    ApiResult<bool> update(const MedicalOffice &office)
    {
        return await(serviceLocator().get<UpdateMedicalOfficeUseCase>().call(office));
    }
    ApiResult<QList<UserSummary>> users() { return await(serviceLocator().get<GetUsersUseCase>().call()); }
    // Failure reaches the caller in two ways. A refusal with messages comes back as a result that
    // did not succeed, while missing rights, a transport error or an unreadable identifier leave
    // await as an exception, which is why some tests wrap this call in QVERIFY_THROWS_EXCEPTION.
    ApiResult<int> registerUser(const UserAccount &account)
    {
        return await(serviceLocator().get<RegisterUserUseCase>().call(RegisterUserParams{account}));
    }

    // Only the user name and password vary. Role 3 is the one the staff list later shows as
    // "Secretaire". The e-mail is fixed, so two accounts built here in one test would share it.
    static UserAccount newSecretary(const QString &userName, const QString &password)
    {
        UserAccount account;
        account.userName = userName;
        account.password = password;
        account.email = QStringLiteral("r.sqalli@cabinet-atlas.ma");
        account.lastName = QStringLiteral("SQALLI");
        account.firstName = QStringLiteral("Rim");
        account.roleId = 3;
        return account;
    }

private Q_SLOTS:
    void init()
    {
        m_fixture = std::make_unique<StandinFixture>();
        m_fixture->signInAs(QStringLiteral("admin"));
    }
    // Destroys the fixture before the next init builds another. Assignment in init alone would
    // construct the new one while the old one still existed.
    void cleanup() { m_fixture.reset(); }

    void readsTheCallersPractice()
    {
        const ApiResult<MedicalOffice> result = getOffice();
        QVERIFY(result.succeeded);
        // Guards the dereferences below: QVERIFY leaves the test when the optional is empty.
        QVERIFY(result.data);
        QCOMPARE(result.data->id, std::optional<int>(1));
        QCOMPARE(*result.data->name, QStringLiteral("Cabinet Médical Atlas"));
        QCOMPARE(*result.data->postalCode, QStringLiteral("20250"));
        QCOMPARE(*result.data->phoneNumber, QStringLiteral("0522 48 17 30"));
        QCOMPARE(result.data->automaticAppointmentConfirmation, std::optional<bool>(true));
        const QList<RecordedRequest> sent = server().requestsTo(QStringLiteral("/api/v1/medicalOffices/get"));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].method, QByteArray("GET"));
        // The expected token is read from storage instead of being written out, so the check holds
        // whatever token the sign-in produced.
        QCOMPARE(sent[0].header("authorization"),
                 std::optional<QByteArray>("Bearer " + m_fixture->storage().getString("token").toUtf8()));
    }

    void loadTellsWhatWentWrong_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("message");
        // A successful answer whose data is null still counts as a failure and gets a message of
        // its own. In the next row the server's two messages must arrive joined by a comma into
        // one.
        QTest::newRow("no office") << "null" << "Aucun cabinet médical trouvé";
        QTest::newRow("refusal") << "refused" << "Cabinet suspendu,Contactez le support";
        QTest::newRow("mistyped key") << "mistype" << "Réponse du serveur invalide\u00a0: «\u00a0name\u00a0» devrait être un texte.";
    }
    void loadTellsWhatWentWrong()
    {
        QFETCH(QString, fault);
        QFETCH(QString, message);
        if (fault == QLatin1String("null"))
            server().fail("GET", "/api/v1/medicalOffices/get",
                          Failure{.body = OrderedJson{{"succeeded", true}, {"messages", OrderedJson::array()}, {"data", nullptr}}});
        else if (fault == QLatin1String("refused"))
            server().fail("GET", "/api/v1/medicalOffices/get",
                          Failure{.body = OrderedJson{{"succeeded", false},
                                                      {"messages", OrderedJson::array({"Cabinet suspendu", "Contactez le support"})},
                                                      {"data", nullptr}}});
        else
            server().fail("GET", "/api/v1/medicalOffices/get", Failure{.mistypeKey = QStringLiteral("data.name")});
        // Calls loadMedicalOffice directly instead of going through the getOffice helper, since
        // the texts in the table are the ones this function reports.
        const ApiResult<MedicalOffice> result = await(loadMedicalOffice());
        QVERIFY(!result.succeeded);
        QCOMPARE(result.messages, QStringList{message});
    }

    void updateGoesOutAsTheUserSignedInNow()
    {
        // Uses the client once under the admin account before any switch, so that a token
        // remembered from the first request would show up in the header check at the end.
        QVERIFY(getOffice().succeeded);
        // Another user signs in on the same machine; the repository's client is the same.
        m_fixture->signInAs(QStringLiteral("dr.elamrani"));
        MedicalOffice office = *getOffice().data;
        // Drops the reads made so far. The office was read under the second account and is saved
        // under the third, so reading and writing happen in different sessions.
        server().clearRequests();
        m_fixture->signInAs(QStringLiteral("dr.chraibi"));
        office.city = QStringLiteral("Rabat");
        const ApiResult<bool> result = update(office);
        QVERIFY2(result.succeeded, qPrintable(result.messages.join(QLatin1Char('|'))));
        QCOMPARE(result.data, std::optional<bool>(true));
        const QList<RecordedRequest> sent = server().requestsTo(QStringLiteral("/api/v1/medicalOffices/update"));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].method, QByteArray("PUT"));
        // Storage is read after the last sign-in, so the header is compared with the current
        // session's token and not with one from an earlier session.
        QCOMPARE(sent[0].header("authorization"),
                 std::optional<QByteArray>("Bearer " + m_fixture->storage().getString("token").toUtf8()));
        // Reads the practice again from the server: a successful answer alone would not show that
        // the new city was stored.
        QCOMPARE(*getOffice().data->city, QStringLiteral("Rabat"));
    }

    void updateFailures_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty name refused") << "name" << "Exception\u00a0: [Le nom du cabinet est obligatoire.]";
        QTest::newRow("data not an integer")
            << "data" << "Réponse du serveur invalide\u00a0: «\u00a0data\u00a0» devrait être un nombre entier.";
        // 2^32 + 5 must not pass for 5.
        QTest::newRow("data out of range")
            << "range" << "Réponse du serveur invalide\u00a0: «\u00a0data\u00a0» est un nombre hors des limites admises.";
    }
    void updateFailures()
    {
        QFETCH(QString, fault);
        QFETCH(QString, message);
        // Starts from the practice as the server holds it, so that in the "name" row the blank
        // name is the only thing that differs from a valid update.
        MedicalOffice office = *getOffice().data;
        // The "name" row sets no fault on the server: two spaces are sent as the name and must be
        // refused like an empty one. The two other rows send a valid office and spoil the answer
        // instead.
        if (fault == QLatin1String("name"))
            office.name = QStringLiteral("  ");
        else if (fault == QLatin1String("range"))
            server().fail("PUT", "/api/v1/medicalOffices/update", Failure{.body = standin::ok(qint64(4294967301)).body});
        else
            server().fail("PUT", "/api/v1/medicalOffices/update", Failure{.mistypeKey = QStringLiteral("data")});
        const ApiResult<bool> result = update(office);
        QVERIFY(!result.succeeded);
        // The three rows expect 500, including the two whose Failure sets no status of its own.
        QCOMPARE(result.statusCode, 500);
        QCOMPARE(result.messages, QStringList{message});
    }

    void secretaryReadsThePracticeButChangesNothing()
    {
        m_fixture->signInAs(QStringLiteral("secretariat"));
        const ApiResult<MedicalOffice> office = getOffice();
        QVERIFY(office.succeeded);
        QVERIFY(!update(*office.data).succeeded);
        // The update did go out once, so the refusal came with the server's answer and was not
        // decided beforehand by the client.
        QCOMPARE(server().requestsTo(QStringLiteral("/api/v1/medicalOffices/update")).size(), 1);
        QVERIFY(!users().succeeded);
        // The same lack of rights that gives a failed result for the update and the list is raised
        // as ApiError here. The lookup that follows checks the server's own data, because the
        // exception alone does not prove that no account was created.
        QVERIFY_THROWS_EXCEPTION(ApiError, registerUser(newSecretary(QStringLiteral("r.sqalli"), "Atlas-2026")));
        QVERIFY(!server().practice().findUser(QStringLiteral("r.sqalli")));
    }

    void listsTheStaffOfTheFourRoles()
    {
        const ApiResult<QList<UserSummary>> result = users();
        QVERIFY(result.succeeded);
        QVERIFY(result.data->size() >= 8);
        QSet<QString> roles;
        for (const UserSummary &user : *result.data)
            roles.insert(user.role);
        // Comparing whole sets fails on a missing role as well as on an unexpected one. The inner
        // parentheses keep the commas between the braces from being read as separators of macro
        // arguments.
        QCOMPARE(roles, (QSet<QString>{"Administrateur", "Docteur", "Secretaire", "Remplaçant"}));
        QCOMPARE(result.data->first(), (UserSummary{1, "admin", "k.benjelloun@cabinet-atlas.ma", "Administrateur", "Karim", "Benjelloun"}));
        // Comparing the raw path shows that the list is asked for without a query string.
        QCOMPARE(server().requestsTo(QStringLiteral("/api/v1/users"))[0].rawPath, QByteArray("/api/v1/users"));
    }

    void usersFailures_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("message");
        // Only the second of the two rows sent lacks its e-mail, yet the whole list is refused
        // instead of being returned one row short.
        QTest::newRow("row without email") << "email" << "Réponse du serveur incomplète\u00a0: la clé «\u00a0email\u00a0» est absente.";
        QTest::newRow("refusal") << "refused" << "Exception\u00a0: Accès suspendu,Réessayez plus tard";
        QTest::newRow("empty list is a success") << "empty" << "";
    }
    void usersFailures()
    {
        QFETCH(QString, fault);
        QFETCH(QString, message);
        if (fault == QLatin1String("email"))
            server().fail("GET", "/api/v1/users",
                          Failure{.body = OrderedJson{
                                      {"succeeded", true},
                                      {"messages", OrderedJson::array()},
                                      {"data", OrderedJson::array({OrderedJson{{"id", 1}, {"userName", "admin"},
                                                                               {"email", "a@atlas.ma"},
                                                                               {"role", "Administrateur"}},
                                                                   OrderedJson{{"id", 2}, {"userName", "dr.elamrani"},
                                                                               {"role", "Docteur"}}})}}});
        else if (fault == QLatin1String("refused"))
            server().fail("GET", "/api/v1/users",
                          Failure{.body = OrderedJson{{"succeeded", false},
                                                      {"messages", OrderedJson::array({"Accès suspendu", "Réessayez plus tard"})},
                                                      {"data", nullptr}}});
        else
            server().fail("GET", "/api/v1/users",
                          Failure{.body = OrderedJson{{"succeeded", true}, {"messages", OrderedJson::array()},
                                                      {"data", OrderedJson::array()}}});
        const ApiResult<QList<UserSummary>> result = users();
        // An empty expected message doubles as the sign that the row should succeed, so a new
        // failure row must always carry a text.
        QCOMPARE(result.succeeded, message.isEmpty());
        // Joining with a bar tells one message from several: "a,b" as a single message passes,
        // while "a" and "b" apart would give "a|b" and fail.
        QCOMPARE(result.messages.join(QLatin1Char('|')), message);
        if (result.succeeded)
            QVERIFY(result.data && result.data->isEmpty());
    }

    void registeredAccountIsListedAndSignsIn()
    {
        const ApiResult<int> created = registerUser(newSecretary(QStringLiteral("r.sqalli"), QStringLiteral("Atlas-2026")));
        QVERIFY2(created.succeeded, qPrintable(created.messages.join(QLatin1Char('|'))));
        QVERIFY(created.data && *created.data > 0);
        const QList<RecordedRequest> sent = server().requestsTo(QStringLiteral("/api/v1/accounts/register"));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].method, QByteArray("POST"));
        QVERIFY(sent[0].header("authorization").has_value());
        QVERIFY(sent[0].json()["roleId"] == Json(3));
        bool listed = false;
        const ApiResult<QList<UserSummary>> staff = users();
        // Matches on the identifier just returned and not on the name, which ties the answer of
        // the creation to the row in the list. The role is compared by its label, though it was
        // sent as the number 3.
        for (const UserSummary &user : *staff.data)
            listed = listed || (user.userId == *created.data && user.role == QLatin1String("Secretaire"));
        QVERIFY(listed);
        // Signing in with the same name and password shows that the account is usable and that the
        // password arrived as it was typed.
        const ApiResult<LoginReply> login = await(serviceLocator().get<LoginUseCase>().call(
            QStringLiteral("r.sqalli"), QStringLiteral("Atlas-2026")));
        QVERIFY(login.succeeded);
    }

    void registrationRefusals_data()
    {
        QTest::addColumn<QString>("userName");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("taken user name") << "dr.moreau" << "Atlas-2026"
                                         << QStringList{"Le nom d'utilisateur « dr.moreau » est déjà utilisé."};
        // Breaks both rules at once: the name is taken and "12345" has five characters where six
        // are needed. Both messages are expected, the one about the name first.
        QTest::newRow("short password and taken name")
            << "admin" << "12345"
            << QStringList{"Le nom d'utilisateur « admin » est déjà utilisé.",
                           "Le mot de passe doit contenir au moins 6 caractères."};
    }
    void registrationRefusals()
    {
        QFETCH(QString, userName);
        QFETCH(QString, password);
        QFETCH(QStringList, messages);
        const ApiResult<int> result = registerUser(newSecretary(userName, password));
        QVERIFY(!result.succeeded);
        // One message each, so that the form shows them one per line.
        QCOMPARE(result.messages, messages);
        // The refused password must not be repeated in a text that ends up on screen.
        for (const QString &message : result.messages)
            QVERIFY(!message.contains(password));
    }

    void registrationTransportErrorIsRaised()
    {
        // A 502 is not a refusal with messages to show in the form, so it is expected as an
        // exception and not as a failed result.
        server().fail("POST", "/api/v1/accounts/register", Failure{.status = 502});
        QVERIFY_THROWS_EXCEPTION(ApiError, registerUser(newSecretary(QStringLiteral("r.sqalli"), "Atlas-2026")));
    }

    // An identifier beyond an int is refused, never cut down to another account's.
    void registrationWithAnIdentifierOutOfRangeIsRefused()
    {
        // 4294967301 is 2^32 + 5, so keeping only the low 32 bits would give account 5. An update
        // answered with the same number returns a failed result, whereas the registration throws
        // JsonError.
        server().fail("POST", "/api/v1/accounts/register", Failure{.body = standin::ok(qint64(4294967301)).body});
        QVERIFY_THROWS_EXCEPTION(JsonError, registerUser(newSecretary(QStringLiteral("r.sqalli"), "Atlas-2026")));
    }
};

// No widget is used, so a QCoreApplication with its event loop is enough and the test runs without
// a display.
QTEST_GUILESS_MAIN(TestAdminServices)
#include "tst_admin_services.moc"
