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

// Runs the checks once the test object is gone; the status the program ends with.
int endTestProgram(int status);

} // namespace testing

#define VELMOR_TEST_MAIN(TestObject, ...) \
    int main(int argc, char *argv[]) \
    { \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>(); \
        __VA_ARGS__ \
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
