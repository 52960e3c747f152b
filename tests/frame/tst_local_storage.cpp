/*
 * Checks LocalStorageService against an ini file in a temporary directory and a secret store that
 * each test can supply. Plain values go to prefs.ini and the token to the secret store, while the
 * getters answer at once and the writes are awaited. Calling open() twice in one test stands for
 * two runs of the program, since both services use the same file. Further tests cover
 * readSessionUser(), which reads the stored keys through the fixture, and isSecretaryRole(), which
 * needs no storage.
 */
#include "frame/core/AppError.h"
#include "frame/storage/LocalStorageService.h"
#include "tests/support/ScriptedSecretStore.h"
#include "tests/support/StandinFixture.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

class TestLocalStorage : public QObject
{
    Q_OBJECT

private:
    // One directory serves all tests of the class, so only the removal in init() keeps one test's
    // values from the next.
    QTemporaryDir dir;

    // Returns a service whose load() has ended, so the getters can be called straight away. The
    // store moves into the service: a test that wants to look at it later must keep a pointer or a
    // shared state beforehand. The default store is a new one at each call and carries no token
    // over from an earlier service.
    std::unique_ptr<LocalStorageService> open(std::unique_ptr<SecretStore> secrets = std::make_unique<MemorySecretStore>())
    {
        auto storage = std::make_unique<LocalStorageService>(
            std::make_unique<QSettings>(dir.filePath(QStringLiteral("prefs.ini")), QSettings::IniFormat),
            std::move(secrets));
        await(storage->load());
        return storage;
    }

private Q_SLOTS:
    void init()
    {
        // The result is ignored because the file does not exist before the first write.
        QFile::remove(dir.filePath(QStringLiteral("prefs.ini")));
    }

    void absentKeysReadEmptyAndMinusOne()
    {
        auto storage = open();
        QCOMPARE(storage->getString(QStringLiteral("role")), QString());
        QVERIFY(!storage->getString(QStringLiteral("role")).isNull() || storage->getString(QStringLiteral("role")).isEmpty());
        // An absent number reads as -1, so -1 cannot be told from a stored -1.
        QCOMPARE(storage->getInt(QStringLiteral("userId")), -1);
        QCOMPARE(storage->getString(QStringLiteral("token")), QString());
    }

    void aKeyReadWithTheOtherTypeRaises()
    {
        auto storage = open();
        await(storage->setInt(QStringLiteral("userId"), 12));
        await(storage->setString(QStringLiteral("role"), QStringLiteral("Docteur")));
        // The type of the stored value decides: 12 was written as a number, so reading it as text
        // throws instead of giving "12".
        QVERIFY_THROWS_EXCEPTION(AppError, storage->getString(QStringLiteral("userId")));
        QVERIFY_THROWS_EXCEPTION(AppError, storage->getInt(QStringLiteral("role")));
        // No token was written here, yet the call throws, whereas an absent userId gives -1: the
        // token is text whether present or not.
        QVERIFY_THROWS_EXCEPTION(AppError, storage->getInt(QStringLiteral("token")));
    }

    void aWriteIsReadAtOnce()
    {
        auto storage = open();
        // The task is kept without being awaited, so the read below must see the new value before
        // the test has waited for the write.
        auto pending = storage->setString(QStringLiteral("userName"), QStringLiteral("secretariat"));
        QCOMPARE(storage->getString(QStringLiteral("userName")), QStringLiteral("secretariat"));
        await(std::move(pending));
    }

