#pragma once

// One limit for every wait a test makes on the screen or on async work.
// A passing wait returns as soon as its condition holds, so the limit costs
// nothing; only a test that is already failing waits it out. A loaded
// two-core machine makes a test slower, never red.
//
// QtTest's QTRY_* macros wait 5 s and then, on a failure, twice as long
// again only to report how long would have been enough. Here they wait the
// one limit, once. Include this header (test_main.h does) before the first
// QTRY_* of a file or header.
//
// They look again every 10 ms, as QTest::qWaitFor does, rather than every
// 50: most of them wait for a database or network thread that answers in a
// few milliseconds, and a screen test makes hundreds of them.

#include <QtTest/qtestcase.h>

namespace pos::test {

inline constexpr int kWaitMs = 60000;

} // namespace pos::test

#undef QTRY_IMPL
#define QTRY_IMPL(expr, timeout)                                                                    \
    const int qt_test_step = 10;                                                                    \
    const int qt_test_timeoutValue = (timeout);                                                     \
    {                                                                                               \
        QTRY_LOOP_IMPL(expr, qt_test_timeoutValue, qt_test_step)                                    \
    }

#undef QTRY_VERIFY
#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT(expr, ::pos::test::kWaitMs)
#undef QTRY_VERIFY2
#define QTRY_VERIFY2(expr, messageExpression) QTRY_VERIFY2_WITH_TIMEOUT(expr, messageExpression, ::pos::test::kWaitMs)
#undef QTRY_COMPARE
#define QTRY_COMPARE(expr, expected) QTRY_COMPARE_WITH_TIMEOUT(expr, expected, ::pos::test::kWaitMs)
#undef QTRY_COMPARE_EQ
#define QTRY_COMPARE_EQ(left, right) QTRY_COMPARE_EQ_WITH_TIMEOUT(left, right, ::pos::test::kWaitMs)
#undef QTRY_COMPARE_NE
#define QTRY_COMPARE_NE(left, right) QTRY_COMPARE_NE_WITH_TIMEOUT(left, right, ::pos::test::kWaitMs)
#undef QTRY_COMPARE_LT
#define QTRY_COMPARE_LT(left, right) QTRY_COMPARE_LT_WITH_TIMEOUT(left, right, ::pos::test::kWaitMs)
#undef QTRY_COMPARE_LE
#define QTRY_COMPARE_LE(left, right) QTRY_COMPARE_LE_WITH_TIMEOUT(left, right, ::pos::test::kWaitMs)
#undef QTRY_COMPARE_GT
#define QTRY_COMPARE_GT(left, right) QTRY_COMPARE_GT_WITH_TIMEOUT(left, right, ::pos::test::kWaitMs)
#undef QTRY_COMPARE_GE
#define QTRY_COMPARE_GE(left, right) QTRY_COMPARE_GE_WITH_TIMEOUT(left, right, ::pos::test::kWaitMs)
