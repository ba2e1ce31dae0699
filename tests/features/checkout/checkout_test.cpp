/*
 * Runs a cart's checkout over a test database and checks either the sentence it refuses with or
 * the sale it saves. One table walks through the refusals in order; the other tests cover saved
 * bills, a save that fails, and stock, lines or texts that change while the credit check is
 * waiting. Those last ones build their own cart on a gated API: start the checkout, wait for its
 * credit call, change something, open the gate, then look at the result. Amounts are whole paise,
 * so 60000 is ₹600.00.
 */
#include "core/db/state_exception.h"
#include "features/checkout/checkout.h"
#include "features/checkout/checkout_exception.h"

#include <QCoroSignal>
#include <QSignalSpy>
#include <QtTest>

#include "features/cart/cart_fixture.h"
#include "support/backend_fixture.h"
#include "support/pending_task.h"
#include "support/signal_gate.h"
#include "support/stub_backend_api.h"
#include "support/test_main.h"

using namespace pos;
using pos::test::await;
using pos::test::CartFixture;
using pos::test::ItemSpec;
using pos::test::SignalGate;

namespace {

// A payment made without a reference holds nullopt, not an empty string. walkInBillSaved relies on
// this when it expects a blank cash reference to be saved as none.
NewPayment pay(const char* method, qint64 amount, std::optional<QString> reference = std::nullopt)
{
    return NewPayment{QString::fromLatin1(method), amount, std::move(reference)};
}

// Tea 600.00 (3 in stock), Rice 600.01 (untracked).
const QList<ItemSpec> kCatalog = {ItemSpec{QStringLiteral("tea"), QStringLiteral("Tea"), 60000, true, 3},
    ItemSpec{QStringLiteral("rice"), QStringLiteral("Rice"), 60001}};

// Answers the credit check only when the test opens the gate.
class GatedCreditApi : public test::StubBackendApi {
public:
    // Open it only once the checkout is waiting: a signal emitted before the co_await reaches
    // nobody, and the checkout would go on waiting.
    SignalGate gate;
    // Goes up right before the wait, with nothing in between that suspends. Once a test sees 1,
    // the coroutine is parked on the gate and opening it will wake it.
    int creditCalls = 0;
    QCoro::Task<AccountCredit> accountCredit(QString) override
    {
        ++creditCalls;
        co_await qCoro(&gate, &SignalGate::opened);
        AccountCredit credit;
        // ₹1,00,000.00, far above the bills in these tests, so the credit limit is never what
        // refuses them.
        credit.availableMinor = 10000000;
        co_return credit;
    }
};

} // namespace

// Qt Test calls init and cleanup around each test and each data row, so every one begins with a
// new backend, cart and sync counter. A slot ending in _data supplies the rows for the slot named
// without that ending.
class CheckoutTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::BackendFixture> b;
    // Built on a reference to the API that b owns, so it has to be destroyed before b. Declaring
    // it after b gives the same order when the test object itself goes away.
    std::unique_ptr<CartFixture> f;

    qint64 salesStored() { return f->db.count(QStringLiteral("sales")); }
    // Replaces the answer for acct-1 alone; a credit question about acct-2 still gets the fake
    // backend's own answer.
    void forceCredit(const Json& answer, int status = 200)
    {
        b->backend.forceAnswer("GET", "/terminal/customer-accounts/acct-1/credit", status, answer, -1);
    }

