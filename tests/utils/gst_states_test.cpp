/*
 * Checks that the state table read by bills and the shorter one read by forms stay in step, and
 * that the first two digits of a GSTIN lead to the right state name. oneTable() fixes the sizes
 * and the sorted name list, stateForGstin() runs over the rows of its _data slot, which QtTest
 * pairs with it by name, and billAndFormAgree() sends the codes of the form table through both
 * lookups.
 */
#include "utils/gst_states.h"

#include <QtTest>

#include "support/test_main.h"

using namespace pos;

// The bill and the forms read one table; the forms leave out "97".
class GstStatesTest : public QObject {
    Q_OBJECT

private slots:
    void oneTable()
    {
        QCOMPARE(billStateNames().size(), 37);
        QCOMPARE(gstStateNames().size(), 36);
        for (const BillState& s : gstStateNames()) {
            QVERIFY(billStateNames().contains(s));
            QVERIFY(s.code != QLatin1String("25") && s.code != QLatin1String("28") && s.code.toInt() <= 38);
        }
        QCOMPARE(gstStateNamesSorted().size(), 36);
        QCOMPARE(gstStateNamesSorted().front(), QStringLiteral("Andaman & Nicobar Islands"));
        QCOMPARE(gstStateNamesSorted().back(), QStringLiteral("West Bengal"));
        // begin() and end() come from two separate calls, so this check needs both calls to hand
        // back the same list, not two copies.
        QVERIFY(std::is_sorted(gstStateNamesSorted().begin(), gstStateNamesSorted().end()));
    }

    void stateForGstin_data()
    {
        QTest::addColumn<QString>("gstin");
        QTest::addColumn<QString>("state"); // empty: none
        QTest::newRow("well formed") << "29ABCDE1234F1Z5"
                                     << "Karnataka";
        QTest::newRow("lower case, spaces") << "  27abcde1234f1z5 "
                                            << "Maharashtra";
        QTest::newRow("code 25") << "25ABCDE1234F1Z5"
                                 << "";
        QTest::newRow("code 28") << "28ABCDE1234F1Z5"
                                 << "";
        QTest::newRow("code above 38") << "39ABCDE1234F1Z5"
                                       << "";
        QTest::newRow("code 97: bills only") << "97ABCDE1234F1Z5"
                                             << "";
        QTest::newRow("fourteen characters") << "29ABCDE1234F1Z"
                                             << "";
        QTest::newRow("thirteenth is 0") << "29ABCDE1234F0Z5"
                                         << "";
        QTest::newRow("fourteenth not Z") << "29ABCDE1234F1Y5"
                                          << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void stateForGstin()
    {
        QFETCH(QString, gstin);
        QFETCH(QString, state);
        // An empty state column stands for std::nullopt, so a result that holds an empty string
        // would fail. The pos:: is needed because the slot of the same name hides the function
        // inside this class.
        QCOMPARE(pos::stateForGstin(gstin), state.isEmpty() ? std::nullopt : std::optional(state));
    }

    // The bill still knows "97"; both read the same pattern.
    void billAndFormAgree()
    {
        QCOMPARE(gstStateCode(QStringLiteral("97ABCDE1234F1Z5")), QStringLiteral("97"));
        for (const BillState& s : gstStateNames()) {
            // Code 29 gives 29ABCDE1234F1Z5, fifteen characters in all.
            const QString gstin = s.code + QStringLiteral("ABCDE1234F1Z5");
            QCOMPARE(gstStateCode(gstin), s.code);
            QCOMPARE(pos::stateForGstin(gstin), s.name);
        }
        QVERIFY(isGstinShaped(QStringLiteral("29ABCDE1234F1Z5")));
        // The shape check takes the text as it stands, whereas stateForGstin() also accepts lower
        // case and outer blanks.
        QVERIFY(!isGstinShaped(QStringLiteral("29abcde1234f1z5")));
    }
};

POS_TEST_GUILESS_MAIN(GstStatesTest)
#include "gst_states_test.moc"
