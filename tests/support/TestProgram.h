#pragma once

// Every test program's start and end, read by every test through the shared
// precompiled header after QtTest: QTEST_MAIN and QTEST_GUILESS_MAIN run the
// test object as Qt's own do, then, once it is gone, the checks every test
// program passes. A check is added here once and holds for every program,
// fixture or not.
#include <QStringList>
#include <QTest>

#include <functional>

namespace testing {

// A check of what a test program left once its test functions and its test
// object are gone: each entry names one thing left wrong. Any fails the run.
struct ProgramCheck
{
    const char *what;
    std::function<QStringList()> faults;
};

// The checks every test program ends with, in the order they run.
const QList<ProgramCheck> &programChecks();

// The top-level widgets alive now, once what was deleted later is gone,
// each named by its class, object name and title.
QStringList windowsAlive();

// Once the application object is made: a part of a program run in parts
// (below) keeps its files (kept dictations, settings) apart from the other
// parts running beside it, under an application name of its own.
void startTestProgram();

// Runs the checks once the test object is gone; the status the program ends with.
int endTestProgram(int status);

// Whether the test function row starting now is this run's, for a program
// CTest runs in parts (VELMOR_TEST_SHARD="i/n", set by velmor_add_test's
// SHARDS): the rows are dealt out in the order they run, every n-th to part
// i, so each runs in exactly one part. Without it, every row is. Call it once
// per row, from init(), and skip the row when it says no.
bool rowInThisShard();

} // namespace testing

#define VELMOR_TEST_MAIN(TestObject, ...) \
    int main(int argc, char *argv[]) \
    { \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>(); \
        __VA_ARGS__ \
        testing::startTestProgram(); \
        int status = 0; \
        { \
            TestObject tc; \
            QTEST_SET_MAIN_SOURCE_PATH \
            status = QTest::qExec(&tc, argc, argv); \
        } \
        return testing::endTestProgram(status); \
    }

#undef QTEST_MAIN
#define QTEST_MAIN(TestObject) VELMOR_TEST_MAIN(TestObject, QTEST_MAIN_SETUP())
#undef QTEST_GUILESS_MAIN
#define QTEST_GUILESS_MAIN(TestObject) VELMOR_TEST_MAIN(TestObject, QTEST_QAPP_SETUP(QCoreApplication))
