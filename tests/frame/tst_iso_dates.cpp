// Reading replies' dates in place: the same values as the readers of Qt,
// strict shapes, zoned moments on this machine's day, under UTC and a zone
// with daylight saving time.
#include "frame/text/IsoDates.h"

#include <QTest>
#include <QTimeZone>

#include <ctime>

namespace {

// Puts the whole process in another time zone for the life of the object. TZ belongs to the
// process, so two scopes must not overlap in different threads, and nested ones must end in
// reverse order.
class ZoneScope
{
public:
    // Both members are filled before the body overwrites TZ; read later, they would hold the new
    // zone.
    explicit ZoneScope(const QByteArray &zone) : m_old(qgetenv("TZ")), m_had(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", zone);
        // Makes the C library take up the changed variable; without it, conversions to local time
        // could keep using the previous zone.
        tzset();
    }
    // Runs also when a failed QCOMPARE returns early, so one failing row does not leave its zone
    // to the next. A variable that was not set is removed again, since an empty TZ is not the same
    // as none.
    ~ZoneScope()
    {
        if (m_had)
            qputenv("TZ", m_old);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray m_old;
    bool m_had;
};

// UTC never changes its offset; Paris is at +1 hour in winter and +2 in summer, which shows a
// reader that ignores the zone or uses a fixed offset.
const QList<QByteArray> zones{QByteArrayLiteral("UTC"), QByteArrayLiteral("Europe/Paris")};

// What the readers of Qt give, the reference of readIsoDateTime.
QDateTime qtReading(const QString &text)
{
    // The second format is tried only when the first refuses the text; the result is invalid when
    // both do.
    QDateTime moment = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!moment.isValid())
        moment = QDateTime::fromString(text, Qt::ISODate);
    return moment;
}

} // namespace

