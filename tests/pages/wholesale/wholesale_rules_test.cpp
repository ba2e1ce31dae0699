/*
 * Checks the functions that turn the server's wholesale answers into rows and detail lines, and
 * typed forms into problems, notes and request bodies. They take values and return values, so no
 * page, database or backend is needed, and each case can pin the exact text. Amounts travel as
 * whole paise and are shown as rupees, while forms hold text as it was typed. For a form the
 * problem is asked first, and the body is meant for input that has none.
 */
#include "pages/wholesale/wholesale_rules.h"

#include "widgets/list/pane_view.h"

#include <QtTest>

#include "support/test_main.h"

using namespace pos;
using namespace pos::wholesale;
using Kind = DetailLine::Kind;

namespace {

// Entry i has an amount of 100 * i and a balance of 1000 * i, so the first reads ₹1.00 and ₹10.00.
// The entries share one time, so their place in the array, oldest first, is all that tells their
// order.
Json statementOf(int count)
{
    Json entries = Json::array();
    for (int i = 1; i <= count; ++i) {
        entries.push_back({{"at", "2026-12-01T10:00:00Z"}, {"kind", "invoice"}, {"number", "INV-" + std::to_string(i)},
            {"amount_minor", 100 * i}, {"balance_minor", 1000 * i}});
    }
    return entries;
}

// A form for a new customer with the other fields left at their defaults, so a test sets just what
// it is about.
AccountForm adding(const QString& name, const QString& phone = {})
{
    AccountForm f;
    f.customerName = name;
    f.phone = phone;
    return f;
}

} // namespace

class WholesaleRulesTest : public QObject {
    Q_OBJECT

private slots:
    void accountRows()
    {
        const Json noLimit = {{"id", "a1"}, {"legal_name", "Bharat Stores"}, {"account_code", "BA-2"}, {"gstin", nullptr},
            {"price_list_name", nullptr}, {"credit_limit_minor", nullptr}, {"credit_days", 0}, {"status", "active"}};
        // A null limit means the customer has no credit, so neither an amount nor a note on days
        // appears, whatever the days say.
        BackOfficeRow row = accountRow(noLimit);
        QCOMPARE(row.title, QStringLiteral("Bharat Stores"));
        QCOMPARE(row.subtitle, QStringLiteral("BA-2 · Unregistered"));
        QVERIFY(!row.amount && !row.amountNote);
        QCOMPARE(row.status, QStringLiteral("Active"));
        // QColor ignores the alpha byte of such a number, so the comparison is on red, green and
        // blue.
        QCOMPARE(row.statusColor, QColor(0xFF10B981u));

        Json zero = noLimit;
        // Zero is a limit and null is none: this row shows ₹0.00 and its days, where the one above
        // shows nothing.
        zero["credit_limit_minor"] = 0;
        zero["credit_days"] = 30;
        zero["gstin"] = "29ABCDE1234F1Z5";
        zero["price_list_name"] = "Retailers";
        zero["status"] = "on_hold";
        row = accountRow(zero);
        QCOMPARE(row.subtitle, QStringLiteral("BA-2 · 29ABCDE1234F1Z5 · Retailers"));
        QCOMPARE(row.amount, QStringLiteral("₹0.00"));
        QCOMPARE(row.amountNote, QStringLiteral("30 days"));
        QCOMPARE(row.status, QStringLiteral("On hold"));
        QCOMPARE(row.statusColor, QColor(0xFFF97316u));

        // A status the till does not know keeps the label Active but takes grey instead of green.
        zero["status"] = "frozen";
        QCOMPARE(accountRow(zero).status, QStringLiteral("Active"));
        QCOMPARE(accountRow(zero).statusColor, QColor(0xFF64748Bu));
    }

