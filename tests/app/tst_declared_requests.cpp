// The stand-in is the back-end the tests drive the client against: it serves
// every request the application declares, and nothing that none declares
// but the empty text of a declared search.
#include "tests/support/DeclaredRequests.h"
#include "tests/support/StandinFixture.h"

#include <QTest>

class TestDeclaredRequests : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theStandinServesWhatIsDeclared()
    {
        StandinFixture fixture;
        const QStringList served = fixture.server().routeList();
        const QStringList wrong = testing::servedMismatches(served);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
        // The declarations are the program's, not left empty.
        QVERIFY(ApiRequest::declared().size() >= 80);
    }

    // Each way the two could part is named: a route served that nothing
    // declares (a literal where a declared route has a parameter is another
    // route), a declared request no longer served, one declared twice.
    void aDisagreementIsNamed_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("named");
        QTest::newRow("served, a literal where a parameter is declared")
            << "serve GET /api/v1/consultations/statistics"
            << "served by the stand-in, declared nowhere: GET /api/v1/consultations/statistics";
        QTest::newRow("served, the empty text of no search")
            << "serve GET /api/v1/patients"
            << "served by the stand-in, declared nowhere: GET /api/v1/patients";
        QTest::newRow("declared, no longer served")
            << "stop GET /api/v1/patients/:id/details"
            << "declared, not served by the stand-in: GET /api/v1/patients/:id/details";
        QTest::newRow("declared twice") << "declare DELETE /api/v1/appointments/:number"
                                        << "declared twice: DELETE /api/v1/appointments/";
    }
    void aDisagreementIsNamed()
    {
        QFETCH(QString, change);
        QFETCH(QString, named);
        StandinFixture fixture;
        QStringList served = fixture.server().routeList();
        const QString route = change.section(QLatin1Char(' '), 1);
        QStringList wrong;
        if (change.startsWith(QLatin1String("declare "))) {
            const ApiRequest twice(Verb::del, "/api/v1/appointments/:number", Returns::done);
            wrong = testing::servedMismatches(served);
        } else {
            if (change.startsWith(QLatin1String("serve ")))
                served << route;
            else
                QCOMPARE(served.removeAll(route), 1);
            wrong = testing::servedMismatches(served);
        }
        QVERIFY2(wrong.size() == 1 && wrong.first().startsWith(named), qPrintable(wrong.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestDeclaredRequests)
#include "tst_declared_requests.moc"
