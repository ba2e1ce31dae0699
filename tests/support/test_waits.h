#pragma once

// One limit for every wait a test makes on the screen or on async work.
// A passing wait returns as soon as its condition holds, so the limit costs
// nothing; only a test that is already failing waits it out. A loaded
// two-core machine makes a test slower, never red.
//
// POS_TRY_VERIFY and POS_TRY_COMPARE (and their kin) wait for a condition
// with the one limit, once, and then check it as QVERIFY and QCOMPARE do.
// QtTest's QTRY_* wait 5 s and then, on a failure, twice as long again only
// to report how long would have been enough. The condition is looked at
// every 10 ms (QTest::qWaitFor): most of these wait for a database or
// network thread that answers in a few milliseconds, and a screen test
// makes hundreds of them.

#include <QtTest/qtestcase.h>

namespace pos::test {

inline constexpr int kWaitMs = 60000;

} // namespace pos::test

// Its answer is read again by the check that follows.
#define POS_TRY_WAIT(condition) static_cast<void>(QTest::qWaitFor([&]() -> bool { return bool(condition); }, ::pos::test::kWaitMs))

#define POS_TRY_VERIFY(expr)                                                                        \
    do {                                                                                            \
        POS_TRY_WAIT(expr);                                                                         \
        QVERIFY(expr);                                                                              \
    } while (false)
#define POS_TRY_VERIFY2(expr, messageExpression)                                                    \
    do {                                                                                            \
        POS_TRY_WAIT(expr);                                                                         \
        QVERIFY2(expr, messageExpression);                                                          \
    } while (false)
#define POS_TRY_COMPARE(expr, expected)                                                             \
    do {                                                                                            \
        POS_TRY_WAIT((expr) == (expected));                                                         \
        QCOMPARE(expr, expected);                                                                   \
    } while (false)
#define POS_TRY_COMPARE_OP(left, right, op, check)                                                  \
    do {                                                                                            \
        POS_TRY_WAIT((left)op(right));                                                              \
        check(left, right);                                                                         \
    } while (false)
#define POS_TRY_COMPARE_EQ(left, right) POS_TRY_COMPARE_OP(left, right, ==, QCOMPARE_EQ)
#define POS_TRY_COMPARE_NE(left, right) POS_TRY_COMPARE_OP(left, right, !=, QCOMPARE_NE)
#define POS_TRY_COMPARE_LT(left, right) POS_TRY_COMPARE_OP(left, right, <, QCOMPARE_LT)
#define POS_TRY_COMPARE_LE(left, right) POS_TRY_COMPARE_OP(left, right, <=, QCOMPARE_LE)
#define POS_TRY_COMPARE_GT(left, right) POS_TRY_COMPARE_OP(left, right, >, QCOMPARE_GT)
#define POS_TRY_COMPARE_GE(left, right) POS_TRY_COMPARE_OP(left, right, >=, QCOMPARE_GE)