// Reads texts with readDay, readMoment and readIsoDateTime. The first two are held against values
// written in the tables, the last against Qt's own answer for the same text. Qt Test fills each
// table from the function with the _data suffix before it runs the test of that name, row by row.
class TestIsoDates : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // An invalid QDate as the expected value means that the text must be refused.
    void days_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("a day") << "2024-03-01" << QDate(2024, 3, 1);
        QTest::newRow("29 February of a leap year") << "2024-02-29" << QDate(2024, 2, 29);
        QTest::newRow("29 February otherwise") << "2023-02-29" << QDate();
        QTest::newRow("31 April") << "2024-04-31" << QDate();
        QTest::newRow("month 13") << "2024-13-01" << QDate();
        QTest::newRow("day 0") << "2024-03-00" << QDate();
        QTest::newRow("year 0") << "0000-03-01" << QDate();
        QTest::newRow("one-digit month") << "2024-3-01" << QDate();
        QTest::newRow("slashes") << "2024/03/01" << QDate();
        // Ten characters, like the next row, so a check of the length alone would let both
        // through; each position has to be tested.
        QTest::newRow("a sign") << "+024-03-01" << QDate();
        QTest::newRow("blank in front") << " 2024-03-1" << QDate();
        QTest::newRow("with a time") << "2024-03-01T10:00" << QDate();
        // Arabic-Indic digits, which a test for Unicode digits would accept; only 0 to 9 may
        // count.
        QTest::newRow("other digits") << QString::fromUtf8("٢٠٢٤-03-01") << QDate();
        QTest::newRow("empty") << "" << QDate();
    }
    void days()
    {
        QFETCH(QString, text);
        QFETCH(QDate, expected);
        QCOMPARE(isodates::readDay(text), expected);
        // The patients list read its days with this format before.
        QCOMPARE(isodates::readDay(text), QDate::fromString(text, QStringLiteral("yyyy-MM-dd")));
    }

    // Each text is read under both zones. The time spec of the expected value also says which
    // check applies: local time for a text without a zone, UTC for one with Z or an offset.
    void moments_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("expected"); // the moment; invalid: refused
        for (const QByteArray &zone : zones) {
            const QByteArray z = zone + ": ";
            QTest::newRow(z + "local, to the second") << zone << "2024-03-01T10:15:30"
                                                      << QDateTime(QDate(2024, 3, 1), QTime(10, 15, 30));
            QTest::newRow(z + "local, to the minute, with a blank") << zone << "2024-03-01 10:15"
                                                                    << QDateTime(QDate(2024, 3, 1), QTime(10, 15));
            // Cut, not rounded: .1239999 gives 123 ms and not 124.
            QTest::newRow(z + "seven fraction digits keep the milliseconds")
                << zone << "2024-03-01T10:15:30.1239999" << QDateTime(QDate(2024, 3, 1), QTime(10, 15, 30, 123));
            // A comma may stand for the point, and a single digit counts tenths: ,5 is 500 ms and
            // not 5.
            QTest::newRow(z + "one fraction digit") << zone << "2024-03-01T10:15:30,5"
                                                    << QDateTime(QDate(2024, 3, 1), QTime(10, 15, 30, 500));
            QTest::newRow(z + "blanks around") << zone << "  2024-03-01T10:15:30 "
                                               << QDateTime(QDate(2024, 3, 1), QTime(10, 15, 30));
            QTest::newRow(z + "UTC, the night before the spring change")
                << zone << "2024-03-30T23:30:00Z"
                << QDateTime(QDate(2024, 3, 30), QTime(23, 30), Qt::UTC);
            QTest::newRow(z + "UTC, the night after the spring change")
                << zone << "2024-03-31T22:30:00Z"
                << QDateTime(QDate(2024, 3, 31), QTime(22, 30), Qt::UTC);
            // The offset is subtracted to reach UTC: 00:30 less 2 hours is 22:30 on the day
            // before. In the next row, 00:30 less minus 1:30 is 02:00 on the same day.
            QTest::newRow(z + "an offset with a colon") << zone << "2024-10-27T00:30:00+02:00"
                                                        << QDateTime(QDate(2024, 10, 26), QTime(22, 30), Qt::UTC);
            QTest::newRow(z + "an offset without a colon") << zone << "2024-10-27T00:30:00-0130"
                                                           << QDateTime(QDate(2024, 10, 27), QTime(2, 0), Qt::UTC);
            // 14 hours is the largest offset accepted; the next row goes one minute past it and is
            // refused.
            QTest::newRow(z + "14 hours ahead") << zone << "2024-03-01T14:00:00+14:00"
                                                << QDateTime(QDate(2024, 3, 1), QTime(0, 0), Qt::UTC);
            QTest::newRow(z + "past 14 hours") << zone << "2024-03-01T14:00:00+14:01" << QDateTime();
            QTest::newRow(z + "31 February") << zone << "2024-02-31T10:00:00" << QDateTime();
            QTest::newRow(z + "hour 24") << zone << "2024-03-01T24:00:00" << QDateTime();
            QTest::newRow(z + "second 60") << zone << "2024-03-01T10:00:60" << QDateTime();
            QTest::newRow(z + "a lower-case t") << zone << "2024-03-01t10:00:00" << QDateTime();
            QTest::newRow(z + "a lower-case z") << zone << "2024-03-01T10:00:00z" << QDateTime();
            QTest::newRow(z + "a point without digits") << zone << "2024-03-01T10:00:00." << QDateTime();
            // A fraction may follow seconds only, never minutes.
            QTest::newRow(z + "a fraction without seconds") << zone << "2024-03-01T10:00.5" << QDateTime();
            QTest::newRow(z + "an hour-only offset") << zone << "2024-03-01T10:00:00+01" << QDateTime();
            QTest::newRow(z + "a day only") << zone << "2024-03-01" << QDateTime();
            QTest::newRow(z + "other digits in the minutes") << zone << QString::fromUtf8("2024-03-01T10:٣٠")
                                                             << QDateTime();
            QTest::newRow(z + "text after") << zone << "2024-03-01T10:00:00Z x" << QDateTime();
        }
    }
    void moments()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, text);
        QFETCH(QDateTime, expected);
        // Must come before the reading and the conversions below, which depend on the local zone.
        ZoneScope scope(zone);
        const std::optional<isodates::Moment> moment = isodates::readMoment(text);
        QCOMPARE(moment.has_value(), expected.isValid());
        if (!moment)
            return;
        const QDateTime local = isodates::localDateTime(*moment);
        QCOMPARE(local.timeSpec(), Qt::LocalTime);
        // The expected local value was built in the data function, before the row's zone was set,
        // so its distance from the epoch may belong to another zone. Only the date and time as
        // written can be compared.
        if (expected.timeSpec() == Qt::LocalTime) {
            // Taken as written, on this machine's clock.
            QCOMPARE(local.date(), expected.date());
            QCOMPARE(local.time(), expected.time());
            return;
        }
        QCOMPARE(local.toMSecsSinceEpoch(), expected.toMSecsSinceEpoch());
        // On this machine's clock, in the zone of the row.
        QCOMPARE(local.date(), expected.toLocalTime().date());
        QCOMPARE(local.time(), expected.toLocalTime().time());
    }

    // readIsoDateTime answers as Qt's readers do: value, zone kind and
    // offset, on the forms read in place and on the others.
    void isoMomentsReadAsQtDoes_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("text");
        // On 31 March 2024 Paris jumps from 02:00 to 03:00, so 02:30 does not exist there. On 27
        // October 02:30 comes twice: 00:30Z is the first, at +2 hours, and 01:30Z the second, at
        // +1.
        const QStringList texts{
            "2024-03-01T10:15:30", "2024-03-01T10:15:30.123", "2024-03-01T10:15:30Z", "2024-03-01T10:15:30.123Z",
            "2024-03-01T10:15:30+01:00", "2024-03-01T10:15:30.999-05:30", "2024-03-01T10:15:30+00:00",
            // The spring gap and the autumn fold of Paris.
            "2024-03-31T02:30:00", "2024-03-31T02:30:00.000", "2024-10-27T02:30:00", "2024-03-31T01:30:00Z",
            "2024-10-27T00:30:00Z", "2024-10-27T01:30:00Z",
            // Forms left to Qt's reader, which reads or refuses them.
            "2024-03-01T10:15", "2024-03-01 10:15:30", "2024-03-01T10:15:30.5", "2024-03-01T10:15:30.1234",
            "2024-03-01T24:00:00", "2024-03-01T10:15:30+0100", "2024-03-01T10:15:30+15:00", "2024/03/01T10:15:30",
            "2024-03-01T10:15:30.12Z", "2024-03-01T10:15:30+01:0",
            // Days that do not exist, a day alone, text after, nothing.
            "2024-02-30T10:15:30", "2024-03-01T10:15:61",
            "2024-03-01", "2024-03-01T10:15:30Z ", "x", ""};
        for (const QByteArray &zone : zones)
            for (const QString &text : texts)
                QTest::newRow(zone + ": " + text.toUtf8()) << zone << text;
    }
    void isoMomentsReadAsQtDoes()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, text);
        ZoneScope scope(zone);
        // Both readers run under the same scope, so even the choice Qt makes for a missing or
        // doubled hour has to be matched.
        const QDateTime ours = isodates::readIsoDateTime(text);
        const QDateTime qt = qtReading(text);
        QCOMPARE(ours.isValid(), qt.isValid());
        if (!qt.isValid())
            return;
        // Equal milliseconds would not be enough: 10:15:30+01:00 and 09:15:30Z are the same
        // moment, yet differ in zone kind, offset and time of day.
        QCOMPARE(ours.timeSpec(), qt.timeSpec());
        QCOMPARE(ours.offsetFromUtc(), qt.offsetFromUtc());
        QCOMPARE(ours.toMSecsSinceEpoch(), qt.toMSecsSinceEpoch());
        QCOMPARE(ours.date(), qt.date());
        QCOMPARE(ours.time(), qt.time());
    }

    // A zoned moment falls on this machine's day, with its daylight saving time.
    void zonedMomentsFallOnTheLocalDay_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("day");
        QTest::newRow("UTC: late in winter") << QByteArray("UTC") << "2024-03-30T23:30:00Z" << QDate(2024, 3, 30);
        // Paris is still at +1 hour that night, so 23:30 UTC is 00:30 on the 31st.
        QTest::newRow("Paris: late in winter") << QByteArray("Europe/Paris") << "2024-03-30T23:30:00Z"
                                               << QDate(2024, 3, 31);
        QTest::newRow("UTC: summer time evening") << QByteArray("UTC") << "2024-03-31T22:30:00.000Z"
                                                  << QDate(2024, 3, 31);
        // The clocks have changed by then: at +2 hours, 22:30 UTC is 00:30 on 1 April. With the
        // winter offset it would be 23:30 and still 31 March.
        QTest::newRow("Paris: summer time evening") << QByteArray("Europe/Paris") << "2024-03-31T22:30:00.000Z"
                                                    << QDate(2024, 4, 1);
        QTest::newRow("Paris: 22:30 UTC in winter stays") << QByteArray("Europe/Paris") << "2024-01-15T22:30:00Z"
                                                          << QDate(2024, 1, 15);
        // 20:00 at -04:00 is midnight UTC on 2 July, and 02:00 in Paris.
        QTest::newRow("Paris: from another offset") << QByteArray("Europe/Paris") << "2024-07-01T20:00:00-04:00"
                                                    << QDate(2024, 7, 2);
    }
    void zonedMomentsFallOnTheLocalDay()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, text);
        QFETCH(QDate, day);
        ZoneScope scope(zone);
        // Both ways of reading must give the same day. The optional is dereferenced unchecked, so
        // a row added to this table must be a text that readMoment accepts.
        QCOMPARE(isodates::readIsoDateTime(text).toLocalTime().date(), day);
        QCOMPARE(isodates::localDateTime(*isodates::readMoment(text)).date(), day);
    }
};

QTEST_GUILESS_MAIN(TestIsoDates)
#include "tst_iso_dates.moc"
