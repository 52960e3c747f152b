/*
 * Checks the service locator, the root state holders and the StateHolder base class. Two counters
 * raised by the sample constructors show when an object is built, not merely that it exists. The
 * locator and RootStates keep their content from one test to the next, so init() empties them and
 * zeroes the counters first. A test then registers or reads what it needs and compares counts and
 * addresses.
 */
#include "frame/services/ServiceLocator.h"
#include "frame/state/RootStates.h"
#include "frame/state/StateHolder.h"

#include <QSignalSpy>
#include <QTest>

namespace {

int builtRepositories = 0;

struct Repository
{
    Repository() { ++builtRepositories; }
};

struct FirstUseCase
{
    // The initialiser runs while the use case is being built, so a first lookup of the use case
    // nests a lookup of the repository.
    Repository &repository = serviceLocator().get<Repository>();
};

struct SecondUseCase
{
    Repository &repository = serviceLocator().get<Repository>();
};

int createdHolders = 0;

class SampleState : public StateHolder
{
public:
    SampleState() { ++createdHolders; }
    int value = 0;
    bool cleared = false;
    void clearForLogout() override { cleared = true; }
};

class OtherState : public StateHolder
{
};

} // namespace

class TestRegistry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        serviceLocator().reset();
        RootStates::reset();
        builtRepositories = 0;
        createdHolders = 0;
    }

    void nothingIsBuiltBeforeItsFirstLookup()
    {
        ServiceLocator &locator = serviceLocator();
        locator.registerLazySingleton<Repository>();
        locator.registerLazySingleton<FirstUseCase>();
        locator.registerLazySingleton<SecondUseCase>();
        QCOMPARE(builtRepositories, 0);
        QVERIFY(!locator.isBuilt<Repository>());

        FirstUseCase &first = locator.get<FirstUseCase>();
        // The nested lookup built the repository, 0 to 1, while the second use case is still
        // unbuilt.
        QCOMPARE(builtRepositories, 1);
        QVERIFY(!locator.isBuilt<SecondUseCase>());

        SecondUseCase &second = locator.get<SecondUseCase>();
        // The count stays at 1 because the second use case receives the repository the first one
        // caused to be built.
        QCOMPARE(builtRepositories, 1);
        QCOMPARE(&first.repository, &second.repository);
        QCOMPARE(&locator.get<FirstUseCase>(), &first);
    }

    void anUnregisteredTypeRaises()
    {
        // No registration precedes this lookup, and init() has dropped those of earlier tests.
        QVERIFY_THROWS_EXCEPTION(AppError, serviceLocator().get<Repository>());
    }

    void rootHoldersAreCreatedAtFirstReadAndKept()
    {
        QVERIFY(!RootStates::isCreated<SampleState>());
        QCOMPARE(createdHolders, 0);
        SampleState &state = RootStates::get<SampleState>();
        state.value = 4;
        QCOMPARE(createdHolders, 1);
        QCOMPARE(&RootStates::get<SampleState>(), &state);
        QCOMPARE(RootStates::get<SampleState>().value, 4);
        QVERIFY(!RootStates::isCreated<OtherState>());
    }

    void aRegisteredCreatorGivesTheInitialState()
    {
        // Setting a creator runs nothing yet, as the count of 0 below shows; the first read calls
        // it and yields 9 instead of the default 0.
        RootStates::setCreator<SampleState>([] {
            auto state = std::make_unique<SampleState>();
            state->value = 9;
            return state;
        });
        QCOMPARE(createdHolders, 0);
        QCOMPARE(RootStates::get<SampleState>().value, 9);
    }

    void logoutClearsOnlyCreatedHolders()
    {
        SampleState &state = RootStates::get<SampleState>();
        RootStates::clearForLogout();
        QVERIFY(state.cleared);
        // Clearing must not create a holder just to empty it.
        QVERIFY(!RootStates::isCreated<OtherState>());
    }

    void stateHolderNotifiesAndSetErrorEndsLoading()
    {
        OtherState state;
        QVERIFY(!state.isLoading());
        QVERIFY(state.errorMessage().isEmpty());
        QSignalSpy spy(&state, &StateHolder::changed);
        state.setLoading(true);
        QVERIFY(state.isLoading());
        state.setError(QStringLiteral("Erreur"));
        QVERIFY(!state.isLoading());
        QCOMPARE(state.errorMessage(), QStringLiteral("Erreur"));
        state.setError(QStringLiteral("Encore"));
        QVERIFY(!state.isLoading());
        // One signal for setLoading(true) and one for each setError: the first setError ends
        // loading and sets the text but still notifies once.
        QCOMPARE(spy.count(), 3);
    }

    void joinMessages_data()
    {
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("joined");
        QTest::newRow("none") << QStringList{} << QString();
        QTest::newRow("one") << QStringList{QStringLiteral("a")} << QStringLiteral("a");
        QTest::newRow("two") << QStringList{QStringLiteral("a"), QStringLiteral("b")} << QStringLiteral("a\nb");
    }

    void joinMessages()
    {
        QFETCH(QStringList, messages);
        QFETCH(QString, joined);
        QCOMPARE(StateHolder::joinMessages(messages), joined);
    }
};

QTEST_GUILESS_MAIN(TestRegistry)
#include "tst_registry.moc"
