#pragma once

#include <QString>
#include <QTest>

namespace testing {

// The two ways a creation's answer never comes before the client gives up
// (stored with its answer held back, or never reached the back-end), each
// pressed again in the same form, then in one closed and opened again for the
// same, as `reopening` says: the rows of a `bool arrived` and a `bool
// reopened` column.
inline void addArrivalAndReopenRows(const QString &reopening = QStringLiteral("form closed and opened again"))
{
    QTest::addColumn<bool>("arrived");
    QTest::addColumn<bool>("reopened");
    for (bool reopened : {false, true}) {
        const QString how = reopened ? QStringLiteral(", ") + reopening : QString();
        QTest::newRow(qPrintable(QStringLiteral("stored, answer late") + how)) << true << reopened;
        QTest::newRow(qPrintable(QStringLiteral("never reached the back-end") + how)) << false << reopened;
    }
}

} // namespace testing