    void accountDetailLines()
    {
        // The null fields are there to be left out: no phone after the contact's name, no state
        // line and no credit left. The overdue amount of zero leaves no line either. A missing
        // price list and a missing limit do get words of their own.
        const Json account = {{"id", "a1"}, {"legal_name", "Bharat Stores"}, {"account_code", "BA-2"}, {"gstin", nullptr},
            {"customer_name", "Ravi"}, {"phone", nullptr}, {"billing_state", nullptr}, {"price_list_name", nullptr},
            {"credit_limit_minor", nullptr}, {"credit_days", 0}, {"status", "on_hold"}, {"hold_reason", "Cheque bounced"},
            {"credit",
                {{"outstanding_minor", 125000}, {"overdue_minor", 0}, {"available_minor", nullptr},
                    {"blocked_reason", "On hold."}}}};
        const QList<DetailLine> lines = accountLines(account);
        // The whole list is compared, so the order and the dividers count as much as the words.
        // The account has no statement key, which reads the same as a statement without entries.
        const QList<DetailLine> expected{{Kind::keyValue, "Code", "BA-2"}, {Kind::keyValue, "Contact", "Ravi"},
            {Kind::keyValue, "GSTIN", "Unregistered"}, {Kind::keyValue, "Price list", "Normal prices"},
            {Kind::keyValue, "Credit", "Pays at billing"}, {Kind::keyValue, "On hold", "Cheque bounced"}, {Kind::divider},
            {Kind::strong, "They owe", "₹1,250.00"}, {Kind::alert, {}, "On hold."}, {Kind::divider}, {Kind::heading, "Statement"},
            {Kind::note, {}, "Nothing yet."}};
        QCOMPARE(lines, expected);

        // A copy with the gaps filled in. The hold reason stays in it, so the check at the end
        // shows that the hold line depends on the status and not on a reason being present.
        Json full = account;
        full["phone"] = "+919876543210";
        full["billing_state"] = "Karnataka";
        full["credit_limit_minor"] = 5000000;
        full["credit_days"] = 15;
        full["status"] = "active";
        // The credit part is replaced as a whole, which also clears the blocked reason and with it
        // the alert.
        full["credit"]
            = {{"outstanding_minor", 100}, {"overdue_minor", 50}, {"available_minor", 4999900}, {"blocked_reason", nullptr}};
        full["statement"] = {{"entries", statementOf(1)}};
        const QList<DetailLine> more = accountLines(full);
        QVERIFY(more.contains(DetailLine{Kind::keyValue, "Contact", "Ravi · +919876543210"}));
        QVERIFY(more.contains(DetailLine{Kind::keyValue, "State", "Karnataka"}));
        QVERIFY(more.contains(DetailLine{Kind::keyValue, "Credit", "₹50,000.00 · 15 days"}));
        QVERIFY(more.contains(DetailLine{Kind::keyValue, "Overdue", "₹0.50"}));
        // The server's own figure is shown: 4999900 paise is the limit of 5000000 less the 100
        // outstanding.
        QVERIFY(more.contains(DetailLine{Kind::keyValue, "Credit left", "₹49,999.00"}));
        // Both amounts of an entry share one value, the amount first and the balance after the
        // arrow. The statement closes the card, so its single entry is the last line.
        QCOMPARE(more.last(), (DetailLine{Kind::keyValue, "2026-12-01 · Invoice INV-1", "₹1.00  →  ₹10.00"}));
        for (const DetailLine& l : more) {
            QVERIFY(l.label != QLatin1String("On hold") && l.kind != Kind::alert);
        }
    }

    void statementShowsTheLastThirtyNewestFirst()
    {
        QList<Json> entries;
        // The function takes a list of entries rather than a Json array, so the array is unpacked
        // first.
        for (const Json& e : statementOf(45)) {
            entries.append(e);
        }
        const QList<DetailLine> lines = statementLines(entries);
        QCOMPARE(lines.size(), 30);
        // The last 30 of 45 are kept and turned round: INV-45 comes first and INV-16 last.
        QVERIFY(lines.first().label.endsWith(QLatin1String("INV-45")));
        QVERIFY(lines.last().label.endsWith(QLatin1String("INV-16")));

        Json odd = {{"at", "2026-12-02T08:00:00Z"}, {"kind", "credit_added"}, {"number", nullptr}, {"amount_minor", -500},
            {"balance_minor", 0}};
        // A null number leaves nothing after the kind, so the label ends in the space that would
        // have come before it. The minus sign stands before the currency sign.
        QCOMPARE(statementLines({odd}).first(), (DetailLine{Kind::keyValue, "2026-12-02 · Credit kept ", "-₹5.00  →  ₹0.00"}));
    }

