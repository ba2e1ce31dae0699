/*
 * Checks how a saved sale becomes the figures and texts of a receipt, along with the lookups this
 * rests on: amounts in words, state codes, and shop details read from the terminal's stored
 * record. Tests of the receipt itself start from cashSale(), change the fields they care about,
 * run buildReceipt with an HSN map, a seller and sometimes options, and compare the ReceiptDoc
 * that comes back. A slot ending in _data fills a table, and Qt Test runs the matching slot once
 * per row. The tests share constants and builder functions but no changing state, so their order
 * does not matter.
 */
#include "core/db/tables/terminal_configs.h"
#include "utils/gst_states.h"
#include "features/receipts/receipt_builder.h"
#include "features/receipts/rupees_in_words.h"
#include "utils/record_format_exception.h"

#include <QTest>

#include "support/test_main.h"

using namespace pos;

namespace {

// Built without a time zone, so it is local time. Due dates and reprint times are computed from
// it, which keeps the expected values independent of the day the tests run.
const QDateTime kBillTime(QDate(2026, 3, 5), QTime(14, 7));

// Amounts are in paise and the rate is in hundredths of a percent, so 1800 means 18%. Nothing is
// derived here: the caller must pass figures that agree. lineTotal is what the customer pays for
// the line, after the discount and with tax.
NewSaleItem receiptDocItem(
    const QString& variant, const QString& name, int qty, qint64 unit, qint64 discount, int rate, qint64 tax, qint64 lineTotal)
{
    return NewSaleItem{variant, variant.toUpper(), name, qty, unit, discount, rate, tax, lineTotal};
}

// The base bill: two units at 59.00 with tax inside the price, so 11800 in total, of which 1800 is
// tax and 10000 is taxable. The cash payment covers the total exactly. Each call returns a fresh
// value, so a test may change its copy freely, but one that replaces the items must also set the
// tax and total.
SavedSale cashSale()
{
    NewSale s;
    s.cashierId = QStringLiteral("c1");
    s.cashierName = QStringLiteral("Ravi");
    s.pricesIncludeTax = true;
    s.items = {receiptDocItem(QStringLiteral("v1"), QStringLiteral("Soap"), 2, 5900, 0, 1800, 1800, 11800)};
    s.payments = {NewPayment{QStringLiteral("cash"), 11800, std::nullopt}};
    s.subtotalMinor = 10000;
    s.taxMinor = 1800;
    s.totalMinor = 11800;
    return SavedSale{QStringLiteral("BLR1-T1/00042"), kBillTime, s};
}

// Left without both arguments, this is a shop with no GSTIN and no known state, for which
// buildReceipt finds no place of supply.
ReceiptSeller seller(std::optional<QString> gstin, std::optional<QString> state = std::nullopt)
{
    ReceiptSeller s;
    s.name = QStringLiteral("Anand Stores");
    s.gstin = gstin;
    s.stateName = state;
    return s;
}

// The account name differs from the walk-in name used in buyer(), so that test can tell which of
// the two reached the receipt.
SaleAccount account(std::optional<QString> gstin, int creditDays = 0)
{
    return SaleAccount{QStringLiteral("acc1"), QStringLiteral("Mehta Traders"), gstin, std::nullopt, creditDays};
}

} // namespace

