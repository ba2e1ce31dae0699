/*
 * Checks the checkout's decisions as plain functions, without a till or widgets: which payment
 * methods are offered, what the split balance and change lines say, when Pay is enabled, what Pay
 * sends, and which customer and connection sentences appear. Most tests are tables: a _data()
 * function fills the rows and its partner builds the inputs, calls the rule and compares. Amounts
 * are whole paisa, so 64000 is ₹640.00, while typed amounts stay text because reading them is part
 * of the rule. Enums travel through the tables as int and are cast back in the test.
 */
#include "pages/billing/checkout_rules.h"

#include <QtTest>

#include "support/std_metatypes.h"
#include "support/test_main.h"

using namespace pos;

// Lets split rows travel through a test data column. It has to stand at global scope, ahead of the
// first use of the type in a column or a QFETCH.
Q_DECLARE_METATYPE(QList<pos::CheckoutSplitRow>)

namespace {

// Builds a cart from a keyword read by its start and its end: "active zero-limit" gives an active
// account with a limit of 0, and "active no-limit" leaves the limit unset. "none" returns a cart
// without an account. Plain "on_hold" still gets the limit of 10000000 paisa (₹1,00,000), so the
// hold is the one reason left to refuse credit.
CartState cartWith(const QString& accountState)
{
    CartState cart;
    if (accountState == QLatin1String("none")) {
        return cart;
    }
    CartAccount account;
    account.row.id = QStringLiteral("acct-1");
    account.row.legalName = QStringLiteral("Kaveri Traders");
    account.row.status = accountState.startsWith(QLatin1String("on_hold")) ? QStringLiteral("on_hold") : QStringLiteral("active");
    if (!accountState.endsWith(QLatin1String("no-limit"))) {
        account.row.creditLimitMinor = accountState.endsWith(QLatin1String("zero-limit")) ? 0 : 10000000;
    }
    cart.account = account;
    return cart;
}

// Joins the labels into one string, so a single comparison covers which methods are offered and in
// what order, and a failure prints readably.
QString labels(const QList<CheckoutMethod>& methods)
{
    QStringList out;
    for (CheckoutMethod m : methods) {
        out << checkoutMethodLabel(m);
    }
    return out.join(QLatin1Char(','));
}

// A reference left out is nullopt, which is not equal to an empty string. The expected payments
// below depend on that difference.
NewPayment payment(const char* code, qint64 amount, std::optional<QString> reference = std::nullopt)
{
    return NewPayment{QString::fromLatin1(code), amount, std::move(reference)};
}

// Two rows with amounts as the cashier would type them. The first row's reference is always empty;
// a test can set just the second one's.
QList<CheckoutSplitRow> split(const QString& a, const QString& b, const QString& codeA = QStringLiteral("cash"),
    const QString& codeB = QStringLiteral("upi"), const QString& refB = {})
{
    return {CheckoutSplitRow{codeA, a, {}}, CheckoutSplitRow{codeB, b, refB}};
}

// The credit is in paisa. The name is read as UTF-8 and may be empty, which stands for a customer
// without a name.
CustomerMatch match(const char* name, qint64 orders, qint64 credit)
{
    CustomerMatch m;
    m.name = QString::fromUtf8(name);
    m.totalOrders = orders;
    m.storeCreditMinor = credit;
    return m;
}

} // namespace