    void entryKinds_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("label");
        QTest::newRow("invoice") << "invoice"
                                 << "Invoice";
        QTest::newRow("credit note") << "credit_note"
                                     << "Credit note";
        QTest::newRow("refund") << "refund"
                                << "Refund";
        // Two codes share one label; both mean that credit was used.
        QTest::newRow("spent") << "credit_spent"
                               << "Credit used";
        QTest::newRow("used") << "credit_used"
                              << "Credit used";
        // A kind without a label of its own is shown as it came, so an entry is not left without a
        // name.
        QTest::newRow("other") << "write_off"
                               << "write_off";
    }
    void entryKinds()
    {
        QFETCH(QString, kind);
        QFETCH(QString, label);
        QCOMPARE(entryKindLabel(kind), label);
    }

    void limitKeepsItsPaise_data()
    {
        // The limit is given as Json text, so that null can be a case beside the numbers.
        QTest::addColumn<QString>("limit");
        QTest::addColumn<QString>("text");
        // No limit gives an empty box and zero gives "0". The two must not be mixed up, because an
        // empty box is saved as no limit.
        QTest::newRow("none") << "null"
                              << "";
        QTest::newRow("whole rupees") << "5000000"
                                      << "50000";
        // The paise show when there are some and are dropped when there are none, so 5000050
        // becomes 50000.50 and 5000000 becomes 50000. Losing them would change the limit on the
        // next save.
        QTest::newRow("with paise") << "5000050"
                                    << "50000.50";
        QTest::newRow("a paisa") << "5"
                                 << "0.05";
        QTest::newRow("zero") << "0"
                              << "0";
    }
    void limitKeepsItsPaise()
    {
        QFETCH(QString, limit);
        QFETCH(QString, text);
        QCOMPARE(limitText(Json::parse(limit.toStdString())), text);
    }

    void accountFormChecks_data()
    {
        QTest::addColumn<bool>("editing");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("limit");
        QTest::addColumn<QString>("days");
        // An empty problem means that the form is accepted. A question mark means that some
        // problem must be found, other than the one about the name, without pinning its words.
        QTest::addColumn<QString>("problem");
        const QString name = QStringLiteral("Enter the customer's name.");
        const QString limit = QStringLiteral("Credit limit: enter an amount, or leave it empty (pays at billing).");
        const QString days = QStringLiteral("Credit days: 0 to 365.");
        // Both the name and the phone are wrong here, and the name is reported. A name of spaces
        // counts as none.
        QTest::newRow("name first, even with a bad phone") << false << "  "
                                                           << "12"
                                                           << ""
                                                           << "0" << name;
        QTest::newRow("bad phone") << false << "Ravi"
                                   << "12"
                                   << ""
                                   << "0"
                                   << "?";
        // Commas between the digits are accepted, including the Indian grouping.
        QTest::newRow("grouped limit") << false << "Ravi"
                                       << ""
                                       << "1,00,000"
                                       << "0"
                                       << "";
        // Amounts are whole paise, so a third decimal has nowhere to go and is refused rather than
        // rounded.
        QTest::newRow("three decimals") << false << "Ravi"
                                        << ""
                                        << "12.345"
                                        << "0" << limit;
        QTest::newRow("minus") << false << "Ravi"
                               << ""
                               << "-5"
                               << "0" << limit;
        // The limit may be left empty, the days may not: a blank is a problem, and no credit days
        // has to be typed as 0.
        QTest::newRow("days empty") << false << "Ravi"
                                    << ""
                                    << ""
                                    << " " << days;
        // One past the upper bound; 365 itself is accepted in the next case.
        QTest::newRow("days 366") << false << "Ravi"
                                  << ""
                                  << ""
                                  << "366" << days;
        QTest::newRow("days 365") << false << "Ravi"
                                  << ""
                                  << ""
                                  << "365"
                                  << "";
        // A plain number parser would take the sign and read 5, so this case holds the field to
        // digits.
        QTest::newRow("days signed") << false << "Ravi"
                                     << ""
                                     << ""
                                     << "+5" << days;
        // The name and phone are not checked when changing an account, since the body for a change
        // carries no customer.
        QTest::newRow("changing needs no name") << true << ""
                                                << "12"
                                                << ""
                                                << "0"
                                                << "";
    }
    void accountFormChecks()
    {
        QFETCH(bool, editing);
        QFETCH(QString, name);
        QFETCH(QString, phone);
        QFETCH(QString, limit);
        QFETCH(QString, days);
        QFETCH(QString, problem);
        AccountForm f = adding(name, phone);
        f.editing = editing;
        f.limit = limit;
        f.days = days;
        const std::optional<QString> found = accountFormProblem(f);
        // The question mark has to be told apart before the last branch, which would compare it as
        // a message.
        if (problem.isEmpty()) {
            QCOMPARE(found, std::nullopt);
        } else if (problem == QLatin1String("?")) {
            QVERIFY(found && *found != QLatin1String("Enter the customer's name."));
        } else {
            QCOMPARE(found, problem);
        }
    }

    void addBody()
    {
        AccountForm f = adding(QStringLiteral(" Ravi "), QStringLiteral("98765 43210"));
        // Spaces alone count as empty, so the legal name goes out as null.
        f.legalName = QStringLiteral("  ");
        f.gstin = QStringLiteral(" 29abcde1234f1z5 ");
        // Beside this GSTIN the state goes out as null, whereas the change test below, with
        // NOTAGSTIN, sends its state along.
        f.billingState = QStringLiteral("Kerala");
        // One lakh rupees is 100000 * 100 = 10000000 paise in the body.
        f.limit = QStringLiteral("1,00,000");
        f.days = QStringLiteral(" 30 ");
        const Json body = accountBody(f);
        // The body is compared as text, so the order of the keys counts too. The phone loses its
        // space and gains +91, and the GSTIN is trimmed and put in capitals.
        QCOMPARE(QString::fromStdString(body.dump()),
            QStringLiteral(
                R"({"legal_name":null,"gstin":"29ABCDE1234F1Z5","billing_state":null,"price_list_id":null,)"
                R"("credit_limit_minor":10000000,"credit_days":30,"customer":{"name":"Ravi","phone":"+919876543210"}})"));
        // A new account is sent without a status; the body for a change does carry one.
        QVERIFY(!body.contains("status"));
    }

    void changeBody()
    {
        // The account holds values that a form might be tempted to drop, such as a price list that
        // is gone and a GSTIN of the wrong shape. Saving must send them back unchanged.
        const Json account = {{"id", "a1"}, {"legal_name", "Bharat Stores"}, {"gstin", "NOTAGSTIN"}, {"billing_state", "Goa"},
            {"price_list_id", "pl_gone"}, {"credit_limit_minor", 5000050}, {"credit_days", 15}, {"status", "on_hold"}};
        AccountForm f = accountFormOf(account);
        QVERIFY(f.editing);
        // The limit goes from paise to text and back: 5000050 is shown as 50000.50 and is sent as
        // 5000050 again.
        QCOMPARE(f.limit, QStringLiteral("50000.50"));
        QCOMPARE(f.days, QStringLiteral("15"));
        // Typed in small letters, it goes out in capitals, equal to what the account already had.
        f.gstin = QStringLiteral("notagstin");
        const Json body = accountBody(f);
        QCOMPARE(QString::fromStdString(body.dump()),
            QStringLiteral(R"({"legal_name":"Bharat Stores","gstin":"NOTAGSTIN","billing_state":"Goa","price_list_id":"pl_gone",)"
                           R"("credit_limit_minor":5000050,"credit_days":15,"status":"on_hold"})"));

        // An account with nothing but an id still gives a usable form, with zero days and an
        // active status. Its empty limit is sent as null and not as zero.
        const AccountForm bare = accountFormOf(Json{{"id", "a2"}});
        QCOMPARE(bare.days, QStringLiteral("0"));
        QCOMPARE(bare.status, QStringLiteral("active"));
        QCOMPARE(accountBody(bare)["credit_limit_minor"], Json());
        QCOMPARE(accountFormTitle(account), QStringLiteral("Change Bharat Stores"));
        // No account means that one is being added.
        QCOMPARE(accountFormTitle(std::nullopt), QStringLiteral("Add business customer"));
    }

    void payments_data()
    {
        // The amount is the typed text and not a number, since reading it is part of what is
        // tested. The body column is left empty where a problem is expected.
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("reference");
        QTest::addColumn<QString>("problem");
        QTest::addColumn<QString>("body");
        const QString ref = QStringLiteral("Enter the reference (UTR, cheque number, approval code).");
        // Cash needs no reference, and a blank one is left out of the body instead of being sent
        // empty or as null.
        QTest::newRow("cash without reference") << "500"
                                                << "cash"
                                                << " "
                                                << ""
                                                << R"({"amount_minor":50000,"method":"cash"})";
        // The comma is dropped and one decimal counts as tens of paise: 1,250.5 is 125050. The
        // reference is trimmed.
        QTest::newRow("upi with reference") << "1,250.5"
                                            << "upi"
                                            << " UTR1 "
                                            << ""
                                            << R"({"amount_minor":125050,"method":"upi","reference":"UTR1"})";
        // Zero gets the same answer as text that is not an amount, so the next case expects the
        // same words.
        QTest::newRow("zero") << "0"
                              << "cash"
                              << ""
                              << "Enter the amount."
                              << "";
        QTest::newRow("not an amount") << "abc"
                                       << "cash"
                                       << ""
                                       << "Enter the amount."
                                       << "";
        QTest::newRow("upi without reference") << "10"
                                               << "upi"
                                               << "" << ref << "";
        // A reference of spaces counts as missing.
        QTest::newRow("card") << "10"
                              << "card"
                              << " " << ref << "";
        QTest::newRow("bank transfer") << "10"
                                       << "bank_transfer"
                                       << "" << ref << "";
        QTest::newRow("cheque") << "10"
                                << "cheque"
                                << "" << ref << "";
    }
    void payments()
    {
        QFETCH(QString, amount);
        QFETCH(QString, method);
        QFETCH(QString, reference);
        QFETCH(QString, problem);
        QFETCH(QString, body);
        // No problem is turned into an empty string so that it can be compared with the column.
        QCOMPARE(paymentProblem(amount, method, reference).value_or(QString()), problem);
        // A body is built for accepted input alone, in the order in which a form would use the two
        // functions.
        if (problem.isEmpty()) {
            QCOMPARE(QString::fromStdString(paymentBody(amount, method, reference).dump()), body);
        }
    }

    void paymentWords()
    {
        // The amount is offered to be paid, so when nothing is owed, or the balance is below zero,
        // the text is empty.
        QCOMPARE(owedText(0), QString());
        QCOMPARE(owedText(-500), QString());
        // Shown without the currency sign or grouping, since it is a starting value for an amount
        // box.
        QCOMPARE(owedText(125005), QStringLiteral("1250.05"));
        QCOMPARE(owedOf(Json{{"credit", {{"outstanding_minor", 1250}}}}), 1250);
        // An account without credit figures counts as owing nothing.
        QCOMPARE(owedOf(Json{{"id", "x"}}), 0);
        // 150 rupees is 15000 paise against 10000 owed, so 5000 paise, ₹50.00, is over.
        QCOMPARE(paymentNote(QStringLiteral("150"), 10000), QStringLiteral("₹50.00 more than they owe is kept as their credit."));
        // With nothing owed the whole payment is over.
        QCOMPARE(paymentNote(QStringLiteral("50"), 0), QStringLiteral("₹50.00 more than they owe is kept as their credit."));
        QCOMPARE(paymentNote(QStringLiteral("50"), 10000), QStringLiteral("It pays their oldest invoices first."));
        QCOMPARE(paymentNote(QStringLiteral("500"), -100), QStringLiteral("It pays their oldest invoices first."));
        QCOMPARE(recordLabel(QStringLiteral("1,000")), QStringLiteral("Record ₹1,000.00"));
        // Text that is not an amount reads as zero here. The label still has something to show
        // while the amount is being typed, and paymentProblem() is what refuses it.
        QCOMPARE(recordLabel(QStringLiteral("x")), QStringLiteral("Record ₹0.00"));
        // The label says the same as the check on payments: for cash the reference may be left
        // out.
        QCOMPARE(referenceLabel(QStringLiteral("cash")), QStringLiteral("Reference (optional)"));
        QCOMPARE(referenceLabel(QStringLiteral("upi")), QStringLiteral("Reference"));
        QCOMPARE(receiptMessage(Json{{"receipt_number", "RCP-0007"}}), QStringLiteral("Receipt RCP-0007 recorded."));
    }

    void invoices()
    {
        // Nothing is owed, and there is no invoice number, sales order or customer order number,
        // so the fallbacks and the lines left out are seen together.
        const Json paidUp = {{"id", "i1"}, {"invoice_number", nullptr}, {"order_number", "ORD-9"}, {"legal_name", "Bharat"},
            {"account_code", "BA-2"}, {"gstin", nullptr}, {"so_number", nullptr}, {"customer_po_ref", nullptr},
            {"placed_at", "2026-12-01T09:00:00Z"}, {"due_date", "2026-12-31"}, {"total_minor", 10000}, {"credited_minor", 0},
            {"paid_minor", 10000}, {"balance_minor", 0}, {"payment_state", "written_off"}};
        const BackOfficeRow row = invoiceRow(paidUp);
        QCOMPARE(row.title, QStringLiteral("ORD-9 · Bharat"));
        QCOMPARE(row.subtitle, QStringLiteral("Counter bill · 2026-12-01"));
        // The row shows the invoice's total, not what is still owed.
        QCOMPARE(row.amount, QStringLiteral("₹100.00"));
        QVERIFY(!row.amountNote);
        // A payment state without a look of its own is shown as it came, in grey.
        QCOMPARE(row.status, QStringLiteral("written_off"));
        QCOMPARE(row.statusColor, QColor(0xFF64748Bu));
        const QList<DetailLine> lines = invoiceLines(paidUp);
        // The due date is left out of the row once nothing is owed, but the detail keeps it.
        QVERIFY(lines.contains(DetailLine{Kind::keyValue, "Due", "2026-12-31"}));
        QVERIFY(lines.contains(DetailLine{Kind::strong, "Owed", "₹0.00"}));
        QVERIFY(lines.contains(DetailLine{Kind::keyValue, "From", "Counter bill"}));
        QVERIFY(lines.contains(DetailLine{Kind::keyValue, "GSTIN", "Unregistered"}));
        // A credited amount of zero and a null customer order number leave no line, not even an
        // empty one.
        for (const DetailLine& l : lines) {
            QVERIFY(l.label != QLatin1String("Returned (credit notes)") && l.label != QLatin1String("Their PO"));
        }

        // The fields are printed as given and not worked out from each other, so changing the
        // balance here does not need a matching paid amount.
        Json owing = paidUp;
        owing["invoice_number"] = "WINV-1";
        owing["so_number"] = "SO-3";
        owing["balance_minor"] = 4000;
        owing["credited_minor"] = 1000;
        owing["customer_po_ref"] = "PO-77";
        owing["payment_state"] = "overdue";
        const BackOfficeRow due = invoiceRow(owing);
        QCOMPARE(due.title, QStringLiteral("WINV-1 · Bharat"));
        // Something is owed now, so the row gains the due date here and the amount owed in its
        // note.
        QCOMPARE(due.subtitle, QStringLiteral("SO-3 · 2026-12-01 · due 2026-12-31"));
        QCOMPARE(due.amountNote, QStringLiteral("owes ₹40.00"));
        QCOMPARE(due.status, QStringLiteral("Overdue"));
        QCOMPARE(due.statusColor, QColor(0xFFEF4444u));
        QVERIFY(invoiceLines(owing).contains(DetailLine{Kind::keyValue, "Returned (credit notes)", "₹10.00"}));
        QVERIFY(invoiceLines(owing).contains(DetailLine{Kind::keyValue, "Their PO", "PO-77"}));
        QCOMPARE(paymentStateLook(QStringLiteral("part_paid")).label, QStringLiteral("Part paid"));
        // Unpaid shares its grey with an unknown state, so there the label is what tells them
        // apart.
        QCOMPARE(paymentStateLook(QStringLiteral("unpaid")).color, QColor(0xFF64748Bu));
    }

    void receipts()
    {
        const Json plain = {{"id", "r1"}, {"receipt_number", "RCP-1"}, {"legal_name", "Bharat"}, {"account_code", "BA-2"},
            {"received_on", "2026-12-02"}, {"method", "bank_transfer"}, {"reference", nullptr}, {"amount_minor", 50000},
            {"advance_minor", 0}};
        const BackOfficeRow row = receiptRow(plain);
        QCOMPARE(row.subtitle, QStringLiteral("2026-12-02 · bank transfer"));
        // A receipt has no status, and without an advance it has no note.
        QVERIFY(!row.amountNote && !row.status);
        // The whole list is compared, which also shows that the null reference and the zero
        // advance leave no line.
        const QList<DetailLine> expected{{Kind::keyValue, "Customer", "Bharat (BA-2)"},
            {Kind::keyValue, "Received on", "2026-12-02"}, {Kind::keyValue, "How", "bank transfer"},
            {Kind::strong, "Amount", "₹500.00"}};
        QCOMPARE(receiptLines(plain), expected);

        Json advance = plain;
        advance["reference"] = "UTR9";
        advance["advance_minor"] = 2500;
        QCOMPARE(receiptRow(advance).subtitle, QStringLiteral("2026-12-02 · bank transfer · UTR9"));
        // The advance is the part of the payment beyond what was owed, 2500 paise here, and it is
        // shown on the row as well as in the detail.
        QCOMPARE(receiptRow(advance).amountNote, QStringLiteral("₹25.00 kept as credit"));
        QVERIFY(receiptLines(advance).contains(DetailLine{Kind::keyValue, "Kept as their credit", "₹25.00"}));
    }

    void priceBreaks()
    {
        // The third value is the quantity from which the price holds. From 1 it holds for any
        // quantity, and 0 is read the same way.
        QCOMPARE(breakText({QStringLiteral("pl"), QStringLiteral("v"), 1, 25500}), QStringLiteral("Any qty: ₹255.00"));
        QCOMPARE(breakText({QStringLiteral("pl"), QStringLiteral("v"), 0, 100}), QStringLiteral("Any qty: ₹1.00"));
        QCOMPARE(breakText({QStringLiteral("pl"), QStringLiteral("v"), 5, 24500}), QStringLiteral("5+: ₹245.00"));
        ListPrices prices;
        // Added with the larger quantity first, to show that the breaks are put in order of
        // quantity before they are joined.
        prices.append({QStringLiteral("pl"), QStringLiteral("v_known"), 10, 24500});
        prices.append({QStringLiteral("pl"), QStringLiteral("v_known"), 1, 25500});
        prices.append({QStringLiteral("pl"), QStringLiteral("v_gone"), 12, 14500});
        // Breaks of one variant share one line under its name. A variant missing from the names is
        // headed by its id, so its prices are still shown.
        const QList<DetailLine> expected{{Kind::heading, "Atta 5 kg"}, {Kind::note, {}, "Any qty: ₹255.00   ·   10+: ₹245.00"},
            {Kind::heading, "v_gone"}, {Kind::note, {}, "12+: ₹145.00"}};
        QCOMPARE(priceLines(prices, {{QStringLiteral("v_known"), QStringLiteral("Atta 5 kg")}}), expected);
        // A list without prices gets a note, so its card is not blank.
        QCOMPARE(priceLines({}, {}), (QList<DetailLine>{{Kind::note, {}, "No prices in this list."}}));
        // The flag says whether tax is already in the prices, and the row states it either way.
        QCOMPARE(
            priceListRow({QStringLiteral("pl"), QStringLiteral("Hotels"), true}).subtitle, QStringLiteral("Prices include GST"));
        QCOMPARE(
            priceListRow({QStringLiteral("pl"), QStringLiteral("Hotels"), false}).subtitle, QStringLiteral("GST added on top"));
    }

    // The rule behind the pages' detail cards: the chosen id wins while it is in the list, and
    // otherwise the first row is shown.
    void shownRowFollowsTheSelection()
    {
        const QList<Json> rows{Json{{"id", "a"}}, Json{{"id", "b"}}};
        QCOMPARE(shownRow(rows, std::nullopt), rows[0]);
        QCOMPARE(shownRow(rows, QStringLiteral("b")), rows[1]);
        // A chosen id that is not in the list does not leave the card empty. This is what a filter
        // that hides the chosen account leads to.
        QCOMPARE(shownRow(rows, QStringLiteral("gone")), rows[0]);
        // With no rows there is nothing to show, even when an id is chosen.
        QCOMPARE(shownRow({}, QStringLiteral("b")), std::nullopt);
    }
};

// Runs without a GUI application, which is enough because the colours compared here are plain
// values and no widget is created.
POS_TEST_GUILESS_MAIN(WholesaleRulesTest)
#include "wholesale_rules_test.moc"