    void valuesSurviveANewInstanceAndTheTokenNeverReachesTheFile()
    {
        auto secrets = std::make_unique<MemorySecretStore>();
        // Taken before the move; the service owns the store, so this pointer is good only inside
        // the block below.
        MemorySecretStore *secretsSeen = secrets.get();
        {
            // Leaving this block destroys the service, and QSettings writes its pending changes
            // when destroyed, so the file can be read afterwards.
            auto storage = open(std::move(secrets));
            QVERIFY(await(storage->setString(QStringLiteral("token"), QStringLiteral("tok-3f9a-secret"))));
            QVERIFY(await(storage->setInt(QStringLiteral("userId"), 2)));
            QVERIFY(await(storage->setString(QStringLiteral("role"), QStringLiteral("Docteur"))));
            QVERIFY(secretsSeen->contains(QStringLiteral("token")));
        }
        QFile file(dir.filePath(QStringLiteral("prefs.ini")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray onDisk = file.readAll();
        QVERIFY(!onDisk.contains("tok-3f9a-secret"));
        // The key must be missing too: a token written in some encoded form would pass the check
        // above but still show its name.
        QVERIFY(!onDisk.contains("token"));

        // This service has a new, empty secret store, so both values can only come from the file.
        auto reopened = open();
        QCOMPARE(reopened->getInt(QStringLiteral("userId")), 2);
        QCOMPARE(reopened->getString(QStringLiteral("role")), QStringLiteral("Docteur"));
    }

    void anEmptiedTokenDeletesTheEntry_data()
    {
        QTest::addColumn<bool>("deletionFails");
        QTest::newRow("deleted") << false;
        QTest::newRow("deletion fails") << true;
    }

    void anEmptiedTokenDeletesTheEntry()
    {
        QFETCH(bool, deletionFails);
        // The state is shared with the store, so the test can still read its calls and values once
        // the service owns the store.
        auto state = std::make_shared<ScriptedSecretStore::State>();
        state->script.failRemove = deletionFails;
        auto storage = open(std::make_unique<ScriptedSecretStore>(state));
        QVERIFY(await(storage->setString(QStringLiteral("token"), QStringLiteral("tok-77"))));
        QCOMPARE(state->values.value(QStringLiteral("token")), QStringLiteral("tok-77"));

        // The result tells whether the entry was removed: true in the first row, false in the
        // second.
        QCOMPARE(await(storage->setString(QStringLiteral("token"), QString())), !deletionFails);
        // The single read comes from load() in open(). An empty token leads to a removal, not to a
        // second write with an empty value.
        QCOMPARE(state->calls, (QStringList{QStringLiteral("read token"), QStringLiteral("write token"),
                                            QStringLiteral("remove token")}));
        QCOMPARE(state->values.contains(QStringLiteral("token")), deletionFails);
        // The copy in memory is dropped even when the store kept its entry.
        QCOMPARE(storage->getString(QStringLiteral("token")), QString());
    }

    void aTokenKeptInMemoryOnlyIsToldOncePerRun()
    {
        auto state = std::make_shared<ScriptedSecretStore::State>();
        state->script.persistent = false;
        auto storage = open(std::make_unique<ScriptedSecretStore>(state));
        QVERIFY(!storage->isTokenPersistent());
        // Nothing to tell while nobody is signed in.
        QVERIFY(!storage->takeTokenNotKeptNotice());
        await(storage->setString(QStringLiteral("token"), QStringLiteral("tok-1")));
        // Taking the notice uses it up, and signing out and in again with tok-2 does not bring it
        // back.
        QVERIFY(storage->takeTokenNotKeptNotice());
        QVERIFY(!storage->takeTokenNotKeptNotice());
        await(storage->setString(QStringLiteral("token"), QString()));
        await(storage->setString(QStringLiteral("token"), QStringLiteral("tok-2")));
        QVERIFY(!storage->takeTokenNotKeptNotice());

        // With a store left at its defaults the same write gives no notice.
        auto kept = open(std::make_unique<ScriptedSecretStore>());
        await(kept->setString(QStringLiteral("token"), QStringLiteral("tok-3")));
        QVERIFY(!kept->takeTokenNotKeptNotice());
    }

    void sessionUserFromTheStoredKeys()
    {
        StandinFixture fixture;
        QCOMPARE(readSessionUser(), (UserSummary{-1, QString(), QString(), QString()}));
        fixture.signInAs(QStringLiteral("secretariat"));
        const UserSummary user = readSessionUser();
        QCOMPARE(user.userId, 3);
        QCOMPARE(user.userName, QStringLiteral("secretariat"));
        QCOMPARE(user.role, QStringLiteral("Secretaire"));
        QCOMPARE(user.email, QString()); // never written
        // Logout empties only the token.
        await(fixture.storage().setString(QStringLiteral("token"), QString()));
        // The role outlives the token, so a filled role does not prove that somebody is signed in.
        QCOMPARE(readSessionUser().role, QStringLiteral("Secretaire"));
    }

    void secretaryRoleIgnoresCaseAndAccents_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("secretary");
        QTest::newRow("as stored") << QStringLiteral("Secretaire") << true;
        QTest::newRow("accented") << QStringLiteral("Secrétaire") << true;
        QTest::newRow("upper") << QStringLiteral("SECRÉTAIRE") << true;
        QTest::newRow("lower") << QStringLiteral("secretaire") << true;
        QTest::newRow("doctor") << QStringLiteral("Docteur") << false;
        QTest::newRow("empty") << QString() << false;
        // The whole text must match: a role that merely begins with the word is refused.
        QTest::newRow("prefix") << QStringLiteral("Secretaire adjointe") << false;
    }

    void secretaryRoleIgnoresCaseAndAccents()
    {
        QFETCH(QString, role);
        QFETCH(bool, secretary);
        QCOMPARE(isSecretaryRole(role), secretary);
    }
};

QTEST_GUILESS_MAIN(TestLocalStorage)
#include "tst_local_storage.moc"
