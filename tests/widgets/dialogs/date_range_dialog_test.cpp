/*
 * Tests the date range dialog twice over: its static rules as data tables against a fixed today,
 * then a real dialog driven by clicks and keys. A slot ending in _data fills the table, and Qt
 * Test runs the slot of the same name once per row. The slots share nothing but two constant
 * dates, so their order does not matter.
 */
#include "widgets/dialogs/date_range_dialog.h"

#include <QApplication>
#include <QDateEdit>
#include <QPushButton>
#include <QTest>

#include "support/test_main.h"

using namespace pos;

// Table columns keep their values as QVariant, which needs the type declared; the macro has to
// stand outside any namespace and before the first use.
Q_DECLARE_METATYPE(pos::DateRange)
Q_DECLARE_METATYPE(pos::QuickRange)

namespace {

// A fixed day instead of the clock keeps the expected ranges the same on whatever day the tests
// run.
const QDate kToday(2026, 3, 7);
const QDate kFirst(2024, 1, 1);

// Dereferences the result of between unchecked, so pass a from that is not after to.
DateRange days(QDate from, QDate to) { return *DateRange::between(from, to); }

} // namespace

class DateRangeDialogTest : public QObject {
    Q_OBJECT

private slots:
    void quickRanges_data()
    {
        QTest::addColumn<QuickRange>("quick");
        QTest::addColumn<QString>("label");
        QTest::addColumn<DateRange>("range");
        QTest::newRow("today") << QuickRange::today << "Today" << days(kToday, kToday);
        QTest::newRow("7 days: today and six before") << QuickRange::sevenDays << "7 Days" << days(QDate(2026, 3, 1), kToday);
        // Both ends count: 6 to 28 February is 23 days, and 1 to 7 March makes 30.
        QTest::newRow("30 days across February") << QuickRange::thirtyDays << "30 Days" << days(QDate(2026, 2, 6), kToday);
        // The month stops at today, not at its last day. On 7 March that equals "7 Days", so the
        // test can ask quickOf only for some value, not for this row's own.
        QTest::newRow("this month") << QuickRange::thisMonth << "This Month" << days(QDate(2026, 3, 1), kToday);
    }
    void quickRanges()
    {
        QFETCH(QuickRange, quick);
        QFETCH(DateRange, range);
        QTEST(DateRangeDialog::labelOf(quick), "label");
        QCOMPARE(DateRangeDialog::rangeOf(quick, kToday), range);
        // The first quick range giving those days is the one marked.
        QVERIFY(DateRangeDialog::quickOf(range, kToday).has_value());
    }

    void quickOfACustomRangeIsNone()
    {
        // Six days, one short of "7 Days" and one day late for "This Month".
        QCOMPARE(DateRangeDialog::quickOf(days(QDate(2026, 3, 2), kToday), kToday), std::nullopt);
        // On the first of a month "Today" and "This Month" are the same days; "Today" is marked.
        const QDate first(2026, 3, 1);
        QCOMPARE(DateRangeDialog::quickOf(days(first, first), first), std::optional<QuickRange>(QuickRange::today));
    }

    void endsFollowEachOther_data()
    {
        QTest::addColumn<bool>("setFrom");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<DateRange>("result");
        // From 10 to 20 February.
        QTest::newRow("from inside") << true << QDate(2026, 2, 12) << days(QDate(2026, 2, 12), QDate(2026, 2, 20));
        QTest::newRow("from past to: to follows") << true << QDate(2026, 2, 25) << days(QDate(2026, 2, 25), QDate(2026, 2, 25));
        QTest::newRow("to before from: from follows") << false << QDate(2026, 2, 1) << days(QDate(2026, 2, 1), QDate(2026, 2, 1));
        // Only the end being set is limited: 1 April becomes 7 March and from stays on 10
        // February.
        QTest::newRow("to after today: kept to today") << false << QDate(2026, 4, 1) << days(QDate(2026, 2, 10), kToday);
        QTest::newRow("from before the first day: the first day")
            << true << QDate(2023, 5, 1) << days(kFirst, QDate(2026, 2, 20));
    }
    void endsFollowEachOther()
    {
        QFETCH(bool, setFrom);
        QFETCH(QDate, day);
        const DateRange start = days(QDate(2026, 2, 10), QDate(2026, 2, 20));
        const DateRange next = setFrom ? DateRangeDialog::withFrom(start, day, kFirst, kToday)
                                      : DateRangeDialog::withTo(start, day, kFirst, kToday);
        QTEST(next, "result");
    }

    // A quick range marks its chip and fills both days; typing a day clears
    // the mark; Apply gives the days, Cancel gives nothing.
    void dialogByClicksAndKeys()
    {
        DateRangeDialog dialog(days(QDate(2026, 2, 10), QDate(2026, 2, 20)), kToday, kFirst, kToday);
        dialog.show();
        // Without an active window the date field cannot take keyboard focus, and the key steps
        // below would fail.
        QApplication::setActiveWindow(&dialog);
        QVERIFY(QTest::qWaitForWindowActive(&dialog, pos::test::kWaitMs));
        auto* seven = dialog.findChild<QPushButton*>("dateRangeQuick1");
        QVERIFY(seven && !seven->isChecked());
        QTest::mouseClick(seven, Qt::LeftButton);
        QVERIFY(seven->isChecked());
        auto* from = dialog.findChild<QDateEdit*>("dateRangeFrom");
        auto* to = dialog.findChild<QDateEdit*>("dateRangeTo");
        QCOMPARE(from->date(), QDate(2026, 3, 1));
        QCOMPARE(to->date(), kToday);

        from->setFocus();
        QVERIFY(from->hasFocus());
        // Home moves to the first section, so this step relies on the day being shown first.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up); // the day part: 01 -> 02
        QCOMPARE(dialog.range(), days(QDate(2026, 3, 2), kToday));
        QVERIFY(!seven->isChecked());

        QTest::mouseClick(dialog.findChild<QPushButton*>("dateRangeApply"), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.chosen(), std::optional<DateRange>(days(QDate(2026, 3, 2), kToday)));

        // A quick range is picked before Cancel, to show that a changed selection is still not
        // handed out.
        DateRangeDialog cancelled(days(kToday, kToday), kToday, kFirst, kToday);
        cancelled.show();
        QTest::mouseClick(cancelled.findChild<QPushButton*>("dateRangeQuick2"), Qt::LeftButton);
        QTest::mouseClick(cancelled.findChild<QPushButton*>("dateRangeCancel"), Qt::LeftButton);
        QCOMPARE(cancelled.chosen(), std::nullopt);
    }
};

POS_TEST_MAIN(DateRangeDialogTest)
#include "date_range_dialog_test.moc"