class CheckoutRulesTest : public QObject {
    Q_OBJECT

private slots:
    // On account needs an account with a credit limit, in good standing, and
    // a cashier with the permission; any one missing hides the button.
    void methodsOffered_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("session");
        QTest::addColumn<QString>("methods");
        const QString without = QStringLiteral("Cash,Card,UPI,Split");
        const QString with = QStringLiteral("Cash,Card,UPI,On account,Split");
        QTest::newRow("retail bill") << "none" << "credit" << without;
        QTest::newRow("all three") << "active" << "credit" << with;
        // A limit of 0 differs from no limit: the button asks whether a limit is set, not how much
        // it allows.
        QTest::newRow("a zero limit is still a limit") << "active zero-limit" << "credit" << with;
        QTest::newRow("no credit limit") << "active no-limit" << "credit" << without;
        QTest::newRow("account on hold") << "on_hold" << "credit" << without;
        QTest::newRow("cashier without permission") << "active" << "bill-only" << without;
        QTest::newRow("nobody signed in") << "active" << "none" << without;
    }
    void methodsOffered()
    {
        QFETCH(QString, account);
        QFETCH(QString, session);
        QFETCH(QString, methods);
        Session s;
        // Every keyword except "credit" gets the billing permission, so "bill-only" shows that it
        // is not enough for putting a bill on account.
        s.permissions = {session == QLatin1String("credit") ? QStringLiteral("wholesale_till:credit")
                                                             : QStringLiteral("wholesale_till:bill")};
        // A null session means that nobody is signed in. The answer goes straight into
        // offeredMethods(), so a row tests both rules as a chain.
        const bool allowed = onAccountAllowed(cartWith(account), session == QLatin1String("none") ? nullptr : &s);
        QCOMPARE(labels(offeredMethods(allowed)), methods);
    }

    // A selected method can stop being offered, for instance when the account leaves the bill.
    // effectiveMethod() then gives cash, and it keeps a selection that is still in the list, as
    // split is here.
    void selectionFallsBackToCash()
    {
        const QList<CheckoutMethod> retail = offeredMethods(false);
        QCOMPARE(effectiveMethod(CheckoutMethod::account, retail), CheckoutMethod::cash);
        QCOMPARE(effectiveMethod(CheckoutMethod::split, retail), CheckoutMethod::split);
        QCOMPARE(effectiveMethod(CheckoutMethod::account, offeredMethods(true)), CheckoutMethod::account);
    }

    // The balance under the split rows, to the paisa; Pay follows it.
    void splitBalance_data()
    {
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("tone");
        QTest::addColumn<bool>("payEnabled");
        const int ok = int(CheckoutTone::positive);
        const int off = int(CheckoutTone::offline);
        QTest::newRow("balances") << 50000LL << "300" << "200" << "Fully paid" << ok << true;
        QTest::newRow("short") << 50000LL << "300" << "150" << "Still to pay: ₹50.00" << off << false;
        QTest::newRow("over") << 50000LL << "300" << "250" << "Over by ₹50.00" << off << false;
        // 30001 + 19998 = 49999 paisa, one less than the total. Sums in whole paisa make this
        // exact, where rounding could call the bill paid.
        QTest::newRow("a paisa short") << 50000LL << "300.01" << "199.98" << "Still to pay: ₹0.01" << off << false;
        QTest::newRow("a paisa over") << 50000LL << "300.01" << "200" << "Over by ₹0.01" << off << false;
        // Commas are ignored wherever they stand, so Indian grouping works: 1,00,000 is 10000000
        // paisa, and adding 2345678 gives the total of 12345678.
        QTest::newRow("commas") << 12345678LL << "1,00,000" << "23,456.78" << "Fully paid" << ok << true;
        QTest::newRow("one blank") << 50000LL << "" << "500" << "Fully paid" << ok << true;
        // Three decimals cannot be read as an amount, so the row counts as 0 and the other row
        // covers the bill. Pay stays enabled here; planCheckout() refuses the same rows with
        // kSplitAmountError once Pay is pressed.
        QTest::newRow("unreadable counts 0") << 50000LL << "12.345" << "500" << "Fully paid" << ok << true;
        QTest::newRow("nothing typed") << 50000LL << "" << "" << "Still to pay: ₹500.00" << off << false;
        // The next bill, emptied after a split sale: nothing is said paid.
        QTest::newRow("empty bill") << 0LL << "" << "" << "" << ok << false;
    }
    void splitBalance()
    {
        QFETCH(qint64, total);
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QString, text);
        QFETCH(int, tone);
        QFETCH(bool, payEnabled);
        // The sign carries the meaning: 300 and 150 against 50000 leave 5000 to pay, 300 and 250
        // leave -5000, which is over, and 0 is balanced.
        const qint64 remaining = splitRemaining(total, split(a, b));
        // An empty bill also has 0 remaining, so this flag is what keeps it from reading "Fully
        // paid" and from enabling Pay.
        const bool empty = total == 0;
        // A row without text expects no line at all, and its tone is then not compared.
        const std::optional<CheckoutLine> line
            = text.isEmpty() ? std::nullopt : std::optional(CheckoutLine{text, CheckoutTone(tone)});
        QCOMPARE(splitBalanceLine(remaining, empty), line);
        // The pos:: is needed because the fetched column of the same name hides the function.
        QCOMPARE(pos::payEnabled(empty, false, CheckoutMethod::split, remaining), payEnabled);
    }

    // The sentences that ask for an input name the field the card brings
    // into view; the others name none.
    void errorNamesItsField_data()
    {
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("method");
        QTest::addColumn<int>("field");
        const int cash = int(CheckoutMethod::cash);
        QTest::newRow("mobile") << "Enter the customer's mobile number (10 digits) before taking payment." << cash
                                << int(CheckoutField::customerMobile);
        QTest::newRow("cash short") << kCashShortError << cash << int(CheckoutField::cashReceived);
        QTest::newRow("split amount") << kSplitAmountError << int(CheckoutMethod::split) << int(CheckoutField::splitAmount);
        const QString reference = QStringLiteral("Enter the card machine's reference (approval code) for card and UPI payments.");
        QTest::newRow("card reference") << reference << int(CheckoutMethod::card) << int(CheckoutField::reference);
        // The same sentence as in the row above leads to another field: with split chosen, the
        // reference is typed in a split row and not in the single reference box. This is why
        // fieldNamedBy() takes the method as well.
        QTest::newRow("a split row's reference") << reference << int(CheckoutMethod::split) << int(CheckoutField::splitReference);
        QTest::newRow("stock") << "Only 2 of Tea left. Lower the quantity or remove it." << cash << int(CheckoutField::none);
    }
    void errorNamesItsField()
    {
        QFETCH(QString, error);
        QFETCH(int, method);
        QFETCH(int, field);
        QCOMPARE(int(fieldNamedBy(error, CheckoutMethod(method))), field);
    }

    // Pay is off for an empty cart whatever the method, and while busy;
    // only split looks at the amounts.
    void payEnabledState_data()
    {
        QTest::addColumn<bool>("empty");
        QTest::addColumn<bool>("busy");
        QTest::addColumn<int>("method");
        QTest::addColumn<qint64>("remaining");
        QTest::addColumn<bool>("enabled");
        // The list that includes On account covers all five methods. The remaining amount is 0, so
        // a split row can be refused for being empty or busy but not for its balance.
        for (CheckoutMethod m : offeredMethods(true)) {
            QTest::addRow("empty cart, %s", qPrintable(checkoutMethodLabel(m))) << true << false << int(m) << 0LL << false;
            QTest::addRow("busy, %s", qPrintable(checkoutMethodLabel(m))) << false << true << int(m) << 0LL << false;
        }
        // 5000 paisa still open would stop a split, but cash ignores it, so amounts left in the
        // split rows cannot block another method.
        QTest::newRow("cash ignores split amounts") << false << false << int(CheckoutMethod::cash) << 5000LL << true;
        QTest::newRow("card") << false << false << int(CheckoutMethod::card) << 0LL << true;
        QTest::newRow("split balanced") << false << false << int(CheckoutMethod::split) << 0LL << true;
        // One paisa too much is refused as firmly as one too little: a split must come to exactly
        // 0.
        QTest::newRow("split over") << false << false << int(CheckoutMethod::split) << -1LL << false;
    }
    void payEnabledState()
    {
        QFETCH(bool, empty);
        QFETCH(bool, busy);
        QFETCH(int, method);
        QFETCH(qint64, remaining);
        QFETCH(bool, enabled);
        QCOMPARE(payEnabled(empty, busy, CheckoutMethod(method), remaining), enabled);
    }

    void changeToGiveBack_data()
    {
        QTest::addColumn<QString>("cash");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QString>("line");
        // 100000 - 64000 = 36000 paisa, shown as ₹360.00.
        QTest::newRow("commas") << "1,000" << 64000LL << "Change to give back: ₹360.00";
        // Exact cash still gets a line, with ₹0.00. Having no line is kept for cash that is short,
        // blank or unreadable, and for a free bill.
        QTest::newRow("exact") << "640" << 64000LL << "Change to give back: ₹0.00";
        QTest::newRow("a paisa short") << "639.99" << 64000LL << "";
        QTest::newRow("unreadable") << "abc" << 64000LL << "";
        QTest::newRow("blank") << "" << 64000LL << "";
        QTest::newRow("free bill") << "100" << 0LL << "";
    }
    void changeToGiveBack()
    {
        QFETCH(QString, cash);
        QFETCH(qint64, total);
        QFETCH(QString, line);
        const std::optional<CheckoutLine> got = changeLine(cash, total);
        // No line and an empty text compare alike, so "" in the table stands for no line.
        QCOMPARE(got ? got->text : QString(), line);
    }

    // What Pay sends, or the sentence that stops it before checkout.
    void paymentsBuilt_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QString>("cash");
        QTest::addColumn<QString>("reference");
        QTest::addColumn<QList<CheckoutSplitRow>>("rows");
        QTest::addColumn<QList<NewPayment>>("payments");
        QTest::addColumn<std::optional<qint64>>("tendered");
        QTest::addColumn<QString>("error");
        // Two blank rows, as they stand when the cashier has not used split. The other methods
        // must not read them.
        const QList<CheckoutSplitRow> noRows = split({}, {});
        const int cash = int(CheckoutMethod::cash);
        const int spl = int(CheckoutMethod::split);
        // A blank cash box is taken as exact payment: the total is paid and no tendered amount is
        // recorded. It is not treated as 0 received, which would be short.
        QTest::newRow("cash, nothing typed") << cash << 64000LL << "" << "" << noRows
                                             << QList<NewPayment>{payment("cash", 64000)} << std::optional<qint64>() << "";
        // The payment is the bill's 64000, not the 100000 handed over; that goes separately into
        // cashTenderedMinor. Spaces and the comma are dropped before the amount is read.
        QTest::newRow("cash tendered") << cash << 64000LL << " 1,000 " << "" << noRows
                                       << QList<NewPayment>{payment("cash", 64000)} << std::optional<qint64>(100000) << "";
        // Text that cannot be read gives the same sentence as too little cash, unlike a blank box,
        // which passes.
        QTest::newRow("cash unreadable") << cash << 64000LL << "abc" << "" << noRows << QList<NewPayment>{}
                                         << std::optional<qint64>() << kCashShortError;
        QTest::newRow("cash a paisa short") << cash << 64000LL << "639.99" << "" << noRows << QList<NewPayment>{}
                                            << std::optional<qint64>() << kCashShortError;
        // The list of payments is empty, rather than holding one payment of 0.
        QTest::newRow("free bill sends nothing") << cash << 0LL << "" << "" << noRows << QList<NewPayment>{}
                                                 << std::optional<qint64>() << "";
        // The 500 left in the cash box is ignored for card. The blank reference is passed on as an
        // empty string, not as nullopt, and planCheckout() raises no error for it.
        QTest::newRow("card, blank reference kept for checkout")
            << int(CheckoutMethod::card) << 64000LL << "500" << "" << noRows
            << QList<NewPayment>{payment("card", 64000, QString())} << std::optional<qint64>() << "";
        // The reference keeps its outer spaces, whereas a cash amount is trimmed.
        QTest::newRow("upi reference as typed") << int(CheckoutMethod::upi) << 64000LL << "" << " RRN 1 " << noRows
                                                << QList<NewPayment>{payment("upi", 64000, QStringLiteral(" RRN 1 "))}
                                                << std::optional<qint64>() << "";
        // The "x" left in the reference box is dropped: a bill put on account carries nullopt.
        QTest::newRow("on account") << int(CheckoutMethod::account) << 64000LL << "" << "x" << noRows
                                    << QList<NewPayment>{payment("on_account", 64000)} << std::optional<qint64>() << "";
        // In a split, even the cash row has a reference, here an empty string, while a plain cash
        // payment has none. The payments keep the order of the rows.
        QTest::newRow("split in row order")
            << spl << 50000LL << "" << "" << split(QStringLiteral("300"), QStringLiteral("200"), QStringLiteral("cash"),
                                                 QStringLiteral("upi"), QStringLiteral("R9"))
            << QList<NewPayment>{payment("cash", 30000, QString()), payment("upi", 20000, QStringLiteral("R9"))}
            << std::optional<qint64>() << "";
        // A blank row makes no payment instead of a payment of 0, so the list holds just the 50000
        // by UPI.
        QTest::newRow("split, blank row left out") << spl << 50000LL << "" << "" << split({}, QStringLiteral("500"))
                                                   << QList<NewPayment>{payment("upi", 50000, QString())}
                                                   << std::optional<qint64>() << "";
        // The other row alone would cover the bill, yet the plan is refused: text that was typed
        // but cannot be read is not skipped the way a blank is.
        QTest::newRow("split, unreadable amount") << spl << 50000LL << "" << "" << split(QStringLiteral("12.345"), QStringLiteral("500"))
                                                  << QList<NewPayment>{} << std::optional<qint64>() << kSplitAmountError;
        // An on-account row in a split passes its reference on, empty here, where the single
        // method above leaves it out.
        QTest::newRow("split keeps a hidden reference")
            << spl << 50000LL << "" << "" << split(QStringLiteral("500"), {}, QStringLiteral("on_account"), QStringLiteral("upi"))
            << QList<NewPayment>{payment("on_account", 50000, QString())} << std::optional<qint64>() << "";
    }
    void paymentsBuilt()
    {
        QFETCH(int, method);
        QFETCH(qint64, total);
        QFETCH(QString, cash);
        QFETCH(QString, reference);
        QFETCH(QList<CheckoutSplitRow>, rows);
        QFETCH(QList<NewPayment>, payments);
        QFETCH(std::optional<qint64>, tendered);
        QFETCH(QString, error);
        const std::variant<CheckoutPlan, QString> got = planCheckout(CheckoutMethod(method), total, cash, reference, rows);
        // planCheckout() returns either a plan or a sentence. Asking the variant for the one it
        // does not hold throws, so an error row is compared and ends here.
        if (!error.isEmpty()) {
            QCOMPARE(std::get<QString>(got), error);
            return;
        }
        const CheckoutPlan plan = std::get<CheckoutPlan>(got);
        QCOMPARE(plan.payments, payments);
        QCOMPARE(plan.cashTenderedMinor, tendered);
    }

    void hint_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("lookup");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("tone");
        const int muted = int(CheckoutTone::muted);
        // Spaces alone count as a blank number, so there is no hint and not the request for ten
        // digits.
        QTest::newRow("blank") << "  " << "" << "" << muted;
        QTest::newRow("nine digits") << "984501234" << "" << "Enter a valid 10-digit mobile number." << muted;
        QTest::newRow("running") << "9845012345" << "loading" << "Checking the number…" << muted;
        // A failed lookup keeps the same sentence as a running one. Being offline is different: it
        // arrives as a successful answer with its offline flag set.
        QTest::newRow("failed") << "9845012345" << "error" << "Checking the number…" << muted;
        QTest::newRow("offline") << "9845012345" << "offline"
                                 << "Offline: the customer is matched or created when the bill is sent." << int(CheckoutTone::offline);
        // A count of 1 takes the singular, and a credit of 0 is left out of the line. The next row
        // has 25000 paisa of credit, which appears as ₹250.00.
        QTest::newRow("one bill, no credit") << "9845012345" << "one" << "Priya Sharma · 1 earlier bill" << int(CheckoutTone::positive);
        QTest::newRow("three bills with credit")
            << "9845012345" << "three" << "Priya Sharma · 3 earlier bills · credit ₹250.00" << int(CheckoutTone::positive);
        QTest::newRow("no earlier bill") << "9845012345" << "zero" << "Priya Sharma · 0 earlier bills" << int(CheckoutTone::positive);
        QTest::newRow("new customer") << "9845012345" << "nomatch" << "New customer: will be added with this bill."
                                      << int(CheckoutTone::brand);
    }
    void hint()
    {
        QFETCH(QString, phone);
        QFETCH(QString, lookup);
        QFETCH(QString, text);
        QFETCH(int, tone);
        // Stays nullopt when no lookup was started, which is not the same as a lookup still
        // running.
        std::optional<AsyncState<CustomerLookup>> state;
        if (!lookup.isEmpty()) {
            // A freshly made state has neither value nor error and so stands for loading; the
            // other keywords replace it below.
            state = AsyncState<CustomerLookup>{};
            CustomerLookup found;
            if (lookup == QLatin1String("error")) {
                state = state->withError(QStringLiteral("bad answer"));
            } else if (lookup != QLatin1String("loading")) {
                // "offline" and "nomatch" both leave the match empty. The flag alone decides
                // between the offline sentence and the new customer one.
                found.offline = lookup == QLatin1String("offline");
                if (lookup == QLatin1String("one")) {
                    found.match = match("Priya Sharma", 1, 0);
                } else if (lookup == QLatin1String("three")) {
                    found.match = match("Priya Sharma", 3, 25000);
                } else if (lookup == QLatin1String("zero")) {
                    found.match = match("Priya Sharma", 0, 0);
                }
                state = state->withValue(found);
            }
        }
        const std::optional<CheckoutLine> got = customerHint(phone, state);
        QCOMPARE(got ? got->text : QString(), text);
        if (got) {
            QCOMPARE(int(got->tone), tone);
        }
    }

    void connectionTile_data()
    {
        QTest::addColumn<qint64>("rejected");
        QTest::addColumn<qint64>("pending");
        QTest::addColumn<bool>("offline");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("tone");
        // Rejected bills come before everything else: with 3 bills pending and the connection
        // down, the tile still asks for a manager, since waiting will not get a rejected bill
        // accepted.
        QTest::newRow("one rejected while offline") << 1LL << 3LL << true
                                                    << "1 bill was not accepted by the server. Ask a manager."
                                                    << int(CheckoutTone::negative);
        QTest::newRow("two rejected") << 2LL << 0LL << false << "2 bills were not accepted by the server. Ask a manager."
                                      << int(CheckoutTone::negative);
        // The 4 waiting bills are not counted in the sentence while offline; a pending count
        // appears just when connected.
        QTest::newRow("offline") << 0LL << 4LL << true << "No connection. Bills are saved here and sent later."
                                 << int(CheckoutTone::offline);
        QTest::newRow("one pending") << 0LL << 1LL << false << "Connected. 1 bill waiting to be sent." << int(CheckoutTone::positive);
        QTest::newRow("two pending") << 0LL << 2LL << false << "Connected. 2 bills waiting to be sent." << int(CheckoutTone::positive);
        QTest::newRow("all sent") << 0LL << 0LL << false << "Connected. Every bill has been sent." << int(CheckoutTone::positive);
    }
    void connectionTile()
    {
        QFETCH(qint64, rejected);
        QFETCH(qint64, pending);
        QFETCH(bool, offline);
        QFETCH(QString, text);
        QFETCH(int, tone);
        const ConnectionTileText got = connectionTileText(rejected, pending, offline);
        // The extra parentheses keep the comma inside the braces from being read as another
        // argument of the macro.
        QCOMPARE(got.line, (CheckoutLine{text, CheckoutTone(tone)}));
        // The pill tells the connection whatever the counts.
        QCOMPARE(got.offlinePill, offline);
    }

    void businessTileLine()
    {
        // The first argument is the GSTIN and the second the price list's name. Each has its own
        // wording when absent.
        QCOMPARE(businessTileDetails(std::nullopt, std::nullopt), QStringLiteral("GSTIN (unregistered) · Normal prices"));
        QCOMPARE(businessTileDetails(QStringLiteral("29ABCDE1234F1Z5"), QStringLiteral("Trade")),
            QStringLiteral("GSTIN 29ABCDE1234F1Z5 · Trade"));
    }

    // A looked-up name belongs to its number: it goes when the number
    // changes, comes back with a new match, and a typed name is never touched.
    void nameFollowsItsNumber()
    {
        const QString priya = QStringLiteral("+919845012345");
        const QString arjun = QStringLiteral("+919900112233");
        // One object is used through the whole sequence because it remembers the name it filled in
        // and the number it came from, so the order of calls matters. In the answers, nullopt
        // means leave the field alone, an empty string means clear it, and a text means write it.
        CustomerNameFill fill;
        QCOMPARE(fill.matched(QString(), priya, match("Priya Sharma", 42, 0)), QStringLiteral("Priya Sharma"));
        // Spaces typed into the same number change nothing.
        QCOMPARE(fill.phoneChanged(QStringLiteral("Priya Sharma"), priya), std::nullopt);
        // Another number: the name is cleared, and that number's match fills it.
        QCOMPARE(fill.phoneChanged(QStringLiteral("Priya Sharma"), arjun), QString());
        QCOMPARE(fill.matched(QString(), arjun, match("Arjun Nair", 7, 0)), QStringLiteral("Arjun Nair"));
        // A digit deleted: no number at all, so no name either.
        QCOMPARE(fill.phoneChanged(QStringLiteral("Arjun Nair"), std::nullopt), QString());
        // The name is already empty, so there is nothing to clear and the answer is nullopt, not
        // an empty string.
        QCOMPARE(fill.phoneChanged(QString(), arjun), std::nullopt);

        // Once the cashier edits a filled-in name it is theirs.
        CustomerNameFill edited;
        // Called for its effect alone: the object now remembers "Priya Sharma" as its own filling.
        edited.matched(QString(), priya, match("Priya Sharma", 42, 0));
        // "Priya S." no longer equals the name that was filled in, which is how an edit is
        // noticed. The next call shows that a later match leaves it alone too.
        QCOMPARE(edited.phoneChanged(QStringLiteral("Priya S."), arjun), std::nullopt);
        QCOMPARE(edited.matched(QStringLiteral("Priya S."), arjun, match("Arjun Nair", 7, 0)), std::nullopt);

        // A typed name is never filled over; a blank or nameless match fills nothing.
        CustomerNameFill typed;
        QCOMPARE(typed.matched(QStringLiteral("Ravi"), priya, match("Priya Sharma", 42, 0)), std::nullopt);
        QCOMPARE(typed.phoneChanged(QStringLiteral("Ravi"), arjun), std::nullopt);
        QCOMPARE(typed.matched(QStringLiteral("  "), priya, match("", 42, 0)), std::nullopt);
        // No match at all, as for a new customer, leaves even an empty field untouched.
        QCOMPARE(typed.matched(QString(), priya, std::nullopt), std::nullopt);
    }
};

// The rules take and return plain values, so these tests run without a GUI application, unlike
// those that drive the widgets.
POS_TEST_GUILESS_MAIN(CheckoutRulesTest)
#include "checkout_rules_test.moc"
