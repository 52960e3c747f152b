#include "frame/state/RootStates.h"
#include "patients/creation/PatientCreationState.h"
#include "patients/creation/PatientIdentityFormState.h"
#include "standin/PatientStore.h"
#include "tests/support/StandinFixture.h"

#include <QSignalSpy>
#include <QTest>

using namespace standin;

class TestPatientCreationState : public QObject
{
    Q_OBJECT

private:
    // Holds a value only between init and cleanup, so server() and store() may be called only
    // while a test runs.
    std::unique_ptr<StandinFixture> fixture;

    StandinServer &server() { return fixture->server(); }
    PatientStore &store() { return server().practice().part<PatientStore>(); }

private Q_SLOTS:
    // QtTest calls init before each test function and each data row, so a row starts with a newly
    // built fixture.
    void init() { fixture = std::make_unique<StandinFixture>(); }
    void cleanup() { fixture.reset(); }

    void startNewSplitsTheTypedText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("firstName");
        QTest::addColumn<QString>("lastName");
        QTest::newRow("three words") << "jean dupont martin" << "Jean" << "DUPONT MARTIN";
        QTest::newRow("one word") << "dupont" << "Dupont" << "";
        QTest::newRow("empty") << "" << "" << "";
        // Only the first space separates. What follows it is upper-cased as it stands, so the
        // second space stays at the front of the last name.
        QTest::newRow("two spaces") << "jean  dupont" << "Jean" << " DUPONT";
        QTest::newRow("leading space") << " dupont" << "" << "DUPONT";
        QTest::newRow("accents") << "élodie lefèvre" << "Élodie" << "LEFÈVRE";
    }
    void startNewSplitsTheTypedText()
    {
        QFETCH(QString, typed);
        QFETCH(QString, firstName);
        QFETCH(QString, lastName);
        PatientCreationState state;
        // A leftover value, to show that startNew clears more than the two names.
        state.patient.address = QStringLiteral("reste d'avant");
        QSignalSpy changed(&state, &StateHolder::changed);
        state.startNew(typed);
        QCOMPARE(state.patient.firstName, firstName);
        QCOMPARE(state.patient.lastName, lastName);
        QCOMPARE(state.patient.gender, Gender::male);
        QCOMPARE(state.patient.bornCountryId, 24);
        QCOMPARE(state.patient.bornCountry, Country::make(24, QStringLiteral("Maroc"), QStringLiteral("MA")));
        QVERIFY(state.patient.address.isEmpty());
        // startNew emits no changed signal, so a listener does not learn of the new patient from
        // it.
        QCOMPARE(changed.count(), 0);
    }

    void createSendsTheStoredUserAndGivesTheId()
    {
        fixture->signInAs(QStringLiteral("secretariat"));
        PatientCreationState &state = RootStates::get<PatientCreationState>();
        state.startNew(QStringLiteral("jean dupont martin"));
        state.patient.birthday = QStringLiteral("5/3/1990");
        QList<bool> loading;
        // Samples isLoading at each signal: the first must already show true and the last must
        // show false.
        connect(&state, &StateHolder::changed, this, [&] { loading << state.isLoading(); });
        const ApiResult<int> result = await(state.create());
        QVERIFY(result.succeeded);
        QCOMPARE(*result.data, store().patients.last().id);
        QCOMPARE(loading.first(), true);
        QCOMPARE(loading.last(), false);
        QVERIFY(!state.isLoading());
        const Json body = server().requests().last().json();
        const int userId = server().practice().findUser(QStringLiteral("secretariat"))->id;
        QCOMPARE(body["createdBy"].get<int>(), userId);
        QCOMPARE(body["firstName"].get<std::string>(), "Jean");
        QCOMPARE(body["lastName"].get<std::string>(), "DUPONT MARTIN");
        QCOMPARE(body["bornCountryId"].get<int>(), 24);
        QCOMPARE(body["birthday"].get<std::string>(), "1990-03-05");
    }

    void createWithoutStoredUserSendsMinusOne()
    {
        // Only the token is stored, not a user id. The request still succeeds, and createdBy falls
        // back to -1.
        await(fixture->storage().setString(QStringLiteral("token"), server().tokenFor(QStringLiteral("secretariat"))));
        PatientCreationState state;
        state.startNew(QStringLiteral("salma bennani"));
        const ApiResult<int> result = await(state.create());
        QVERIFY(result.succeeded);
        QCOMPARE(server().requests().last().json()["createdBy"].get<int>(), -1);
    }

    void refusedCreationKeepsThePatient()
    {
        fixture->signInAs(QStringLiteral("secretariat"));
        PatientCreationState state;
        // One word fills the first name and leaves the last name empty, which is what gets this
        // creation refused.
        state.startNew(QStringLiteral("jean"));
        state.patient.phone = QStringLiteral("0612345678");
        const ApiResult<int> result = await(state.create());
        QVERIFY(!result.succeeded);
        QCOMPARE(result.messages, QStringList{QStringLiteral("Le nom du patient est obligatoire.")});
        QCOMPARE(state.patient.firstName, QStringLiteral("Jean"));
        QCOMPARE(state.patient.phone, QStringLiteral("0612345678"));
        QVERIFY(!state.isLoading());
    }

    void brokenStorageIsACreationFailure()
    {
        fixture->signInAs(QStringLiteral("secretariat"));
        // A user id stored as text cannot be read as a number.
        await(fixture->storage().setString(QStringLiteral("userId"), QStringLiteral("abc")));
        PatientCreationState state;
        state.startNew(QStringLiteral("jean dupont"));
        const ApiResult<int> result = await(state.create());
        QVERIFY(!result.succeeded);
        QCOMPARE(result.messages, QStringList{QStringLiteral("Erreur lors de la création du patient")});
        QVERIFY(!state.isLoading());
    }

    void formStateSetsTheSex()
    {
        Patient patient(Gender::female);
        patient.maidenName = QStringLiteral("ALAOUI");
        patient.unknownGenderText = QString();
        PatientIdentityFormState form;
        form.setPatient(&patient);
        QSignalSpy changed(&form, &StateHolder::changed);
        // Choosing the sex already held keeps the maiden name but still emits changed, hence the
        // count of 2 below. Switching to male clears the name.
        form.setGender(Gender::female);
        QCOMPARE(patient.maidenName, QStringLiteral("ALAOUI"));
        form.setGender(Gender::male);
        QCOMPARE(patient.gender, Gender::male);
        QVERIFY(patient.maidenName.isEmpty());
        QCOMPARE(changed.count(), 2);
    }
};

QTEST_GUILESS_MAIN(TestPatientCreationState)
#include "tst_patient_creation_state.moc"