class ReceiptDocTest : public QObject {
    Q_OBJECT

private slots:
    // Inputs are paise, so 11800 is read as 118 rupees and 10500050 as 105000 rupees and 50 paise.
    // The paise part is left out when it is zero, while zero rupees are still spoken, as in the
    // second row.
    void words_data()
    {
        QTest::addColumn<qint64>("minor");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zero") << qint64(0) << QStringLiteral("Rupees Zero Only");
        QTest::newRow("paise only") << qint64(5) << QStringLiteral("Rupees Zero and Five Paise Only");
        QTest::newRow("no 'and' after hundred") << qint64(11800) << QStringLiteral("Rupees One Hundred Eighteen Only");
        QTest::newRow("lakh") << qint64(10500050) << QStringLiteral("Rupees One Lakh Five Thousand and Fifty Paise Only");
        QTest::newRow("lakhs and paise") << qint64(123456789)
                                         << QStringLiteral("Rupees Twelve Lakh Thirty Four Thousand Five Hundred Sixty Seven and "
                                                           "Eighty Nine Paise Only");
        // 1,234,567,890 rupees split as 123 crore, 45 lakh, 67 thousand, 890. The crore count is
        // itself put into words and may pass 99.
        QTest::newRow("crore") << qint64(123456789000)
                               << QStringLiteral("Rupees One Hundred Twenty Three Crore Forty Five Lakh Sixty Seven Thousand "
                                                 "Eight Hundred Ninety Only");
        QTest::newRow("hundred crore") << qint64(100000000000) << QStringLiteral("Rupees One Hundred Crore Only");
        QTest::newRow("teens and round tens")
            << qint64(1911000) << QStringLiteral("Rupees Nineteen Thousand One Hundred Ten Only");
        QTest::newRow("negative") << qint64(-150) << QStringLiteral("Minus Rupees One and Fifty Paise Only");
        // The magnitude of the lowest qint64 does not fit in a qint64, so plainly negating the
        // input would overflow. It also needs crores of crores: 92233720368547758 rupees are
        // 9223372036 crore and 8547758, and that crore count is split again into 922 crore, 33
        // lakh, 72 thousand and 36.
        QTest::newRow("lowest") << std::numeric_limits<qint64>::min()
                                << QStringLiteral(
                                       "Minus Rupees Nine Hundred Twenty Two Crore Thirty Three Lakh Seventy Two Thousand "
                                       "Thirty Six Crore Eighty Five Lakh Forty Seven Thousand Seven Hundred "
                                       "Fifty Eight and Eight Paise Only");
    }
    void words()
    {
        // QFETCH finds a column by its name at run time, so the variable's name and type must
        // match the addColumn call. A mismatch shows up when the test runs, not when it is
        // compiled.
        QFETCH(qint64, minor);
        QFETCH(QString, expected);
        QCOMPARE(rupeesInWords(minor), expected);
    }

    // A code comes back for 15 characters with a known state code in front, a 13th character other
    // than 0 and Z as the 14th. The accepted rows share their last 13 characters across different
    // states, although a true check character would vary with the state code, so these rows
    // require that the last character is not verified.
    void gstinState_data()
    {
        QTest::addColumn<QString>("gstin");
        QTest::addColumn<QString>("code"); // empty: none
        QTest::newRow("kerala") << QStringLiteral("32AABCA1234F1Z5") << QStringLiteral("32");
        QTest::newRow("trimmed, any case") << QStringLiteral("  29aabca1234f1z5 ") << QStringLiteral("29");
        QTest::newRow("other territory") << QStringLiteral("97AABCA1234F1Z5") << QStringLiteral("97");
        QTest::newRow("retired code 25") << QStringLiteral("25AABCA1234F1Z5") << QString();
        QTest::newRow("retired code 28") << QStringLiteral("28AABCA1234F1Z5") << QString();
        QTest::newRow("unknown code 99") << QStringLiteral("99AABCA1234F1Z5") << QString();
        QTest::newRow("14th not Z") << QStringLiteral("32AABCA1234F1Y5") << QString();
        QTest::newRow("13th is 0") << QStringLiteral("32AABCA1234F0Z5") << QString();
        QTest::newRow("too short") << QStringLiteral("32AABCA1234F1Z") << QString();
        QTest::newRow("too long") << QStringLiteral("32AABCA1234F1Z55") << QString();
        QTest::newRow("empty") << QString() << QString();
    }
    void gstinState()
    {
        QFETCH(QString, gstin);
        QFETCH(QString, code);
        QCOMPARE(gstStateCode(gstin), code.isEmpty() ? std::nullopt : std::optional(code));
        // A missing GSTIN is a different input from the empty string in the last row, and both
        // must give no code.
        QCOMPARE(gstStateCode(std::nullopt), std::nullopt);
    }

