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
#include <QTest>
#include <QtGlobal>

namespace testing {

inline int defaultWaitMs()
{
    static const int scaled = 5000 * qBound(1, qEnvironmentVariableIntValue("VELMOR_TEST_WAIT_SCALE"), 20);
    return scaled;
}

} // namespace testing

namespace QTest {

template<typename Functor>
[[nodiscard]] bool velmorWaitFor(Functor predicate)
{
    return QTest::qWaitFor(predicate, testing::defaultWaitMs());
}

template<typename Functor>
[[nodiscard]] bool velmorWaitFor(Functor predicate, int timeout)
{
    return QTest::qWaitFor(predicate, timeout);
}

} // namespace QTest

#define qWaitFor(...) velmorWaitFor(__VA_ARGS__)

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
