/*
 * Pins the rules behind the billing dialogs by calling plain functions and comparing the returned
 * text or struct exactly, with no page or dialog created. The builders fill a cart line, an
 * account and a printer setup with fixed filler, so a test names just the values its rule depends
 * on. Where a slot has a partner ending in _data, Qt Test runs the partner first to fill a table,
 * then runs the slot once per row. Amounts are integers in minor units, 100 to the rupee.
 */
#include "pages/billing/account_terms.h"
#include "pages/billing/business_picker_text.h"
#include "pages/billing/discount_entry.h"
#include "pages/billing/receipt_dialog_rules.h"

#include <QTest>

#include "support/test_main.h"

using namespace pos;

namespace {

// Unit and base price are set alike, so the line carries no price change. The line's worth is
// quantity times unit price: lineOf(2, 15000) stands for 2 x ₹150.00 = ₹300.00.
CartItem lineOf(int qty, qint64 unitMinor, qint64 discountMinor = 0)
{
    CartItem line;
    line.variantId = QStringLiteral("v1");
    line.name = QStringLiteral("Basmati rice 5 kg");
    line.qty = qty;
    line.unitPriceMinor = unitMinor;
    line.basePriceMinor = unitMinor;
    line.discountMinor = discountMinor;
    return line;
}

// Reason and limit are optional because an absent value and a zero or empty one lead to different
// terms. The gstin is not filled in here; a test that needs one sets it on the returned row.
BusinessAccountRow account(QString status, std::optional<QString> reason, std::optional<qint64> limit, qint64 days)
{
    BusinessAccountRow row;
    row.id = QStringLiteral("a1");
    row.accountCode = QStringLiteral("KT-001");
    row.legalName = QStringLiteral("Kaveri Traders");
    row.status = std::move(status);
    row.holdReason = std::move(reason);
    row.creditLimitMinor = limit;
    row.creditDays = days;
    return row;
}

// Three flags of the same type follow each other, so a swapped argument still compiles: the order
// is saved, automatic print, drawer. Paper and characters per line keep their defaults.
ReceiptPrinterSetup setup(bool saved, bool autoPrint, bool drawer)
{
    ReceiptPrinterSetup s;
    s.saved = saved;
    s.autoPrint = autoPrint;
    s.openDrawer = drawer;
    return s;
}

} // namespace

class BillingDialogRulesTest : public QObject {
    Q_OBJECT

private slots:
    void accountTermsReadTheFirstRuleThatApplies_data()
    {
        QTest::addColumn<BusinessAccountRow>("row");
        QTest::addColumn<QString>("terms");
        // A hold outranks credit: this row has a limit and 30 days as well, and neither reaches
        // the text.
        QTest::newRow("on hold with reason") << account("on_hold", QStringLiteral("overdue"), 5000000, 30)
                                             << "On hold: overdue (pays now)";
        QTest::newRow("on hold without reason") << account("on_hold", std::nullopt, std::nullopt, 0) << "On hold (pays now)";
        // Credit days count for nothing without a limit, so the 15 days are left out.
        QTest::newRow("no credit limit") << account("active", std::nullopt, std::nullopt, 15) << "Pays at billing";
        QTest::newRow("credit") << account("active", std::nullopt, 5000000, 30) << "Credit ₹50,000.00, 30 days";
        // Zero and no limit must stay apart. Testing the amount instead of the optional would turn
        // this row into "Pays at billing".
        QTest::newRow("zero limit is still a limit") << account("active", std::nullopt, 0, 7) << "Credit ₹0.00, 7 days";
    }
    void accountTermsReadTheFirstRuleThatApplies()
    {
        QFETCH(BusinessAccountRow, row);
        QFETCH(QString, terms);
        QCOMPARE(accountTerms(row), terms);
    }

