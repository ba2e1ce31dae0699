/*
 * Drives the real sales page against a fake backend, the till's local database and a clock the
 * test moves by hand. Tests put data on the backend or in the database, open the page through its
 * route, find widgets by object name, and read the outcome from labels, table rows and the
 * requests the backend recorded. Results that arrive through the event loop are awaited with the
 * POS_TRY macros; plain compares follow once the state has settled. The later tests go on from the
 * page into the dialog that closes the day.
 */
#include "core/providers/clock_provider.h"
#include "features/navigation/app_route.h"
#include "features/returns/return_booking.h"
#include "features/sales/sales_providers.h"
#include "pages/sales/close_day_dialog.h"
#include "pages/sales/sales_list_card.h"
#include "shell/route_pages.h"
#include "utils/fmt.h"
#include "widgets/controls/busy_button.h"
#include "widgets/controls/elided_label.h"
#include "widgets/list/record_table.h"
#include "widgets/page/key_value_row.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include "features/dashboard/sales_seed.h"
#include "support/db_support.h"
#include "support/test_main.h"
#include "support/till_fixture.h"

using namespace pos;

namespace {

const std::string kOrders = "/terminal/orders";

// Puts a sale on the backend as one the office already has, so it can appear in the order list.
// The one total is used for the unit price, the line, the cash payment and the totals, which keeps
// the bill balanced with no discount or tax.
void acceptedSale(test::TillFixture& till, const std::string& event, const std::string& number, long long total)
{
    till.fx.backend.update([=](fakebackend::BackendState& s) {
        fakebackend::AcceptedSale sale;
        sale.orderId = "ord_" + event;
        sale.orderNumber = number;
        sale.terminalId = fakebackend::FakeBackend::kTerminalId;
        sale.payload = Json{{"invoice_number", number}, {"created_at", "2025-03-05T09:37:00Z"},
            {"items",
                Json::array({{{"variant_id", "v1"}, {"sku", "S1"}, {"quantity", 1}, {"unit_price_minor", total},
                    {"line_total_minor", total}}})},
            {"payments", Json::array({{{"method", "cash"}, {"amount_minor", total}}})},
            {"totals", {{"subtotal_minor", total}, {"discount_minor", 0}, {"tax_minor", 0}, {"total_minor", total}}}};
        s.acceptedSales[event] = sale;
        // Both containers are filled: the first holds the sale under its event, the second keeps
        // the order in which the sales were added.
        s.acceptedOrder.push_back(event);
    });
}

// The return is stamped with the current time in UTC while its order dates from an earlier day.
// The close must therefore count it by when the money went back, not by when the order was placed.
// The mode decides whether it touches the drawer.
Json todaysRefund(const std::string& id, const char* mode, long long refund)
{
    return Json{{"id", id}, {"return_number", "RET-" + id}, {"kind", "return"}, {"status", "completed"}, {"source", "pos"},
        {"reason_code", "damaged"}, {"refund_mode", mode}, {"refund_minor", refund},
        {"created_at", QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString()}, {"bill_number", "B-1"},
        {"order_placed_at", "2026-01-01T10:00:00Z"}, {"terminal_id", fakebackend::FakeBackend::kTerminalId}};
}

} // namespace

class SalesPageTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TillFixture> till;
    // Declared after the till so that it is destroyed first: the page is built on the till's
    // container and must not outlive it.
    std::unique_ptr<QWidget> page;

    // Data the first load should find has to be in place before this call. The helpers below
    // dereference the page, so they can be used only after it.
    void open(QSize size = {1280, 720})
    {
        page.reset(makeRoutePage(AppRoute::sales, till->container));
        page->resize(size);
        page->show();
    }
    RecordTable* table() const { return page->findChild<RecordTable*>("salesTable"); }
    int rows() const { return table()->model()->rowCount(); }
    // Reads the full text because an elided label may draw a shortened one, and the comparison
    // must not depend on the page's width.
    QString subtitle() const { return page->findChild<ElidedLabel*>("pageHeaderSubtitle")->fullText(); }
    // Writes bills into the till's own database in one transaction. Unlike acceptedSale, this
    // leaves the backend's order list untouched, so a pending bill here is one the office does not
    // know yet.
    void seedLocal(const QList<test::SeedSale>& sales)
    {
        const std::shared_ptr<AppDb> db = till->container.read(dbProvider);
        const auto write = [sales](Connection& c) {
            for (const test::SeedSale& s : sales) {
                test::seedSaleIn(c, s);
            }
        };
        test::transactNow(*db, write);
    }
    // An exchange the office has not answered, its replacement bill paid in
    // cash today.
    void keepExchange(qint64 cashMinor)
    {
        // Only the fields the day's figures and the stored row need are filled. Subtotal, total
        // and the single cash payment share one amount, and the reserved number 42 matches the end
        // of the invoice number.
        ReturnBooking booking;
        booking.body = Json{{"event_id", "evt-kept"}};
        BookedSale sale;
        sale.createdAt = QDateTime::currentDateTime();
        sale.saleId = QStringLiteral("sale-kept");
        sale.invoiceNumber = QStringLiteral("BLR01-T1-000042");
        sale.payloadJson = QStringLiteral("{}");
        sale.sale.subtotalMinor = cashMinor;
        sale.sale.totalMinor = cashMinor;
        sale.sale.payments = {NewPayment{QStringLiteral("cash"), cashMinor, std::nullopt}};
        booking.sale = sale;
        booking.reservation = InvoiceReservation{sale.invoiceNumber, 42};
        // Waits for the write to finish, so the exchange is already stored when the test opens the
        // page.
        test::await(till->container.read(dbProvider)->keepReturn(booking.keptRow(sale.createdAt)));
    }
    // Gives null while no dialog is open. The tests rely on that to wait for it to appear and, at
    // the end, to be gone.
    CloseDayDialog* dialog() const { return page->findChild<CloseDayDialog*>("closeDayDialog"); }
    // Joins label and value as "Cash=₹100.00", so one list comparison checks the wording, the
    // amounts, the order, and that no row is missing or extra.
    QStringList dialogRows() const
    {
        QStringList out;
        for (auto* row : dialog()->findChildren<KeyValueRow*>("closeDayRow")) {
            out << row->labelPart()->text() + QLatin1Char('=') + row->valuePart()->text();
        }
        return out;
    }