private slots:
    // The wholesale data is stored before any test body runs, because the account tests count on
    // its price list when they call setAccount.
    void init()
    {
        b = std::make_unique<test::BackendFixture>();
        b->signIn();
        f = std::make_unique<CartFixture>(*b->api);
        f->stock(kCatalog);
        await(f->db->applyWholesale(test::wholesale()));
    }
    void cleanup()
    {
        f.reset();
        b.reset();
    }

    // Each row fails on its own check, with every later check also failing
    // where the row can arrange it, so the order is tested too.
    void checksInOrder_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QList<NewPayment>>("payments");
        QTest::addColumn<QString>("sentence");
        const QList<NewPayment> none;
        const QList<NewPayment> cash600 = {pay("cash", 60000)};
        // The word "empty" matches no branch in checksInOrder and simply leaves the cart as built.
        // This row would fail the empty-cart check too, which proves that signing in is checked
        // first.
        QTest::newRow("signed out, empty cart") << "signed-out empty" << none << "Sign in to bill.";
        QTest::newRow("empty cart") << "empty" << none << "The cart is empty.";
        QTest::newRow("blank phone") << "tea" << cash600
                                     << "Enter the customer's mobile number (10 digits) before taking payment.";
        QTest::newRow("landline") << "tea landline" << cash600
                                  << "Enter the customer's mobile number (10 digits) before taking payment.";
        // The card payment is zero, has no reference and misses the sum, so getting the stock
        // sentence shows that stock is checked before all three.
        QTest::newRow("short stock") << "tea x5 phone" << QList<NewPayment>{pay("card", 0)}
                                     << "Only 3 of Tea in stock. Lower the quantity or remove it.";
        // The card reference is blank and 1 + 0 paise is nowhere near 60000, yet the zero cash
        // amount, second in the list, is what gets reported. The amounts of all payments are
        // therefore checked before the reference of the first.
        QTest::newRow("zero payment before reference and sum")
            << "tea phone" << QList<NewPayment>{pay("card", 1, QStringLiteral(" ")), pay("cash", 0)}
            << "Each payment must be more than zero.";
        // The amount is exactly right, so the two spaces alone cause the refusal: a reference of
        // blanks counts as none.
        QTest::newRow("blank card reference") << "tea phone" << QList<NewPayment>{pay("card", 60000, QStringLiteral("  "))}
                                              << "Enter the card machine's reference (approval code) for card and UPI payments.";
        QTest::newRow("upi without reference before sum")
            << "tea phone" << QList<NewPayment>{pay("upi", 5)}
            << "Enter the card machine's reference (approval code) for card and UPI payments.";
        // 50000 + 10000 = 60000 against a rice price of 60001. The odd paisa in the catalogue is
        // there to show that the sum must match exactly, with no rounding to rupees.
        QTest::newRow("sum off by a paisa") << "rice phone"
                                            << QList<NewPayment>{pay("cash", 50000), pay("upi", 10000, QStringLiteral("R1"))}
                                            << "The payments add up to ₹600.00 but the bill is ₹600.01.";
        // An empty list has no sentence of its own: it passes the checks on each payment and fails
        // as a sum of zero.
        QTest::newRow("empty payments on a bill")
            << "tea phone" << none << "The payments add up to ₹0.00 but the bill is ₹600.00.";
        QTest::newRow("on account without an account")
            << "tea phone" << QList<NewPayment>{pay("on_account", 60000)} << "Only a business customer's bill can go on account.";
        // From here on the bill is rice for an account. These rows set no phone, so an account's
        // bill must get past the phone check without one. Rice still costs 60001 under the
        // account, while tea would drop to 900 and break the sums.
        QTest::newRow("no permission") << "rice acct-1 no-permission" << QList<NewPayment>{pay("on_account", 60001)}
                                       << "You may not put bills on a customer's account. Ask a manager.";
        QTest::newRow("no credit limit") << "rice acct-2" << QList<NewPayment>{pay("on_account", 60001)}
                                         << "Cash Only Co has no credit: they pay at billing.";
        // 50001 + 10000 = 60001 pays the bill in full, but 10000 on account is one paisa over the
        // 9999 left. The 12345678 owed also checks the Indian digit grouping, ₹1,23,456.78.
        QTest::newRow("credit left short by a paisa")
            << "rice acct-1 credit-9999" << QList<NewPayment>{pay("cash", 50001), pay("on_account", 10000)}
            << "Only ₹99.99 of Kaveri Traders's credit is left (they owe ₹1,23,456.78). Take the rest now.";
        // A missing available_minor is read as no credit left, not as an unreadable answer. The
        // row without outstanding_minor, further down, shows that the other figure is required.
        QTest::newRow("no available figure")
            << "rice acct-1 credit-none" << QList<NewPayment>{pay("on_account", 60001)}
            << "Only ₹0.00 of Kaveri Traders's credit is left (they owe ₹0.00). Take the rest now.";
        // The 900000 available would cover 60001, so the refusal comes from the blocked reason
        // alone, and the server's text is shown word for word.
        QTest::newRow("blocked despite credit")
            << "rice acct-1 blocked" << QList<NewPayment>{pay("on_account", 60001)} << "Account on hold: cheque bounced.";
        // A 500 from the server and a stopped server lead to the same sentence; only an answer
        // with status 200 that makes no sense gets the "could not be read" one.
        QTest::newRow("server error")
            << "rice acct-1 credit-500" << QList<NewPayment>{pay("on_account", 60001)}
            << "On account needs a connection to check their credit. Take the payment now, or try again when online.";
        QTest::newRow("no connection")
            << "rice acct-1 offline" << QList<NewPayment>{pay("on_account", 60001)}
            << "On account needs a connection to check their credit. Take the payment now, or try again when online.";
        // The server answered: an unreadable answer is no lost connection.
        QTest::newRow("credit answer a list")
            << "rice acct-1 credit-list" << QList<NewPayment>{pay("on_account", 60001)}
            << "The server's answer about their credit could not be read. Take the payment now, or try again later.";
        QTest::newRow("credit answer a web page")
            << "rice acct-1 credit-html" << QList<NewPayment>{pay("on_account", 60001)}
            << "The server's answer about their credit could not be read. Take the payment now, or try again later.";
        QTest::newRow("credit answer without outstanding")
            << "rice acct-1 credit-shape" << QList<NewPayment>{pay("on_account", 60001)}
            << "The server's answer about their credit could not be read. Take the payment now, or try again later.";
    }
    // A failed check changes nothing: same cart, no sale, no sync.
    void checksInOrder()
    {
        QFETCH(QString, setup);
        QFETCH(QList<NewPayment>, payments);
        QFETCH(QString, sentence);
        // contains on a string list compares whole entries, so "credit-none" cannot set off
        // another credit branch. The order of the words in a row does not matter; the order of the
        // steps below does.
        const QStringList s = setup.split(QLatin1Char(' '));
        if (s.contains(QStringLiteral("signed-out"))) {
            f->session.reset();
        }
        if (s.contains(QStringLiteral("no-permission"))) {
            // The session is copied and the copy replaces the old one, so the shared session
            // object is not altered under anyone still holding it.
            auto limited = std::make_shared<Session>(*f->session);
            limited->permissions.clear();
            f->session = limited;
        }
        if (s.contains(QStringLiteral("tea"))) {
            await(f->cart->addById(QStringLiteral("tea")));
        }
        if (s.contains(QStringLiteral("rice"))) {
            await(f->cart->addById(QStringLiteral("rice")));
        }
        if (s.contains(QStringLiteral("x5"))) {
            // Stock is raised to 5 while the quantity is set and then put back to 3. That leaves 5
            // in the cart against 3 in stock, the state the checkout has to refuse.
            f->stock({ItemSpec{QStringLiteral("tea"), QStringLiteral("Tea"), 60000, true, 5}});
            await(f->cart->setQty(QStringLiteral("tea"), 5));
            f->stock(kCatalog);
        }
        if (s.contains(QStringLiteral("phone"))) {
            f->cart->setCustomer(std::nullopt, QStringLiteral("98450 12345"));
        }
        if (s.contains(QStringLiteral("landline"))) {
            f->cart->setCustomer(std::nullopt, QStringLiteral("080 4123 4567"));
        }
        for (const char* acct : {"acct-1", "acct-2"}) {
            if (s.contains(QLatin1String(acct))) {
                await(f->cart->setAccount(QString::fromLatin1(acct)));
            }
        }
        // At most one credit answer is forced for a row. Without any of these words the fake
        // backend answers from its own data.
        if (s.contains(QStringLiteral("credit-9999"))) {
            forceCredit({{"outstanding_minor", 12345678}, {"available_minor", 9999}, {"blocked_reason", nullptr}});
        } else if (s.contains(QStringLiteral("credit-none"))) {
            forceCredit({{"outstanding_minor", 0}});
        } else if (s.contains(QStringLiteral("blocked"))) {
            forceCredit(
                {{"outstanding_minor", 0}, {"available_minor", 900000}, {"blocked_reason", "Account on hold: cheque bounced."}});
        } else if (s.contains(QStringLiteral("credit-list"))) {
            forceCredit(Json::array({1, 2}));
        } else if (s.contains(QStringLiteral("credit-html"))) {
            b->backend.forceAnswer("GET", "/terminal/customer-accounts/acct-1/credit", 200,
                std::string("<html><body>Sign in to the hotel Wi-Fi</body></html>"), -1);
        } else if (s.contains(QStringLiteral("credit-shape"))) {
            forceCredit({{"available_minor", 900000}});
        } else if (s.contains(QStringLiteral("credit-500"))) {
            forceCredit({{"error", {{"message", "Down"}}}}, 500);
        } else if (s.contains(QStringLiteral("offline"))) {
            b->backend.stop();
        }
        // Taken after all the setup, so the comparisons below see only what the checkout itself
        // changed.
        const CartState before = f->state();
        // settle runs the checkout to its end and keeps the exception instead of throwing it, so
        // the test can tell a wrong exception type from a checkout that passed.
        const auto run = test::settle(f->cart->checkout(payments));
        const auto failure = run.failure<CheckoutException>();
        QVERIFY2(failure, run.failed() ? "failed with another exception" : "passed");
        QCOMPARE(failure->message(), sentence);
        QCOMPARE(f->state().items, before.items);
        QCOMPARE(f->state().customerPhone, before.customerPhone);
        // Compares only whether an account is set, not which one.
        QCOMPARE(f->state().account.has_value(), before.account.has_value());
        QCOMPARE(salesStored(), qint64(0));
        QCOMPARE(f->syncRequests, 0);
    }

    // Walk-in bill: cash and UPI; the cart empties and one sync is asked for.
    void walkInBillSaved()
    {
        await(f->cart->addById(QStringLiteral("tea")));
        f->cart->setDiscount(QStringLiteral("tea"), 0);
        // The spaces are deliberate: the name must be saved trimmed, the phone in its +91 form,
        // and notes of only blanks as no notes.
        f->cart->setCustomer(QStringLiteral("  Ravi  "), QStringLiteral("98450 12345"), QStringLiteral("   "));
        f->cart->setPoRef(QStringLiteral("ignored without an account"));
        const SavedSale saved
            = await(f->cart->checkout({pay("cash", 50000, QStringLiteral("  ")), pay("upi", 10000, QStringLiteral(" UPI-1 "))}));
        QCOMPARE(saved.invoiceNumber, QStringLiteral("BLR01-T2/00001"));
        const NewSale& s = saved.sale;
        QCOMPARE(s.cashierId, QStringLiteral("cashier-7"));
        QCOMPARE(s.cashierName, QStringLiteral("Asha Rao"));
        // The price includes 18% tax (1800), so the tax part is 60000 × 18 / 118 = 9152.54,
        // rounded to 9153, and the line total stays 60000.
        QCOMPARE(s.items,
            (QList<NewSaleItem>{NewSaleItem{
                QStringLiteral("tea"), QStringLiteral("SKU-TEA"), QStringLiteral("Tea"), 1, 60000, 0, 1800, 9153, 60000}}));
        QCOMPARE(s.payments, (QList<NewPayment>{pay("cash", 50000), pay("upi", 10000, QStringLiteral("UPI-1"))}));
        QCOMPARE(s.totalMinor, qint64(60000));
        QCOMPARE(s.customerName, std::optional<QString>(QStringLiteral("Ravi")));
        QCOMPARE(s.customerPhone, std::optional<QString>(QStringLiteral("+919845012345")));
        QVERIFY(!s.notes);
        QVERIFY(!s.account);
        // The reference typed above is dropped because a walk-in bill has no account to carry it.
        QVERIFY(!s.customerPoRef);
        QVERIFY(f->state().isEmpty());
        QCOMPARE(f->state().customerName, QString());
        QCOMPARE(f->state().poRef, QString());
        QCOMPARE(f->syncRequests, 1);
        QCOMPARE(salesStored(), qint64(1));
        // With nothing paid on account the checkout must not ask the server about credit, so such
        // a bill can be taken offline.
        QCOMPARE(b->backend.callCount("GET", "/terminal/customer-accounts/acct-1/credit"), 0);
    }

    // On account up to exactly the credit left, as the fake backend works it
    // out; the account's name, phone, list basis and reference go on the sale.
    void onAccountBillSaved()
    {
        // A limit of 70000 less 10000 already owed leaves 60000, exactly the on-account part
        // below. One paisa more would be refused.
        b->backend.update([](fakebackend::BackendState& st) {
            st.wholesale = {{"accounts",
                {{{"id", "acct-1"}, {"credit_limit_minor", 70000}, {"opening_outstanding_minor", 10000}, {"status", "active"}}}}};
        });
        await(f->cart->addById(QStringLiteral("tea")));
        await(f->cart->addById(QStringLiteral("rice")));
        await(f->cart->setAccount(QStringLiteral("acct-1")));
        f->cart->setPoRef(QStringLiteral(" PO-77 "));
        // The account's name replaces the typed one, and the bad phone neither stops the bill nor
        // reaches the sale.
        f->cart->setCustomer(QStringLiteral("typed name"), QStringLiteral("not a phone"));
        // Under the account's list tea costs 900, so the bill is 900 + 60001 = 60901, paid as 901
        // by card and 60000 on account.
        const SavedSale saved = await(f->cart->checkout({pay("card", 901, QStringLiteral("A1")), pay("on_account", 60000)}));
        const NewSale& s = saved.sale;
        QCOMPARE(s.totalMinor, qint64(60901));
        QVERIFY(s.pricesIncludeTax);
        QCOMPARE(s.customerName, std::optional<QString>(QStringLiteral("Kaveri Traders")));
        QVERIFY(!s.customerPhone);
        QCOMPARE(s.account,
            std::optional<SaleAccount>(SaleAccount{QStringLiteral("acct-1"), QStringLiteral("Kaveri Traders"),
                QStringLiteral("29ABCDE1234F1Z5"), QStringLiteral("pl-1"), 15}));
        QCOMPARE(s.customerPoRef, std::optional<QString>(QStringLiteral("PO-77")));
        QVERIFY(f->state().isEmpty());
        QVERIFY(!f->state().account);
        QCOMPARE(f->syncRequests, 1);
        QCOMPARE(b->backend.callCount("GET", "/terminal/customer-accounts/acct-1/credit"), 1);
    }

    // The account's price list decides the basis: exclusive here, so tax is added.
    void accountListBasisPricesTheSale()
    {
        await(f->db->applyWholesale(test::wholesale(false)));
        await(f->cart->addById(QStringLiteral("tea")));
        await(f->cart->setAccount(QStringLiteral("acct-1")));
        // 900 for tea plus 18% tax, 162, makes 1062. A checkout that took the price as
        // tax-inclusive would want 900 and refuse this payment.
        const SavedSale saved = await(f->cart->checkout({pay("cash", 1062)}));
        QVERIFY(!saved.sale.pricesIncludeTax);
        QCOMPARE(saved.sale.taxMinor, qint64(162));
    }

    // A failed save (an unpaired till) leaves everything as it was.
    void failedSaveLeavesTheCart()
    {
        test::StubBackendApi api;
        CartFixture unpaired(api, false);
        unpaired.stock(kCatalog);
        await(unpaired.cart->addById(QStringLiteral("rice")));
        unpaired.cart->setCustomer(QStringLiteral("Ravi"), QStringLiteral("9845012345"));
        const CartState before = unpaired.state();
        // The payment matches the bill and the phone is valid, so the checks pass and the error
        // comes from the save. It arrives as a StateException, not as a CheckoutException with a
        // sentence for the cashier.
        QVERIFY_THROWS_EXCEPTION(StateException, await(unpaired.cart->checkout({pay("cash", 60001)})));
        QCOMPARE(unpaired.state().items, before.items);
        QCOMPARE(unpaired.state().customerName, QStringLiteral("Ravi"));
        QCOMPARE(unpaired.syncRequests, 0);
    }

    // Stock sold elsewhere while the office weighs the credit is caught where
    // the sale is written: the same sentence, nothing saved, the cart kept.
    void stockGoneWhileCreditWaitsRefuses()
    {
        // Declared before the cart fixture so that the API and its gate outlive the cart that uses
        // them.
        GatedCreditApi api;
        CartFixture gated(api);
        gated.stock(kCatalog);
        await(gated.db->applyWholesale(test::wholesale()));
        await(gated.cart->addById(QStringLiteral("tea")));
        await(gated.cart->setQty(QStringLiteral("tea"), 2));
        await(gated.cart->setAccount(QStringLiteral("acct-1")));
        const CartState before = gated.state();
        // Worked out from the cart as it stands after setAccount, so the payment passes the sum
        // check at whatever price the account's list gives.
        const qint64 total = priceCart(before.items, true).totalMinor;
        test::PendingTask<SavedSale> paying(gated.cart->checkout({pay("on_account", total)}));
        // Seeing the credit call means the first stock check has already passed with 2 wanted and
        // 3 in stock. Lowering the stock any earlier would test that check and not the one made
        // while saving.
        POS_TRY_COMPARE(api.creditCalls, 1);

        gated.stock({ItemSpec{QStringLiteral("tea"), QStringLiteral("Tea"), 60000, true, 1}});
        emit api.gate.opened();
        QVERIFY(paying.wait(pos::test::kWaitMs));
        const auto failure = paying.failure<CheckoutException>();
        QVERIFY2(failure, paying.failed() ? "failed with another exception" : "passed");
        QCOMPARE(failure->message(), QStringLiteral("Only 1 of Tea in stock. Lower the quantity or remove it."));
        QCOMPARE(gated.db.count(QStringLiteral("sales")), qint64(0));
        // The outbox must stay empty as well: a row left there would be an upload for a sale that
        // does not exist.
        QCOMPARE(gated.db.count(QStringLiteral("sync_outbox")), qint64(0));
        QCOMPARE(gated.state().items, before.items);
        QCOMPARE(gated.syncRequests, 0);
    }

    // Scans and edits made while the credit check waits stay for the next
    // bill; only what was sold leaves the cart.
    void changesWhileCheckoutWaitsStay()
    {
        GatedCreditApi api;
        CartFixture gated(api);
        gated.stock(kCatalog + QList<ItemSpec>{ItemSpec{QStringLiteral("oil"), QStringLiteral("Oil"), 500}});
        await(gated.db->applyWholesale(test::wholesale()));
        await(gated.cart->addById(QStringLiteral("tea")));
        await(gated.cart->addById(QStringLiteral("rice")));
        await(gated.cart->setAccount(QStringLiteral("acct-1")));
        gated.cart->setPoRef(QStringLiteral("PO-1"));
        test::PendingTask<SavedSale> paying(gated.cart->checkout({pay("on_account", 900 + 60001)}));
        POS_TRY_COMPARE(api.creditCalls, 1);

        await(gated.cart->addById(QStringLiteral("oil"))); // the next customer's first scan
        // The cart now holds 2 tea, 1 rice and 1 oil, while the checkout is still working with the
        // 1 tea and 1 rice it began with.
        await(gated.cart->addById(QStringLiteral("tea"))); // and another tea
        emit api.gate.opened();
        QVERIFY(paying.wait(pos::test::kWaitMs));
        const SavedSale saved = paying.value();

        QCOMPARE(saved.sale.items.size(), 2);
        QCOMPARE(saved.sale.items[0].quantity, 1);
        QCOMPARE(saved.sale.totalMinor, qint64(60901));
        // Tea 2 − 1 = 1 stays, rice 1 − 1 = 0 goes and oil was never part of the sale. Tea is back
        // at 60000 from 900 because the account left the cart with the sold bill.
        QCOMPARE(gated.lines(), (QStringList{"teax1@60000-0", "oilx1@500-0"}));
        QVERIFY(!gated.state().account);
        QCOMPARE(gated.state().poRef, QString());
        QCOMPARE(gated.syncRequests, 1);
    }

    // Only the texts typed while the credit check waits change: every line
    // leaves with the sale in one change of the cart, and the new texts stay.
    void textsTypedWhileCheckoutWaitsStay()
    {
        GatedCreditApi api;
        CartFixture gated(api);
        gated.stock(kCatalog);
        await(gated.db->applyWholesale(test::wholesale()));
        await(gated.cart->addById(QStringLiteral("tea")));
        await(gated.cart->addById(QStringLiteral("rice")));
        await(gated.cart->setAccount(QStringLiteral("acct-1")));
        gated.cart->setCustomer(QStringLiteral("Kaveri"), QString(), QStringLiteral("deliver by noon"));
        test::PendingTask<SavedSale> paying(gated.cart->checkout({pay("on_account", 900 + 60001)}));
        POS_TRY_COMPARE(api.creditCalls, 1);

        gated.cart->setCustomer(QStringLiteral("Next customer"), QStringLiteral("98450 12345"));
        // Set up after the typing above, so the count below covers only the changes the checkout
        // makes.
        QSignalSpy changes(gated.cart.get(), &Notifier::changed);
        emit api.gate.opened();
        QVERIFY(paying.wait(pos::test::kWaitMs));
        QCOMPARE(paying.value().sale.items.size(), 2);

        // Removing the lines one at a time, or the account separately, would signal more than once
        // and let the screen show a half-emptied cart.
        QCOMPARE(changes.count(), 1);
        QVERIFY(gated.state().isEmpty());
        QVERIFY(!gated.state().selectedId);
        QVERIFY(!gated.state().account);
        QCOMPARE(gated.state().customerName, QStringLiteral("Next customer"));
        QCOMPARE(gated.state().customerPhone, QStringLiteral("98450 12345"));
        QCOMPARE(gated.state().notes, QString());
    }
};

// The moc include has to follow the class: Q_OBJECT is used in a .cpp here, and without that
// generated code the test would not link.
POS_TEST_MAIN(CheckoutTest)
#include "checkout_test.moc"