    void pickerTexts()
    {
        QCOMPARE(businessPickerEmptyText(QString()),
            QStringLiteral("No business customers yet. They are added in the portal (Wholesale)."));
        // A search of spaces counts as no search, so the text speaks of having no customers yet,
        // not of a failed match.
        QCOMPARE(businessPickerEmptyText(QStringLiteral("   ")), businessPickerEmptyText(QString()));
        QCOMPARE(businessPickerEmptyText(QStringLiteral("zz")), QStringLiteral("No business customer matches."));

        // No gstin reads as Unregistered, and no limit gives the same closing words as
        // accountTerms.
        BusinessAccountRow row = account("active", std::nullopt, std::nullopt, 0);
        QCOMPARE(businessPickerSubtitle(row), QStringLiteral("KT-001 · Unregistered · Pays at billing"));
        row.gstin = QStringLiteral("29ABCDE1234F1Z5");
        QCOMPARE(businessPickerSubtitle(row), QStringLiteral("KT-001 · 29ABCDE1234F1Z5 · Pays at billing"));
    }

    // A line of 2 x 150.00.
    void discountEntrySentences_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<qint64>>("amount");
        QTest::addColumn<QString>("error");
        const QString notAmount = QStringLiteral("Enter an amount like 50 or 49.50.");
        const QString tooMuch = QStringLiteral("The discount cannot be more than the line (₹300.00).");
        const std::optional<qint64> none;
        // The line's full worth is still allowed: "300" is 30000, equal to 2 x 15000. The next row
        // is 30001, one above, and is refused.
        QTest::newRow("whole line") << "300" << std::optional<qint64>(30000) << "";
        QTest::newRow("a paisa over") << "300.01" << none << tooMuch;
        // A single decimal digit means tenths of a rupee, so 49.5 becomes 4950 and not 4905.
        QTest::newRow("one decimal") << "49.5" << std::optional<qint64>(4950) << "";
        // The comma is accepted as grouping. The entry reads as 100000 and fails for its size,
        // which is why the error differs from the malformed rows below.
        QTest::newRow("comma, over the line") << "1,000" << none << tooMuch;
        QTest::newRow("no leading digit") << ".5" << none << notAmount;
        QTest::newRow("trailing point") << "50." << none << notAmount;
        QTest::newRow("negative") << "-5" << none << notAmount;
        QTest::newRow("letters") << "fifty" << none << notAmount;
        // Nothing typed is a valid zero, with an amount and no error. An absent amount goes
        // together with an error sentence.
        QTest::newRow("empty is zero") << "" << std::optional<qint64>(0) << "";
        QTest::newRow("blank is zero") << "   " << std::optional<qint64>(0) << "";
        QTest::newRow("spaces around") << " 25.00 " << std::optional<qint64>(2500) << "";
    }
    void discountEntrySentences()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<qint64>, amount);
        QFETCH(QString, error);
        const DiscountEntry entry = discountEntry(text, lineOf(2, 15000));
        QCOMPARE(entry.amountMinor, amount);
        QCOMPARE(entry.error, error);
    }

    void discountFieldStartsFromTheCurrentDiscount()
    {
        QCOMPARE(discountFieldText(2500), QStringLiteral("25.00"));
        // Paise are padded to two digits: 4905 has to read 49.05, since 49.5 would be taken back
        // as 4950.
        QCOMPARE(discountFieldText(4905), QStringLiteral("49.05"));
        // No discount leaves the field empty rather than "0.00", and discountEntry reads an empty
        // field as zero again.
        QCOMPARE(discountFieldText(0), QString());
        QCOMPARE(discountLineSummary(lineOf(2, 15000)), QStringLiteral("Basmati rice 5 kg\n2 x ₹150.00 = ₹300.00"));
    }

    void receiptStartPlan_data()
    {
        QTest::addColumn<ReceiptPrinterSetup>("setup");
        QTest::addColumn<qint64>("cash");
        QTest::addColumn<bool>("reprint");
        QTest::addColumn<bool>("print");
        QTest::addColumn<bool>("drawer");
        // The drawer needs cash in the sale. With 0 it stays shut although the setup asks for it,
        // while the automatic print still goes ahead.
        QTest::newRow("auto, drawer, card only") << setup(true, true, true) << qint64(0) << false << true << false;
        QTest::newRow("auto, drawer, some cash") << setup(true, true, true) << qint64(100) << false << true << true;
        QTest::newRow("drawer alone on cash") << setup(true, false, true) << qint64(100) << false << false << true;
        QTest::newRow("neither") << setup(true, false, false) << qint64(100) << false << false << false;
        QTest::newRow("auto without drawer") << setup(true, true, false) << qint64(100) << false << true << false;
        // Both flags are on but the setup was never saved, and that alone stops printing and
        // drawer.
        QTest::newRow("defaults never act") << setup(false, true, true) << qint64(100) << false << false << false;
        QTest::newRow("reprint never acts") << setup(true, true, true) << qint64(100) << true << false << false;
    }
    void receiptStartPlan()
    {
        QFETCH(ReceiptPrinterSetup, setup);
        QFETCH(qint64, cash);
        QFETCH(bool, reprint);
        QFETCH(bool, print);
        QFETCH(bool, drawer);
        // The pos:: prefix is needed because the bare name would find this test slot first. The
        // parentheses round the braces keep the macro from splitting its arguments at the comma.
        QCOMPARE(pos::receiptStartPlan(setup, cash, reprint), (ReceiptStartPlan{.print = print, .openDrawer = drawer}));
    }

    void aCopyIsOneReprint()
    {
        QCOMPARE(receiptPrintJob(false, false), (ReceiptPrintJob{false, "print", std::nullopt}));
        // Either flag alone turns the job into a reprint with 1 in its last field. The button's
        // words follow the same rule, so text and job agree.
        QCOMPARE(receiptPrintJob(false, true), (ReceiptPrintJob{true, "reprint", 1}));
        QCOMPARE(receiptPrintJob(true, false), (ReceiptPrintJob{true, "reprint", 1}));
        QCOMPARE(receiptPrintButtonText(false, false), QStringLiteral("Print"));
        QCOMPARE(receiptPrintButtonText(false, true), QStringLiteral("Print a copy"));
        QCOMPARE(receiptPrintButtonText(true, false), QStringLiteral("Print a copy"));
    }

    void titleAndChange()
    {
        SavedSale sale;
        sale.invoiceNumber = QStringLiteral("BLR01-T2/00007");
        sale.sale.totalMinor = 64000;
        sale.sale.payments = {NewPayment{QStringLiteral("cash"), 64000, std::nullopt}};
        QCOMPARE(receiptDialogTitle(sale, false), QStringLiteral("Paid ₹640.00"));
        QCOMPARE(receiptDialogTitle(sale, true), QStringLiteral("Bill BLR01-T2/00007"));
        // The parts still add up to 64000, but 24000 of it goes on account, so the title says
        // Billed instead of Paid.
        sale.sale.payments = {NewPayment{QStringLiteral("cash"), 40000, std::nullopt},
            NewPayment{QStringLiteral("on_account"), 24000, std::nullopt}};
        QCOMPARE(receiptDialogTitle(sale, false), QStringLiteral("Billed ₹640.00"));

        ReceiptDoc doc;
        doc.payments = {ReceiptPayment{QStringLiteral("cash"), 64000, std::nullopt}};
        doc.cashTenderedMinor = 100000;
        // Change is the cash tendered less the cash payment: 100000 - 64000 = 36000. The same
        // document gives no line when the flag is true.
        QCOMPARE(receiptChangeLine(doc, false), std::optional<QString>("Change to give: ₹360.00"));
        QCOMPARE(receiptChangeLine(doc, true), std::nullopt);
        doc.cashTenderedMinor = 64000;
        // Exact cash gives no line at all, not a line of ₹0.00.
        QCOMPARE(receiptChangeLine(doc, false), std::nullopt);
    }

    void previewWidth()
    {
        ReceiptPrinterSetup a4;
        a4.paper = ReceiptPaper::a4;
        // The 32 set here must not matter: A4 previews at 48 characters whatever the setup holds.
        a4.chars = 32;
        QCOMPARE(receiptPreviewWidth(a4), 48);
        ReceiptPrinterSetup roll;
        roll.paper = ReceiptPaper::mm58;
        // No character count was set, so the 58 mm paper decides; a count set on a roll, as with
        // 42 below, takes its place.
        QCOMPARE(receiptPreviewWidth(roll), 32);
        roll.chars = 42;
        QCOMPARE(receiptPreviewWidth(roll), 42);
    }
};

// The .moc file included after this holds the meta-object code of a Q_OBJECT class declared in a
// .cpp file; without it the test would not link.
POS_TEST_GUILESS_MAIN(BillingDialogRulesTest)
#include "billing_dialog_rules_test.moc"