private slots:
    void init()
    {
        till = std::make_unique<test::TillFixture>();
        till->fx.signIn();
        // The seeds are stamped with the real current time, so the fake clock has to start there
        // too; otherwise the till's "today" could be a different day and leave them out.
        till->fx.clock.set(QDateTime::currentDateTime());
        // The clock belongs to the fixture, so the shared pointer gets a deleter that does
        // nothing. An ordinary one would delete a member of a living object.
        till->container.overrideWith(clockProvider, std::shared_ptr<Clock>(&till->fx.clock, [](Clock*) {}));
        // The id given here is the one the day close must later carry as closed_by.
        QVERIFY(
            std::holds_alternative<LoginOk>(till->signIn(test::shop::cashier(QStringLiteral("u-asha"), QStringLiteral("Asha")))));
    }
    void cleanup()
    {
        page.reset();
        till.reset();
    }

    void listsTheOrdersAndFollowsTheQueue()
    {
        acceptedSale(*till, "e1", "ORD-1", 5000);
        acceptedSale(*till, "e2", "ORD-2", 7000);
        open();
        POS_TRY_COMPARE(rows(), 2);
        // Nothing tapped: the first row is shown without being chosen.
        QCOMPARE(table()->shownSelected(), 0);
        POS_TRY_VERIFY(page->findChild<QWidget*>("salesDetailCard"));
        QCOMPARE(subtitle(), QStringLiteral("Orders of this branch: counter, website and WhatsApp"));

        // The page is not reopened: the subtitle has to follow the database by itself. A second
        // pending bill moves the text from singular to plural.
        seedLocal({{"L-1", QDateTime::currentDateTime(), 100, "pending", {}, {}, {}, {{"cash", 100}}}});
        POS_TRY_COMPARE(subtitle(), QStringLiteral("Orders of this branch · 1 bill is waiting to upload and not listed yet"));
        seedLocal({{"L-2", QDateTime::currentDateTime(), 100, "pending", {}, {}, {}, {{"cash", 100}}}});
        POS_TRY_COMPARE(subtitle(), QStringLiteral("Orders of this branch · 2 bills are waiting to upload and not listed yet"));
    }

    void quickTypingSendsOneRequest()
    {
        acceptedSale(*till, "e1", "ORD-1", 5000);
        open();
        POS_TRY_COMPARE(rows(), 1);
        // Taken after the first load has arrived, so the difference counts only requests caused by
        // typing.
        const int before = till->fx.backend.callCount("GET", kOrders);
        auto* search = page->findChild<QLineEdit*>("salesSearch");
        for (const QChar ch : QStringLiteral("ORD")) {
            QTest::keyClicks(search, QString(ch));
            // The clock moves 100 ms after each key, so the last key is 100 ms old when the loop
            // ends, too recent for the search to go out.
            till->fx.clock.advanceMs(100);
        }
        // Lets the event loop run in real time, so a request sent too early would be seen;
        // comparing at once could pass before it was delivered.
        QTest::qWait(50);
        QCOMPARE(till->fx.backend.callCount("GET", kOrders), before);
        // Now 400 ms have passed since the last key. One request must go out, carrying the whole
        // word and not a request per letter.
        till->fx.clock.advanceMs(300);
        POS_TRY_COMPARE(till->fx.backend.callCount("GET", kOrders), before + 1);
        QVERIFY(till->fx.backend.requestsTo("GET", kOrders).back().queryValue("q") == std::optional<std::string>("ORD"));
    }

    void aFailedListKeepsItsRows()
    {
        acceptedSale(*till, "e1", "ORD-1", 5000);
        open();
        POS_TRY_COMPARE(rows(), 1);
        till->fx.backend.forceAnswer("GET", kOrders, 500, Json{{"error", {{"message", "Down"}}}}, -1);
        const int before = till->fx.backend.callCount("GET", kOrders);
        // Changing the period is what asks for the list again, this time into the forced failure.
        till->container.read(salesFilterProvider)->setPeriod(QStringLiteral("7d"));
        POS_TRY_VERIFY(till->fx.backend.callCount("GET", kOrders) > before);
        // The call count alone shows only that the request went out. The rows are checked after
        // the provider holds the error, since before that they would be there anyway.
        POS_TRY_VERIFY(till->container.read(salesProvider)->state().hasError());
        QCOMPARE(rows(), 1);
        // An empty message means the failure does not put a notice in place of the rows.
        QCOMPARE(table()->message(), QString());
    }

    void closesTheDayFromThePage()
    {
        const QDateTime now = QDateTime::currentDateTime();
        seedLocal({{"T-1", now, 10000, "sent", {}, {}, {}, {{"cash", 10000}}, true}});
        till->fx.backend.update([](fakebackend::BackendState& s) {
            // Only the first refund was paid in cash. The drawer should hold 10000 - 250 = 9750,
            // and the 400 returned by UPI must change neither that figure nor the UPI row.
            s.bookedReturns.push_back(todaysRefund("r1", "cash", 250));
            s.bookedReturns.push_back(todaysRefund("r2", "upi", 400));
        });
        open();
        QTest::mouseClick(page->findChild<QPushButton*>("salesCloseDay"), Qt::LeftButton);
        POS_TRY_VERIFY(dialog());
        QCOMPARE(dialogRows(),
            QStringList(
                {"Total sales=" + Fmt::minor(10000), "Cash=" + Fmt::minor(10000), "Card=" + Fmt::minor(0), "UPI=" + Fmt::minor(0),
                    "Cash refunds (returns)=" + Fmt::minor(-250), "Cash expected in the drawer=" + QStringLiteral("₹97.50")}));
        // isVisibleTo asks whether the widget would show along with the dialog, so the answer does
        // not depend on the window really being on screen.
        QVERIFY(!dialog()->findChild<QWidget*>("closeDayRefundsWarning")->isVisibleTo(dialog()));

        auto* counted = dialog()->findChild<QLineEdit*>("closeDayCounted");
        auto* difference = dialog()->findChild<QLabel*>("closeDayDifference");
        auto* primary = dialog()->findChild<BusyButton*>("appDialogPrimary");
        // An amount the parser refuses is asked for again, nothing is sent.
        counted->setText(QStringLiteral("₹2500"));
        // The currency sign makes the text unreadable as an amount, so there is no difference to
        // show.
        QVERIFY(!difference->isVisibleTo(dialog()));
        QTest::mouseClick(primary, Qt::LeftButton);
        POS_TRY_COMPARE(dialog()->error(), QStringLiteral("Enter the cash counted, like 2500 or 2500.50."));
        // Editing the field clears the old error at once, with no waiting. 95 is read as 9500, and
        // 9500 - 9750 = -250 gives "Short by ₹2.50".
        counted->setText(QStringLiteral("95"));
        QCOMPARE(dialog()->error(), QString());
        QCOMPARE(difference->text(), QStringLiteral("Short by ₹2.50"));
        counted->setText(QStringLiteral("97.5"));
        QCOMPARE(difference->text(), QStringLiteral("Matches the cash on the bills."));
        // A note of spaces counts as no note: further down, the recorded close must not have the
        // key at all.
        dialog()->findChild<QLineEdit*>("closeDayNote")->setText(QStringLiteral("   "));

        // A refusal says the office's reason.
        till->fx.backend.forceAnswer("POST", "/terminal/day-close", 422, Json{{"error", {{"message", "Nope"}}}});
        QTest::mouseClick(primary, Qt::LeftButton);
        POS_TRY_COMPARE(dialog()->error(), QStringLiteral("Nope"));
        QTest::mouseClick(primary, Qt::LeftButton);
        POS_TRY_VERIFY(dialog()->isClosed());
        // After success the dialog stays open to confirm it, and the same button becomes "Done".
        QCOMPARE(
            dialog()->findChild<QLabel*>("appDialogBody")->text(), QStringLiteral("The day is closed and sent to the office."));
        QCOMPARE(primary->text(), QStringLiteral("Done"));

        // Two presses leave one close on the backend, as the refused one recorded nothing. Its
        // cash_minor is the cash after refunds, 9750, not the 10000 taken.
        const auto closes = till->fx.backend.snapshot().dayCloses;
        QCOMPARE(closes.size(), std::size_t(1));
        QCOMPARE(closes[0]["cash_minor"].get<qint64>(), 9750);
        QCOMPARE(closes[0]["counted_cash_minor"].get<qint64>(), 9750);
        QCOMPARE(closes[0]["closed_by"].get<std::string>(), std::string("u-asha"));
        QVERIFY(!closes[0].contains("note"));
        // This press only dismisses the dialog, and the lookup then finds none.
        QTest::mouseClick(primary, Qt::LeftButton);
        POS_TRY_VERIFY(!dialog());
    }

    // An exchange still waiting for the office is named on the page and in
    // the close, and its bill and cash are in the day's figures.
    void keptExchangeIsSeenByTheDay()
    {
        keepExchange(26500);
        open();
        POS_TRY_COMPARE(
            subtitle(), QStringLiteral("Orders of this branch · 1 return or exchange is waiting for the office's answer"));
        QTest::mouseClick(page->findChild<QPushButton*>("salesCloseDay"), Qt::LeftButton);
        POS_TRY_VERIFY(dialog());
        QCOMPARE(dialog()->findChild<QLabel*>("appDialogBody")->text(), QStringLiteral("1 bill on this till today"));
        // With no cash refunds there is neither a refunds row nor an expected-cash row; the cash
        // figure stands alone.
        QCOMPARE(dialogRows(),
            QStringList({"Total sales=" + Fmt::minor(26500), "Cash=" + Fmt::minor(26500), "Card=" + Fmt::minor(0),
                "UPI=" + Fmt::minor(0)}));
        auto* waiting = dialog()->findChild<QLabel*>("closeDayWaiting");
        QVERIFY(waiting && waiting->isVisibleTo(dialog()));
        // The ₹265.00 named here is the same 26500 already in the Cash row, and the text says so
        // to keep it from being added a second time.
        QCOMPARE(waiting->text(),
            QStringLiteral("1 return or exchange has no answer from the office yet; the till keeps sending it. The ₹265.00 in "
                           "cash taken for it is counted above."));
    }

    void refundsThatCannotBeReadAreSaidAndAskedAgain()
    {
        seedLocal({{"T-1", QDateTime::currentDateTime(), 10000, "pending", {}, {}, {}, {{"cash", 10000}}}});
        till->fx.backend.update([](fakebackend::BackendState& s) { s.bookedReturns.push_back(todaysRefund("r1", "cash", 250)); });
        // Set before the dialog opens, so its first reading of the refunds fails. The later
        // reading gets the real list.
        till->fx.backend.forceAnswer("GET", "/terminal/returns", 500, Json{{"error", {{"message", "Down"}}}});
        open();
        QTest::mouseClick(page->findChild<QPushButton*>("salesCloseDay"), Qt::LeftButton);
        POS_TRY_VERIFY(dialog());
        auto* warning = dialog()->findChild<QLabel*>("closeDayRefundsWarning");
        QVERIFY(warning->isVisibleTo(dialog()));
        QVERIFY(warning->text().contains(QStringLiteral("could not be read")));
        QVERIFY(dialog()->findChild<QWidget*>("closeDayUnsent")->isVisibleTo(dialog()));
        // Refunds that are not known leave their row out. A row showing zero would claim that no
        // cash went back.
        QVERIFY(!dialogRows().join('|').contains(QStringLiteral("Cash refunds")));
        // The close stays possible meanwhile.
        QVERIFY(dialog()->findChild<BusyButton*>("appDialogPrimary")->isEnabled());

        QTest::mouseClick(dialog()->findChild<QPushButton*>("closeDayReadRefunds"), Qt::LeftButton);
        POS_TRY_VERIFY(!warning->isVisibleTo(dialog()));
        // With the 250 now known, the expected cash is 10000 - 250 = 9750, and the row missing
        // before is there.
        QVERIFY(dialogRows().contains("Cash expected in the drawer=" + QStringLiteral("₹97.50")));
    }

    // Sent and unanswered, the figures stay those that went: "Read again"
    // takes no press until the office's answer is known.
    void refundsAreNotReadAgainUnderAnUnknownClose()
    {
        seedLocal({{"T-1", QDateTime::currentDateTime(), 10000, "pending", {}, {}, {}, {{"cash", 10000}}}});
        till->fx.backend.update([](fakebackend::BackendState& s) { s.bookedReturns.push_back(todaysRefund("r1", "cash", 250)); });
        till->fx.backend.forceAnswer("GET", "/terminal/returns", 500, Json{{"error", {{"message", "Down"}}}});
        open();
        QTest::mouseClick(page->findChild<QPushButton*>("salesCloseDay"), Qt::LeftButton);
        POS_TRY_VERIFY(dialog());
        auto* readAgain = dialog()->findChild<QPushButton*>("closeDayReadRefunds");
        // An amount has to be entered, or the press would stop at the request for the cash counted
        // and nothing would be sent.
        dialog()->findChild<QLineEdit*>("closeDayCounted")->setText(QStringLiteral("100"));
        const QStringList before = dialogRows();
        // The close gets no answer, so the dialog cannot tell whether the office booked it.
        // Rereading the refunds now could change figures that were already sent.
        till->fx.backend.loseAnswers("POST", "/terminal/day-close");
        QTest::mouseClick(dialog()->findChild<BusyButton*>("appDialogPrimary"), Qt::LeftButton);
        // The second argument prints the dialog's actual error when the wait fails.
        POS_TRY_VERIFY2(dialog()->error().startsWith(QStringLiteral("The office may already have this. Press Close the day again")),
            qPrintable(dialog()->error()));
        QVERIFY(!readAgain->isEnabled());
        // A disabled button ignores the click. Comparing the rows as well proves that the figures
        // did not move.
        QTest::mouseClick(readAgain, Qt::LeftButton);
        QCOMPARE(dialogRows(), before);
        QVERIFY(!readAgain->isEnabled());
    }
};

POS_TEST_MAIN(SalesPageTest)
#include "sales_page_test.moc"
