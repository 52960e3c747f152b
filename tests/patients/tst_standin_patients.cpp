// The stand-in's seeded patients look like a real practice's.
#include "standin/PatientStore.h"

#include <QSet>
#include <QTest>

using namespace standin;

// Each test builds its own Practice and a PatientStore over it, then scans store.patients and
// checks the seeded data directly, without a server or a window. Nothing is shared between the
// tests but the age helper.
class TestStandinPatients : public QObject
{
    Q_OBJECT

private:
    static int ageOn(const QDate &born, const QDate &day)
    {
        // The year difference is one too high until the birthday has come round: born 2000-06-15
        // and seen on 2024-06-14, 24 becomes 23.
        int years = day.year() - born.year();
        if (day.month() < born.month() || (day.month() == born.month() && day.day() < born.day()))
            --years;
        return years;
    }

private Q_SLOTS:
    void onlyWomenOfChildbearingAgeArePregnant()
    {
        Practice practice;
        const PatientStore store(practice);
        int pregnant = 0;
        for (const StoredPatient &p : store.patients) {
            if (!p.isPregnant)
                continue;
            ++pregnant;
            QCOMPARE(p.gender, QStringLiteral("female"));
            // The birthday is optional, so it must be checked before the dereference below.
            QVERIFY2(p.birthday, qPrintable(QString::number(p.id)));
            const int age = ageOn(*p.birthday, QDate::currentDate());
            QVERIFY2(age >= 15 && age <= 50, qPrintable(QStringLiteral("%1 is %2").arg(p.id).arg(age)));
        }
        // Without this floor, a seed with no pregnant patient would pass, since the checks in the
        // loop would not run.
        QVERIFY(pregnant >= 3);
    }

    void patientsOfAnotherSexBearNamesOfEitherKind()
    {
        Practice practice;
        const PatientStore store(practice);
        // Whatever is neither "male" nor "female", an empty gender included, ends up in other.
        QSet<QString> male, female, other;
        for (const StoredPatient &p : store.patients) {
            if (p.gender == QLatin1String("male"))
                male << p.firstName;
            else if (p.gender == QLatin1String("female"))
                female << p.firstName;
            else
                other << p.firstName;
        }
        QVERIFY(!other.isEmpty());
        // Some of them carry a name the practice's men carry.
        QVERIFY(other.intersects(male));
    }

    void mostPatientsHaveTheirWayOfLife()
    {
        Practice practice;
        const PatientStore store(practice);
        int filled = 0;
        for (const StoredPatient &p : store.patients)
            if (p.tobaccoConsumption && p.alcoholConsumption && p.physicalActivity && p.lifeStyle)
                ++filled;
        // At least 75 percent, in integers: of 40 patients, 30 filled give 3000 against 3000 and
        // pass.
        QVERIFY2(filled * 100 >= int(store.patients.size()) * 75, qPrintable(QString::number(filled)));
        // Gaps must remain too: a seed with all four texts on every patient fails.
        QVERIFY(filled < store.patients.size());
        // A smoker's tobacco text says how much.
        for (const StoredPatient &p : store.patients)
            if (p.isSmoker && p.tobaccoConsumption)
                QVERIFY(p.tobaccoConsumption->contains(QStringLiteral("cigarettes")));
    }
};

// No widget is used, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestStandinPatients)
#include "tst_standin_patients.moc"
