/*
 * Pins the JSON that is built for a sale, character by character, because whole strings are
 * compared and not parsed fields. An ordinary sale is checked as a fixed head, a middle part that
 * varies by row and a fixed tail; the booked variant has its own expected text. The inputs come
 * from the shared bill builders, so the amounts in the expected texts are theirs. No database is
 * opened: a sale goes in and text comes out.
 */
#include "models/sale_payload.h"

#include <QTest>

#include "core/db/sales/sale_fixture.h"

#include "support/test_main.h"

using namespace pos;
using pos::test::saleLine;
using pos::test::walkInSale;

// Lets a whole NewSale be a column of the test table. The macro specialises a Qt template, so it
// has to stand outside every namespace.
Q_DECLARE_METATYPE(pos::NewSale)

namespace {

// 10:00:00.250 in India.
const QDateTime kSaleTime(QDate(2026, 1, 15), QTime(10, 0, 0, 250), Qt::OffsetFromUTC, 19800);

// Ends with a comma, and so does each middle part, so the three pieces join into one valid object.
const QString kHead = QStringLiteral(
    R"({"event_id":"6f1c2a9e-3b7d-4c11-9a0e-2d5f8b7c4e10","invoice_number":"BLR01-T2/00042","terminal_id":"term-1",)"
    R"("branch_id":"branch-1","created_at":"2026-01-15T04:30:00.250Z","cashier_id":"cashier-7",)");
// Holds exactly one item, with the figures of `saleLine(1)`: price 10001 and tax 1526. A sale
// tested against it must therefore have one line.
const QString kTail = QStringLiteral(
    R"("prices_include_tax":true,"items":[{"variant_id":"var-1","sku":"SKU-1","quantity":1,"unit_price_minor":10001,)"
    R"("discount_minor":0,"tax_rate_bps":1800,"tax_minor":1526,"line_total_minor":10001}],)"
    R"("totals":{"subtotal_minor":25503,"discount_minor":500,"tax_minor":3053,"total_minor":25003},)"
    R"("payments":[{"method":"cash","amount_minor":20000,"reference":null},{"method":"upi","amount_minor":5003,"reference":"UPI-88"}]})");

// Only the price list varies, since its absence changes which keys are written.
SaleAccount account(std::optional<QString> priceList)
{
    return SaleAccount{
        QStringLiteral("acct-3"), QStringLiteral("Kaveri Traders"), QStringLiteral("29ABCDE1234F1Z5"), priceList, 30};
}

} // namespace

class SalePayloadTest : public QObject {
    Q_OBJECT

private slots:
    // Each row starts from the same one-line walk-in and changes only what affects the text
    // between cashier and `prices_include_tax`.
    void saleCarriesCustomerAccountAndNotesAsGiven_data()
    {
        QTest::addColumn<NewSale>("sale");
        QTest::addColumn<QString>("middle");

        const NewSale walkIn = walkInSale(1);
        QTest::newRow("walk-in") << walkIn << R"("customer":null,"notes":null,)";

        // One known detail is enough for a customer object; the missing one is written as null.
        // With neither, the whole customer is null, as in the row above.
        NewSale phoneOnly = walkIn;
        phoneOnly.customerPhone = QStringLiteral("+919845012345");
        QTest::newRow("phone only") << phoneOnly << R"("customer":{"name":null,"phone":"+919845012345"},"notes":null,)";

        NewSale nameAndNote = walkIn;
        nameAndNote.customerName = QStringLiteral("Rāvi \"R\"");
        nameAndNote.notes = QStringLiteral("Gift wrap");
        QTest::newRow("name and note") << nameAndNote
                                       << "\"customer\":{\"name\":\"Rāvi \\\"R\\\"\",\"phone\":null},\"notes\":\"Gift wrap\",";

        // An account puts its keys between customer and notes. Their order matters, as the text is
        // compared as a whole.
        NewSale onAccount = walkIn;
        onAccount.customerName = QStringLiteral("Kaveri Traders");
        onAccount.customerPhone = QStringLiteral("+918041234567");
        onAccount.account = account(QStringLiteral("pl-9"));
        onAccount.customerPoRef = QStringLiteral("PO-2231");
        QTest::newRow("account with price list and PO")
            << onAccount
            << R"("customer":{"name":"Kaveri Traders","phone":"+918041234567"},"customer_account_id":"acct-3","price_list_id":"pl-9","customer_po_ref":"PO-2231","notes":null,)";

        // Without a price list or purchase-order reference the keys are left out altogether,
        // unlike notes and customer, which are written as null.
        NewSale noPriceList = onAccount;
        noPriceList.account = account(std::nullopt);
        noPriceList.customerPoRef.reset();
        QTest::newRow("account without price list")
            << noPriceList
            << R"("customer":{"name":"Kaveri Traders","phone":"+918041234567"},"customer_account_id":"acct-3","notes":null,)";
    }

