#pragma once

// Read by every test through the shared precompiled header, after QtTest.
//
// A wait of QTest gives up after five seconds unless told otherwise. Under the
// sanitizers (scripts/sanitize) every step of a test runs many times slower,
// so a page that shows in a second here takes more than five there, on a busy
// machine: the wait would give up on a screen that was merely slow. There,
// VELMOR_TEST_WAIT_SCALE lengthens every such wait by its factor; a wait for
// something that never comes still fails, later. A wait given its own time
// (a short one that expects nothing, a long one past the client's time-out)
// keeps it.
//
// What a wait returns must be read: a wait that ran out would otherwise go
// unnoticed and the test would read a state that never came. The compiler
// holds it (the tests build with unused results as errors, and every wait
// returns a `Waited`, which no function returns without its caller being
// told to read it); a result kept and then dropped fails the test when it
// goes.
#include "tests/support/WaitScale.h"

#include <QSignalSpy>
#include <QTest>
#include <QtGlobal>

namespace testing {

inline int defaultWaitMs()
{
    static const int scaled = 5000 * waitScale();
    return scaled;
}

// Whether what a wait waited for came. Read it (QVERIFY, an if, a returned
// result): one never read fails the test function it ends in.
class [[nodiscard]] Waited
{
public:
    explicit Waited(bool came)
        : m_came(came)
    {
    }
    Waited(Waited &&other) noexcept
        : m_came(other.m_came)
        , m_read(other.m_read)
    {
        other.m_read = true;
    }
    Waited(const Waited &) = delete;
    Waited &operator=(const Waited &) = delete;
    Waited &operator=(Waited &&) = delete;
    ~Waited()
    {
        if (!m_read)
            QTest::qFail("a wait's result was never read", __FILE__, __LINE__);
    }

    explicit operator bool() const
    {
        m_read = true;
        return m_came;
    }
    bool operator!() const { return !static_cast<bool>(*this); }

private:
    bool m_came;
    mutable bool m_read = false;
};

// QSignalSpy, whose wait says whether the signal came in a result that must
// be read, and waits as long as every other wait of a test.
class SignalSpy : public ::QSignalSpy
{
public:
    using ::QSignalSpy::QSignalSpy;
    Waited wait(int timeout) { return Waited(::QSignalSpy::wait(timeout)); }
    Waited wait() { return wait(defaultWaitMs()); }
};

} // namespace testing

#define QSignalSpy testing::SignalSpy

namespace QTest {

template<typename Functor>
testing::Waited velmorWaitFor(Functor predicate, int timeout)
{
    return testing::Waited(QTest::qWaitFor(predicate, timeout));
}

template<typename Functor>
testing::Waited velmorWaitFor(Functor predicate)
{
    return velmorWaitFor(predicate, testing::defaultWaitMs());
}

inline testing::Waited velmorWaitForWindowExposed(QWidget *widget, int timeout = testing::defaultWaitMs())
{
    return testing::Waited(QTest::qWaitForWindowExposed(widget, timeout));
}

inline testing::Waited velmorWaitForWindowExposed(QWindow *window, int timeout = testing::defaultWaitMs())
{
    return testing::Waited(QTest::qWaitForWindowExposed(window, timeout));
}

inline testing::Waited velmorWaitForWindowActive(QWidget *widget, int timeout = testing::defaultWaitMs())
{
    return testing::Waited(QTest::qWaitForWindowActive(widget, timeout));
}

inline testing::Waited velmorWaitForWindowActive(QWindow *window, int timeout = testing::defaultWaitMs())
{
    return testing::Waited(QTest::qWaitForWindowActive(window, timeout));
}

} // namespace QTest

#define qWaitFor(...) velmorWaitFor(__VA_ARGS__)
#define qWaitForWindowExposed(...) velmorWaitForWindowExposed(__VA_ARGS__)
#define qWaitForWindowActive(...) velmorWaitForWindowActive(__VA_ARGS__)

#undef QTRY_VERIFY
#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT(expr, testing::defaultWaitMs())
#undef QTRY_VERIFY2
#define QTRY_VERIFY2(expr, messageExpression) QTRY_VERIFY2_WITH_TIMEOUT(expr, messageExpression, testing::defaultWaitMs())
#undef QTRY_COMPARE
#define QTRY_COMPARE(expr, expected) QTRY_COMPARE_WITH_TIMEOUT(expr, expected, testing::defaultWaitMs())
#undef QTRY_COMPARE_EQ
#define QTRY_COMPARE_EQ(left, right) QTRY_COMPARE_EQ_WITH_TIMEOUT(left, right, testing::defaultWaitMs())
#undef QTRY_COMPARE_NE
#define QTRY_COMPARE_NE(left, right) QTRY_COMPARE_NE_WITH_TIMEOUT(left, right, testing::defaultWaitMs())
#undef QTRY_COMPARE_LT
#define QTRY_COMPARE_LT(left, right) QTRY_COMPARE_LT_WITH_TIMEOUT(left, right, testing::defaultWaitMs())
#undef QTRY_COMPARE_LE
#define QTRY_COMPARE_LE(left, right) QTRY_COMPARE_LE_WITH_TIMEOUT(left, right, testing::defaultWaitMs())
#undef QTRY_COMPARE_GT
#define QTRY_COMPARE_GT(left, right) QTRY_COMPARE_GT_WITH_TIMEOUT(left, right, testing::defaultWaitMs())
#undef QTRY_COMPARE_GE
#define QTRY_COMPARE_GE(left, right) QTRY_COMPARE_GE_WITH_TIMEOUT(left, right, testing::defaultWaitMs())