    // Matching ignores case and spacing and treats "and" like "&", so "  tamil   NADU " and
    // "TamilNadu" both lead to 33. A current two-digit code is accepted as its own answer, but a
    // retired one is refused here just as in a GSTIN.
    void stateCode_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("code");
        QTest::newRow("name") << QStringLiteral("Kerala") << QStringLiteral("32");
        QTest::newRow("case and spacing") << QStringLiteral("  tamil   NADU ") << QStringLiteral("33");
        QTest::newRow("no space") << QStringLiteral("TamilNadu") << QStringLiteral("33");
        QTest::newRow("'and' for '&'") << QStringLiteral("Jammu and Kashmir") << QStringLiteral("01");
        QTest::newRow("'&' kept") << QStringLiteral("Andaman & Nicobar Islands") << QStringLiteral("35");
        QTest::newRow("code itself") << QStringLiteral("32") << QStringLiteral("32");
        QTest::newRow("retired code") << QStringLiteral("28") << QString();
        QTest::newRow("unknown") << QStringLiteral("Atlantis") << QString();
        QTest::newRow("blank") << QStringLiteral("   ") << QString();
    }
    void stateCode()
    {
        QFETCH(QString, state);
        QFETCH(QString, code);
        QCOMPARE(stateCodeFor(state), code.isEmpty() ? std::nullopt : std::optional(code));
    }

    // Codes 01 to 38 without the retired 25 and 28 make 36 entries, and 97 makes 37. The order is
    // checked at both ends, with 97 last.
    void stateTable()
    {
        QCOMPARE(billStateNames().size(), 37);
        QCOMPARE(billStateNames().front().code, QStringLiteral("01"));
        QCOMPARE(billStateNames().back().name, QStringLiteral("Other Territory"));
        QCOMPARE(billStateName(QStringLiteral("26")), QStringLiteral("Dadra & Nagar Haveli and Daman & Diu"));
    }

    void linesAndTaxRows()
    {
        SavedSale saved = cashSale();
        saved.sale.pricesIncludeTax = false;
        // Prices here exclude tax. The shirt is 2 x 50000 less 1000, so 99000 taxable; 18% of that
        // is 17820, and the line total is 116820. Two lines share the 18% rate so that merging can
        // be seen, and one line is at 0%.
        saved.sale.items = {
            receiptDocItem(QStringLiteral("v1"), QStringLiteral("Shirt"), 2, 50000, 1000, 1800, 17820, 116820),
            receiptDocItem(QStringLiteral("v2"), QStringLiteral("Rice"), 1, 10000, 0, 500, 500, 10500),
            receiptDocItem(QStringLiteral("v3"), QStringLiteral("Tie"), 3, 2000, 0, 1800, 1080, 7080),
            receiptDocItem(QStringLiteral("v4"), QStringLiteral("Book"), 1, 30000, 0, 0, 0, 30000),
        };
        // 17820 + 500 + 1080 gives 19400 of tax, and 145000 taxable plus that gives 164400.
        // subtotalMinor still holds 10000 from cashSale(), so the taxable value expected below has
        // to come from the lines.
        saved.sale.taxMinor = 19400;
        saved.sale.totalMinor = 164400;
        // The map can lack a code in two ways, an entry without a value (v2) or no entry (v3 and
        // v4), and the receipt must treat them alike.
        const HsnCodeMap codes = {{QStringLiteral("v1"), QStringLiteral("6205")}, {QStringLiteral("v2"), std::nullopt}};

        const ReceiptDoc doc = buildReceipt(saved, codes, seller(QStringLiteral("32AABCA1234F1Z5")));
        QCOMPARE(doc.billNo, QStringLiteral("BLR1-T1/00042"));
        QCOMPARE(doc.issuedAt, kBillTime);
        QCOMPARE(doc.cashierName, QStringLiteral("Ravi"));
        QCOMPARE(doc.pricesIncludeTax, false);
        QCOMPARE(doc.lines.size(), 4);
        QCOMPARE(doc.lines[0],
            (ReceiptLine{QStringLiteral("Shirt"), QStringLiteral("6205"), 2, 50000, 1000, 99000, 1800, 99000, 17820}));
        QCOMPARE(doc.lines[1].hsn, std::nullopt); // none in the map
        QCOMPARE(doc.lines[2].hsn, std::nullopt); // not in the map
        // Gross is quantity times unit price before the discount: 146000 here, and 145000 once the
        // 1000 is taken off.
        QCOMPARE(doc.grossMinor, 100000 + 10000 + 6000 + 30000);
        QCOMPARE(doc.discountMinor, 1000);
        QCOMPARE(doc.taxableMinor, 99000 + 10000 + 6000 + 30000);
        QCOMPARE(doc.taxMinor, 19400);
        QCOMPARE(doc.totalMinor, 164400);
        QCOMPARE(doc.quantity(), 7);
        // One row per rate, in rising order of rate. The 18% row joins shirt and tie: 99000 + 6000
        // taxable and 17820 + 1080 tax. Untaxed goods keep a row of their own.
        const QList<TaxRow> rows = {{0, 30000, 0}, {500, 10000, 500}, {1800, 105000, 18900}};
        QCOMPARE(doc.taxRows, rows);
        QCOMPARE(doc.amountInWords(), QStringLiteral("Rupees One Thousand Six Hundred Forty Four Only"));
    }

    // The state in the account's GSTIN decides the place of supply. Without a usable one it is the
    // shop's own state, taken from the shop's GSTIN before the typed state name. interState is
    // true just when both states are known and differ.
    void placeOfSupply_data()
    {
        QTest::addColumn<QString>("sellerGstin");
        QTest::addColumn<QString>("sellerState");
        QTest::addColumn<bool>("withAccount");
        QTest::addColumn<QString>("buyerGstin");
        QTest::addColumn<QString>("place"); // empty: none
        QTest::addColumn<bool>("interState");
        const QString kerala = QStringLiteral("32AABCA1234F1Z5");
        const QString karnataka = QStringLiteral("29AAACM5678K1Z2");
        QTest::newRow("same state") << kerala << QString() << true << QStringLiteral("32AAACM5678K1Z2")
                                    << QStringLiteral("Kerala (32)") << false;
        QTest::newRow("other state") << kerala << QString() << true << karnataka << QStringLiteral("Karnataka (29)") << true;
        QTest::newRow("walk-in, state typed")
            << QString() << QStringLiteral("Kerala") << false << QString() << QStringLiteral("Kerala (32)") << false;
        // The typed state matches nothing, so the shop's side is unknown. The buyer's state still
        // gives the place, but with nothing to compare it to the bill is not marked inter-state.
        QTest::newRow("shop state unknown") << QString() << QStringLiteral("Nowhere") << true << karnataka
                                            << QStringLiteral("Karnataka (29)") << false;
        QTest::newRow("account GSTIN malformed")
            << kerala << QString() << true << QStringLiteral("29-BAD") << QStringLiteral("Kerala (32)") << false;
        QTest::newRow("account without GSTIN")
            << kerala << QString() << true << QString() << QStringLiteral("Kerala (32)") << false;
        QTest::newRow("shop GSTIN before typed state")
            << kerala << QStringLiteral("Karnataka") << false << QString() << QStringLiteral("Kerala (32)") << false;
        QTest::newRow("nothing known") << QString() << QString() << false << QString() << QString() << false;
    }
    void placeOfSupply()
    {
        QFETCH(QString, sellerGstin);
        QFETCH(QString, sellerState);
        QFETCH(bool, withAccount);
        QFETCH(QString, buyerGstin);
        QFETCH(QString, place);
        QFETCH(bool, interState);
        // Empty table cells stand for absent values. withAccount is a separate column because an
        // account without a GSTIN and no account at all would otherwise look the same.
        const auto opt = [](const QString& s) { return s.isEmpty() ? std::nullopt : std::optional(s); };
        SavedSale saved = cashSale();
        if (withAccount)
            saved.sale.account = account(opt(buyerGstin));
        const ReceiptDoc doc = buildReceipt(saved, {}, seller(opt(sellerGstin), opt(sellerState)));
        QCOMPARE(doc.placeOfSupply, opt(place));
        QCOMPARE(doc.interState, interState);
        if (withAccount)
            QCOMPARE(doc.buyerGstin, opt(buyerGstin)); // kept as stored, even when malformed
    }

    void buyer()
    {
        SavedSale saved = cashSale();
        saved.sale.customerName = QStringLiteral("Meena");
        saved.sale.customerPhone = QStringLiteral("+919876543210");
        ReceiptDoc doc = buildReceipt(saved, {}, seller(std::nullopt));
        QCOMPARE(doc.buyerName, QStringLiteral("Meena"));
        QCOMPARE(doc.buyerPhone, QStringLiteral("+919876543210"));

        // The typed name and phone stay set on the sale, so the checks below prove that the
        // account takes their place and is not merely filling gaps.
        saved.sale.account = account(QStringLiteral("29AAACM5678K1Z2"));
        saved.sale.customerPoRef = QStringLiteral("PO-77");
        doc = buildReceipt(saved, {}, seller(std::nullopt));
        QCOMPARE(doc.buyerName, QStringLiteral("Mehta Traders"));
        QCOMPARE(doc.buyerPhone, std::nullopt); // an account bill shows no typed phone
        QCOMPARE(doc.buyerGstin, QStringLiteral("29AAACM5678K1Z2"));
        QCOMPARE(doc.customerPoRef, QStringLiteral("PO-77"));
    }

    // A due date needs an amount on account. Zero credit days is a real period, due at the time of
    // the bill, and so differs from having no date.
    void dueDate_data()
    {
        QTest::addColumn<qint64>("onAccount");
        QTest::addColumn<int>("creditDays");
        QTest::addColumn<bool>("rebuilt");
        QTest::addColumn<int>("dueAfterDays"); // -1: no due date
        QTest::newRow("30 days") << qint64(5000) << 30 << false << 30;
        QTest::newRow("same day") << qint64(5000) << 0 << false << 0;
        QTest::newRow("nothing on account") << qint64(0) << 30 << false << -1;
        // Read back for a reprint the account says 0 days, which is not the
        // real period: no date rather than a wrong one.
        QTest::newRow("rebuilt for a reprint") << qint64(5000) << 0 << true << -1;
    }
    void dueDate()
    {
        QFETCH(qint64, onAccount);
        QFETCH(int, creditDays);
        QFETCH(bool, rebuilt);
        QFETCH(int, dueAfterDays);
        SavedSale saved = cashSale();
        saved.sale.account = account(std::nullopt, creditDays);
        // Cash shrinks by what goes on account, so the payments still add up to 11800: 6800 and
        // 5000 in the rows that use credit.
        saved.sale.payments = {NewPayment{QStringLiteral("cash"), 11800 - onAccount, std::nullopt}};
        if (onAccount > 0)
            saved.sale.payments.append(NewPayment{QStringLiteral("on_account"), onAccount, std::nullopt});
        const ReceiptDoc doc = buildReceipt(saved, {}, seller(std::nullopt), {.rebuilt = rebuilt});
        QCOMPARE(doc.onAccountMinor, onAccount);
        QCOMPARE(doc.rebuilt, rebuilt);
        // The expected date counts elapsed seconds from the bill time, 30 x 86400 for 30 days, and
        // keeps the time of day as part of the value.
        if (dueAfterDays < 0)
            QCOMPARE(doc.dueDate, std::nullopt);
        else
            QCOMPARE(doc.dueDate, kBillTime.addSecs(qint64(dueAfterDays) * 86400));
    }

    // Change is what was handed over less the cash payment: 50000 - 11800 = 38200. Zero or
    // negative change is reported as none, and so is a bill without cash, though the tendered
    // amount is still kept on the receipt.
    void change_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<qint64>("tendered"); // -1: not entered
        QTest::addColumn<qint64>("change"); // -1: none
        QTest::newRow("change due") << QStringLiteral("cash") << qint64(50000) << qint64(38200);
        QTest::newRow("exact cash") << QStringLiteral("cash") << qint64(11800) << qint64(-1);
        QTest::newRow("short") << QStringLiteral("cash") << qint64(10000) << qint64(-1);
        QTest::newRow("not entered") << QStringLiteral("cash") << qint64(-1) << qint64(-1);
        QTest::newRow("paid by card") << QStringLiteral("card") << qint64(50000) << qint64(-1);
    }
    void change()
    {
        QFETCH(QString, method);
        QFETCH(qint64, tendered);
        QFETCH(qint64, change);
        SavedSale saved = cashSale();
        saved.sale.payments = {NewPayment{method, 11800, std::nullopt}};
        const auto tenderedOpt = tendered < 0 ? std::nullopt : std::optional(tendered);
        const ReceiptDoc doc = buildReceipt(saved, {}, seller(std::nullopt), {.cashTenderedMinor = tenderedOpt});
        QCOMPARE(doc.cashTenderedMinor, tenderedOpt);
        QCOMPARE(doc.changeMinor(), change < 0 ? std::nullopt : std::optional(change));
    }

    void reprint()
    {
        SavedSale saved = cashSale();
        saved.sale.payments = {NewPayment{QStringLiteral("cash"), 6800, std::nullopt},
            NewPayment{QStringLiteral("upi"), 5000, QStringLiteral("UPI123")}};
        // Change is measured against the cash share and not the whole bill: 10000 - 6800 = 3200.
        // Against the total of 11800 the same 10000 would count as short.
        const ReceiptDoc doc = buildReceipt(saved, {}, seller(std::nullopt), {.cashTenderedMinor = 10000});
        QCOMPARE(doc.cashMinor(), 6800);
        QCOMPARE(doc.changeMinor(), 3200);
        const QDateTime later = kBillTime.addDays(2);
        const ReceiptDoc again = doc.reprint(later);
        QCOMPARE(again.reprintedAt, later);
        QCOMPARE(again.cashTenderedMinor, std::nullopt);
        QCOMPARE(again.changeMinor(), std::nullopt);
        // Comparing whole documents means that any other compared field altered by reprint() fails
        // the test, without listing the fields here.
        ReceiptDoc expected = doc;
        expected.reprintedAt = later;
        expected.cashTenderedMinor.reset();
        QCOMPARE(again, expected); // every other figure kept
    }

    void sellerFromTerminal()
    {
        QCOMPARE(ReceiptSeller::fromTerminal(std::nullopt), ReceiptSeller{});

        TerminalConfig t;
        t.tenantName = QStringLiteral("Anand");
        t.legalName = QString();
        t.branchName = QStringLiteral("  ");
        // Texts are trimmed, and null, empty or blank ones count as absent, so the second address
        // line and the pincode leave no gap in the address. The state is used twice, as an address
        // line and as stateName, and the GSTIN is also put in upper case.
        t.branchJson = QStringLiteral(R"({"address_line":" 12 MG Road ","address_line2":"","city":"Kochi","pincode":null,)"
                                      R"("state":" Kerala","phone":"0484 222","email":"  ","gstin":" 32aabca1234f1z5",)"
                                      R"("receipt_header":null,"receipt_footer":"Thank you"})");
        t.logoPath = QStringLiteral("/cache/logo.png");
        ReceiptSeller s = ReceiptSeller::fromTerminal(t);
        QCOMPARE(s.name, QStringLiteral("Anand")); // empty legal name: the trading name
        QCOMPARE(s.branchName, std::nullopt);
        QCOMPARE(s.addressLines, (QStringList{QStringLiteral("12 MG Road"), QStringLiteral("Kochi"), QStringLiteral("Kerala")}));
        QCOMPARE(s.phone, QStringLiteral("0484 222"));
        QCOMPARE(s.email, std::nullopt);
        QCOMPARE(s.gstin, QStringLiteral("32AABCA1234F1Z5"));
        QCOMPARE(s.stateName, QStringLiteral("Kerala"));
        QCOMPARE(s.receiptFooter, QStringLiteral("Thank you"));
        QCOMPARE(s.logoPath, QStringLiteral("/cache/logo.png"));

        t.legalName = QStringLiteral("Anand Stores Pvt Ltd");
        // Keys may be missing altogether. City and pincode share one address line, joined by a
        // dash when both are present.
        t.branchJson = QStringLiteral(R"({"city":"Kochi","pincode":"682001"})");
        s = ReceiptSeller::fromTerminal(t);
        QCOMPARE(s.name, QStringLiteral("Anand Stores Pvt Ltd"));
        QCOMPARE(s.addressLines, QStringList{QStringLiteral("Kochi - 682001")});

        // This is valid JSON but an array, not an object. It must be reported as a format error
        // and not give a seller with empty fields.
        t.branchJson = QStringLiteral("[1]");
        QVERIFY_THROWS_EXCEPTION(RecordFormatException, ReceiptSeller::fromTerminal(t));
    }
};

POS_TEST_GUILESS_MAIN(ReceiptDocTest)
#include "receipt_doc_test.moc"