    // The whole text: key order, compactness, nulls and absent keys. The
    // cashier's name, line names, legal name, GSTIN and credit days never appear.
    void saleCarriesCustomerAccountAndNotesAsGiven()
    {
        QFETCH(NewSale, sale);
        QFETCH(QString, middle);
        const QString text = SalePayload::forSale(QStringLiteral("6f1c2a9e-3b7d-4c11-9a0e-2d5f8b7c4e10"),
            QStringLiteral("BLR01-T2/00042"), QStringLiteral("term-1"), QStringLiteral("branch-1"), kSaleTime, sale);
        QCOMPARE(text, kHead + middle + kTail);
    }

    // The offset of 19800 seconds is 5 h 30 min, so 10:00:00.250 becomes 04:30:00.250Z.
    void timesAreUtcWithMilliseconds_data()
    {
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<QString>("text");
        QTest::newRow("India, ms") << kSaleTime << "2026-01-15T04:30:00.250Z";
        // A whole second still gets its three decimals, so each time has the same width.
        QTest::newRow("UTC, whole second") << QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59), Qt::UTC)
                                           << "2025-12-31T23:59:59.000Z";
        // 03:00 on 1 March less 5 h 30 min is 21:30 on 28 February: the date and month must move
        // with the hour.
        QTest::newRow("across midnight") << QDateTime(QDate(2026, 3, 1), QTime(3, 0, 0, 7), Qt::OffsetFromUTC, 19800)
                                         << "2026-02-28T21:30:00.007Z";
    }
    void timesAreUtcWithMilliseconds()
    {
        QFETCH(QDateTime, when);
        QFETCH(QString, text);
        QCOMPARE(SalePayload::utcTime(when), text);
    }

    // The exchange's replacement sale: no customer, account or notes, no
    // line discount, the return credit left out and the cashier last.
    void bookedSaleVariant()
    {
        // Two lines are needed here, because the second carries a discount of 500 that the
        // expected text shows as 0. The discount in the totals remains 500.
        NewSale sale = walkInSale(2);
        sale.customerName = QStringLiteral("Ravi");
        sale.notes = QStringLiteral("Exchange for BLR01-T2/00007");
        sale.account = account(QStringLiteral("pl-9"));
        sale.customerPoRef = QStringLiteral("PO-1");
        // The wallet part of 15000 is the return credit. It is dropped from the payments, leaving
        // the card's 10003, although the total stays 25003.
        sale.payments = {NewPayment{QStringLiteral("wallet"), 15000, std::nullopt},
            NewPayment{QStringLiteral("card"), 10003, QStringLiteral("APR-1")}};

        // Left without its closing brace so that both checks below can share it, each adding its
        // own ending.
        const QString body = QStringLiteral(
            R"({"event_id":"e-2","invoice_number":"BLR01-T2/00043","created_at":"2026-01-15T04:30:00.250Z","prices_include_tax":true,)"
            R"("items":[{"variant_id":"var-1","sku":"SKU-1","quantity":1,"unit_price_minor":10001,"discount_minor":0,"tax_rate_bps":1800,"tax_minor":1526,"line_total_minor":10001},)"
            R"({"variant_id":"var-2","sku":"SKU-2","quantity":2,"unit_price_minor":10002,"discount_minor":0,"tax_rate_bps":1800,"tax_minor":1527,"line_total_minor":20002}],)"
            R"("totals":{"subtotal_minor":25503,"discount_minor":500,"tax_minor":3053,"total_minor":25003},)"
            R"("payments":[{"method":"card","amount_minor":10003,"reference":"APR-1"}])");

        const QString stored
            = SalePayload::forBookedSale(QStringLiteral("e-2"), QStringLiteral("BLR01-T2/00043"), kSaleTime, sale);
        QCOMPARE(stored, body + QStringLiteral(R"(,"cashier_id":"cashier-7"})"));

        // The request object is the stored text without the cashier, so the two forms are kept in
        // step by comparing both with one body.
        const Json request
            = SalePayload::bookedSaleObject(QStringLiteral("e-2"), QStringLiteral("BLR01-T2/00043"), kSaleTime, sale);
        QCOMPARE(QString::fromStdString(request.dump()), body + QLatin1Char('}'));
    }
};

POS_TEST_GUILESS_MAIN(SalePayloadTest)
#include "sale_payload_test.moc"
