/*
 * Holds and recalls bills through a cart controller on a fresh database, and checks the cart and
 * the stored rows afterwards. A hold writes the cart as labelled JSON and empties it; a recall
 * reads that text back and reprices it, but its row stays stored until the cart lets the bill go.
 * Therefore held() gives the bills on offer, while a read of the whole table also shows the one in
 * the cart. A credit stub that answers on demand keeps a checkout suspended, so that other
 * operations can be tried during it.
 */
#include "features/cart/held_bill_payload.h"
#include "features/checkout/checkout.h"
#include "features/checkout/checkout_exception.h"
#include "utils/record_format_exception.h"

#include <QtTest>

#include "features/cart/cart_fixture.h"
#include "support/pending_task.h"
#include "support/stub_backend_api.h"
#include "support/test_main.h"

#include <QCoroSignal>

using namespace pos;
using pos::test::await;
using pos::test::CartFixture;
using pos::test::ItemSpec;

namespace {

// The expected refusals: this one while a checkout runs, the next one while a hold or recall runs.
const QString kWaitForPayment = QStringLiteral("Wait until the payment is finished.");
const QString kWaitForParking = QStringLiteral("Wait until the bill is held or recalled.");

// Answers the credit check only when the test lets it: a slow connection.
class SlowCreditApi : public test::StubBackendApi {
public:
    // Emitting its changed signal lets the waiting credit check go on. A signal emitted before the
    // check waits is lost.
    Notifier answer;
    int asked = 0;

    QCoro::Task<AccountCredit> accountCredit(QString) override
    {
        // Counted before the wait, with no return to the event loop in between. A test that polls
        // until this is 1 therefore knows that the check is already listening for the signal.
        ++asked;
        co_await qCoro(&answer, &Notifier::changed);
        AccountCredit credit;
        // Far above any total in these tests, so credit is never the reason for a refusal.
        credit.availableMinor = 100000000;
        co_return credit;
    }
};

// The message a task was refused with. A task that succeeded or failed with another exception
// gives the fallback text, so the comparison fails with a readable difference.
template <class T>
QString refusal(const test::PendingTask<T>& task)
{
    const std::optional<CheckoutException> e = task.template failure<CheckoutException>();
    return e ? e->message() : QStringLiteral("(not refused)");
}

} // namespace

class HeldBillsTest : public QObject {
    Q_OBJECT

    SlowCreditApi m_api;
    // Declared after m_api and so destroyed before it, because the cart inside calls that api.
    std::unique_ptr<CartFixture> f;

    // The bills on offer, newest first. A bill that was recalled into the cart is left out
    // although its row is still stored.
    std::vector<HeldBillRow> held()
    {
        const auto read = [](Connection& c) { return HeldBillStore::heldBillsIn(c); };
        return test::runNow(*f->db, read);
    }
    // Stores a bill with any text, also one the cart would never write. It is dated a day back, so
    // it sorts behind every bill held during the test.
    void storeHeld(const QString& id, const QString& payload)
    {
        const auto insert = [id, payload, at = f->db.clock.now()](Connection& c) {
            HeldBillStore::holdBillIn(c, id, at.addDays(-1), QStringLiteral("old"), payload);
        };
        test::runNow(*f->db, insert);
    }

private slots:
    void init()
    {
        // The stub lives as long as the test object, so its count would otherwise carry over from
        // an earlier test.
        m_api.asked = 0;
        f = std::make_unique<CartFixture>(m_api);
        f->stock({ItemSpec{QStringLiteral("tea"), QStringLiteral("Tea"), 1000},
            ItemSpec{QStringLiteral("oil"), QStringLiteral("Oil"), 500},
            ItemSpec{QStringLiteral("dal"), QStringLiteral("Dal"), 250}});
        await(f->db->applyWholesale(test::wholesale()));
    }
    void cleanup() { f.reset(); }

    void labelNamesAccountFirstLineCountAndTotal_data()
    {
        QTest::addColumn<QStringList>("variants");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("label");
        // Totals are tax-inclusive sums: 10.00 for tea, and 5.00 + 10.00 for oil and tea. On the
        // account tea costs 9.00, so the third row gives 9.00 + 5.00 + 2.50 = 16.50. The name is
        // that of the line added first, and the count covers the others.
        QTest::newRow("one line") << QStringList{"tea"} << QString() << "Tea - ₹10.00";
        QTest::newRow("two lines") << QStringList{"oil", "tea"} << QString() << "Oil +1 more - ₹15.00";
        QTest::newRow("three lines on an account") << QStringList{"tea", "oil", "dal"} << "acct-1"
                                                   << "Kaveri Traders: Tea +2 more - ₹16.50";
    }
    void labelNamesAccountFirstLineCountAndTotal()
    {
        QFETCH(QStringList, variants);
        QFETCH(QString, account);
        QFETCH(QString, label);
        for (const QString& v : variants) {
            await(f->cart->addById(v));
        }
        // Set after the lines, so the tea already in the cart has to be repriced from 1000 to 900.
        if (!account.isEmpty()) {
            await(f->cart->setAccount(account));
        }
        await(f->cart->hold());
        QVERIFY(f->state().isEmpty());
        QCOMPARE(held().size(), size_t(1));
        QCOMPARE(held().front().label, label);
    }

    // The stored text, key for key and in order.
    void payloadKeysInOrder()
    {
        await(f->cart->addById(QStringLiteral("tea")));
        await(f->cart->setAccount(QStringLiteral("acct-1")));
        f->cart->setDiscount(QStringLiteral("tea"), 50);
        f->cart->setCustomer(QStringLiteral(" Ravi "), QStringLiteral("98450"), QStringLiteral("note"));
        f->cart->setPoRef(QStringLiteral("PO-1 "));
        await(f->cart->hold());
        // The unit price is the account's 900, and the base price keeps the catalog's 1000 so that
        // a later recall can price the line without the account. The customer name and the order
        // reference keep their outer spaces.
        QCOMPARE(held().front().payloadJson,
            QStringLiteral(
                R"({"items":[{"variant_id":"tea","sku":"SKU-TEA","name":"Tea","unit_price_minor":900,)"
                R"("base_price_minor":1000,"tax_rate_bps":1800,"qty":1,"discount_minor":50}],)"
                R"("customer_name":" Ravi ","customer_phone":"98450","notes":"note","account_id":"acct-1","po_ref":"PO-1 "})"));

        await(f->cart->addById(QStringLiteral("oil")));
        await(f->cart->hold());
        // Without an account both keys are still written, as null and as an empty text. It also
        // shows that the first hold took its account and reference out of the cart.
        QVERIFY(held().front().payloadJson.contains(QStringLiteral(R"("account_id":null,"po_ref":"")")));
    }

    void holdingAnEmptyCartStoresNothing()
    {
        // Run twice: the macro checks only the type of the exception, and the second call reads
        // its message.
        QVERIFY_THROWS_EXCEPTION(CheckoutException, await(f->cart->hold()));
        try {
            await(f->cart->hold());
        } catch (const CheckoutException& e) {
            QCOMPARE(e.message(), QStringLiteral("There is nothing to hold."));
        }
        QVERIFY(held().empty());
    }

    // Round trip: lines, texts and the account's prices come back; the held
    // bill is gone.
    void recallIntoEmptyCart()
    {
        await(f->cart->addById(QStringLiteral("tea")));
        // Quantity 10 reaches the second step of the account's list, so tea is 800 each once the
        // account is set. Oil is not on that list and keeps 500.
        await(f->cart->setQty(QStringLiteral("tea"), 10));
        await(f->cart->addById(QStringLiteral("oil")));
        await(f->cart->setAccount(QStringLiteral("acct-1")));
        f->cart->setCustomer(QStringLiteral("Ravi"), QStringLiteral("98450 12345"), QStringLiteral("rush"));
        f->cart->setPoRef(QStringLiteral("PO-9"));
        // Copied before the hold, which empties the cart.
        const CartState before = f->state();
        await(f->cart->hold());
        await(f->cart->recall(held().front()));
        QCOMPARE(f->lines(), (QStringList{"teax10@800-0", "oilx1@500-0"}));
        QCOMPARE(f->state().items, before.items);
        QCOMPARE(f->state().account->row.id, QStringLiteral("acct-1"));
        QCOMPARE(f->state().customerName, QStringLiteral("Ravi"));
        QCOMPARE(f->state().customerPhone, QStringLiteral("98450 12345"));
        QCOMPARE(f->state().notes, QStringLiteral("rush"));
        QCOMPARE(f->state().poRef, QStringLiteral("PO-9"));
        // No line is selected after a recall, although lines were added before the hold.
        QVERIFY(!f->state().selectedId);
        QVERIFY(held().empty());
    }

    // The bill in progress becomes the newest held bill; the recalled one goes.
    void recallIntoNonEmptyCartHoldsItFirst()
    {
        await(f->cart->addById(QStringLiteral("tea")));
        await(f->cart->hold());
        const HeldBillRow first = held().front();
        // Gives the two holds different times, so their order is certain.
        f->db.clock.advanceSecs(5);
        await(f->cart->addById(QStringLiteral("oil")));
        await(f->cart->recall(first));
        QCOMPARE(f->lines(), QStringList{"teax1@1000-0"});
        const auto rows = held();
        QCOMPARE(rows.size(), size_t(1));
        // The one row left is a new bill for the oil; the tea bill is in the cart and off the
        // list.
        QVERIFY(rows.front().id != first.id);
        QCOMPARE(rows.front().label, QStringLiteral("Oil - ₹5.00"));
    }

    // A line held at 800 on quantity 10 (base 1000), without a stored base
    // price in one case; the account still there or gone.
    void recallRepricesOnTheAccountAsItIsNow_data()
    {
        QTest::addColumn<QString>("accountId");
        QTest::addColumn<bool>("withBase");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("poRef");
        // With the account, quantity 10 is priced from its list at 800. Without it the line falls
        // back to its base price of 1000 and the order reference is dropped. With no base price
        // either, the held 800 is the only price known and stays.
        QTest::newRow("account still there") << "acct-1" << true << "teax10@800-0"
                                             << "PO-1";
        QTest::newRow("account gone") << "acct-removed" << true << "teax10@1000-0"
                                      << "";
        QTest::newRow("no base price stored, no account") << "acct-removed" << false << "teax10@800-0"
                                                          << "";
    }
    void recallRepricesOnTheAccountAsItIsNow()
    {
        QFETCH(QString, accountId);
        QFETCH(bool, withBase);
        QFETCH(QString, line);
        QFETCH(QString, poRef);
        // The key comes with its own comma, so the text is valid JSON with or without it.
        const QString base = withBase ? QStringLiteral(R"("base_price_minor":1000,)") : QString();
        storeHeld(QStringLiteral("h1"),
            QStringLiteral(R"({"items":[{"variant_id":"tea","sku":"SKU-TEA","name":"Tea","unit_price_minor":800,%1)"
                           R"("tax_rate_bps":1800,"qty":10,"discount_minor":0}],"customer_name":null,"customer_phone":"",)"
                           R"("notes":"","account_id":"%2","po_ref":"PO-1"})")
                .arg(base, accountId));
        await(f->cart->recall(held().front()));
        QCOMPARE(f->lines(), QStringList{line});
        QCOMPARE(f->state().poRef, poRef);
        QCOMPARE(f->state().account.has_value(), accountId == QLatin1String("acct-1"));
        QVERIFY(held().empty());
    }

    // A damaged bill fails the recall after the cart in progress was held;
    // the damaged one stays stored.
    void damagedPayloadFailsAndKeepsBoth_data()
    {
        QTest::addColumn<QString>("payload");
        // Three kinds of damage: text that does not parse, a line that lacks a required key, and a
        // key with a value of the wrong type.
        QTest::newRow("not JSON") << "{items:";
        QTest::newRow("line without qty")
            << R"({"items":[{"variant_id":"tea","sku":"S","name":"Tea","unit_price_minor":800,"tax_rate_bps":0,"discount_minor":0}]})";
        QTest::newRow("items not a list") << R"({"items":3})";
    }
    void damagedPayloadFailsAndKeepsBoth()
    {
        QFETCH(QString, payload);
        storeHeld(QStringLiteral("bad"), payload);
        await(f->cart->addById(QStringLiteral("oil")));
        // The damaged bill is the only one held at this point, so front() is that bill. The recall
        // parks the oil before it reads the payload, which is why the cart is empty although the
        // recall fails.
        QVERIFY_THROWS_EXCEPTION(RecordFormatException, await(f->cart->recall(held().front())));
        QVERIFY(f->state().isEmpty());
        const auto rows = held();
        // The oil is the newer bill, and the damaged one comes last because of its earlier date.
        QCOMPARE(rows.size(), size_t(2));
        QCOMPARE(rows.back().id, QStringLiteral("bad"));
    }

    // A recalled bill stays stored, off the list, while the cart holds it
    // (a line scanned since), and goes once the cart lets it go; a bill held
    // before it is never touched.
    void recalledBillStaysStoredUntilTheCartLetsItGo_data()
    {
        QTest::addColumn<QString>("settle");
        QTest::addColumn<QStringList>("stored"); // every stored bill, oldest first
        QTest::addColumn<QStringList>("listed");
        const QString dal = QStringLiteral("Dal - ₹2.50");
        const QString both = QStringLiteral("Tea +1 more - ₹15.00");
        QTest::newRow("paid") << "pay" << QStringList{dal} << QStringList{dal};
        // The new bill replaces the recalled tea bill instead of adding to it: tea and the oil
        // scanned since make 15.00, and no "Tea - ₹10.00" row is left.
        QTest::newRow("held again") << "hold" << QStringList{dal, both} << QStringList{both, dal};
        QTest::newRow("cleared") << "clear" << QStringList{dal} << QStringList{dal};
        QTest::newRow("every line removed") << "remove" << QStringList{dal} << QStringList{dal};
        // Here the dal bill moves into the cart, so it is stored but not listed, while tea and oil
        // are parked as a new bill.
        QTest::newRow("another one recalled") << "recall" << QStringList{dal, both} << QStringList{both};
    }
    void recalledBillStaysStoredUntilTheCartLetsItGo()
    {
        QFETCH(QString, settle);
        QFETCH(QStringList, stored);
        QFETCH(QStringList, listed);
        // Reads the table itself, so it includes the bill that is in the cart, which held() leaves
        // out.
        const auto storedLabels = [this] { return test::pluck(f->db.rows<HeldBills>(), &HeldBillRow::label); };
        await(f->cart->addById(QStringLiteral("dal")));
        await(f->cart->hold());
        f->db.clock.advanceSecs(5);
        await(f->cart->addById(QStringLiteral("tea")));
        await(f->cart->hold());
        // Taken while both bills are listed; dal is the older one and so the last.
        const HeldBillRow dalBill = held().back();
        await(f->cart->recall(held().front()));
        await(f->cart->addById(QStringLiteral("oil")));
        // The difference between the two reads: the tea bill is off the list but its row is still
        // there, with the label it was held under and without the oil.
        QCOMPARE(test::pluck(held(), &HeldBillRow::label), QStringList{QStringLiteral("Dal - ₹2.50")});
        QCOMPARE(storedLabels(), (QStringList{QStringLiteral("Dal - ₹2.50"), QStringLiteral("Tea - ₹10.00")}));

        // A bill held from here on is newer than the dal and tea bills, which fixes the order of
        // the expected lists.
        f->db.clock.advanceSecs(5);
        if (settle == QLatin1String("pay")) {
            f->cart->setCustomer(std::nullopt, QStringLiteral("9845012345"));
            // 1000 for tea and 500 for oil, paid exactly with 1500 in cash.
            const qint64 total = priceCart(f->state().items, true).totalMinor;
            await(f->cart->checkout({NewPayment{QStringLiteral("cash"), total, {}}}));
            QCOMPARE(f->db.count(QStringLiteral("sales")), qint64(1));
        } else if (settle == QLatin1String("hold")) {
            await(f->cart->hold());
        } else if (settle == QLatin1String("clear")) {
            f->cart->clear();
        } else if (settle == QLatin1String("remove")) {
            f->cart->remove(QStringLiteral("tea"));
            // One line is left in the cart, so the recalled bill must still be stored. Only the
            // removal of the last line lets it go.
            QCOMPARE(storedLabels().size(), qsizetype(2));
            f->cart->remove(QStringLiteral("oil"));
        } else {
            await(f->cart->recall(dalBill));
            QCOMPARE(f->lines(), QStringList{"dalx1@250-0"});
        }
        // Polled, because clear() and remove() are not awaited here and the row may be deleted a
        // little later.
        POS_TRY_COMPARE(storedLabels(), stored);
        QCOMPARE(test::pluck(held(), &HeldBillRow::label), listed);
    }

    // The till stops with a recalled bill in the cart: the next start offers
    // it again as it was held.
    void aRecalledBillComesBackAfterARestart()
    {
        await(f->cart->addById(QStringLiteral("tea")));
        await(f->cart->hold());
        await(f->cart->recall(held().front()));
        await(f->cart->addById(QStringLiteral("oil")));
        // The bill is in the cart now, so nothing is on offer until the restart.
        QVERIFY(held().empty());

        f->restart(m_api);
        QVERIFY(f->state().isEmpty());
        // The oil was scanned after the recall and never stored, so it is lost with the old cart;
        // the tea bill returns at 10.00.
        QCOMPARE(test::pluck(held(), &HeldBillRow::label), QStringList{QStringLiteral("Tea - ₹10.00")});
        await(f->cart->recall(held().front()));
        QCOMPARE(f->lines(), QStringList{"teax1@1000-0"});
        QVERIFY(held().empty());
        // The second recall keeps the row as well: the list is empty, yet one bill is stored.
        QCOMPARE(f->db.count(QStringLiteral("held_bills")), qint64(1));
    }

    // While a bill on account waits for its credit answer, Hold and Recall
    // are refused: the bill being paid is not parked (to be sold again) and
    // the recalled one loses no lines to the sale's clearing. The payment
    // then goes through and the held bill is still there.
    void holdAndRecallWaitForAPayment()
    {
        await(f->cart->addById(QStringLiteral("oil")));
        await(f->cart->hold());
        // A copy of the row, needed later to try the recall and to recognise the bill by its id.
        const HeldBillRow parked = held().front();
        await(f->cart->addById(QStringLiteral("tea")));
        await(f->cart->setAccount(QStringLiteral("acct-1")));
        // One tea at the account's price, so 900.
        const qint64 total = priceCart(f->state().items, true).totalMinor;

        // Started but not awaited, since it cannot finish before the stub is told to answer.
        test::PendingTask<SavedSale> paying(f->cart->checkout({NewPayment{QStringLiteral("on_account"), total, {}}}));
        // From here on the checkout is suspended in the credit check, so the calls below really
        // meet a payment in progress.
        POS_TRY_COMPARE(m_api.asked, 1);
        QCOMPARE(f->cart->work().state(), CartWork::checkout);
        QCOMPARE(refusal(test::settle(f->cart->hold())), kWaitForPayment);
        QCOMPARE(refusal(test::settle(f->cart->recall(parked))), kWaitForPayment);
        QCOMPARE(
            refusal(test::settle(f->cart->checkout({NewPayment{QStringLiteral("on_account"), total, {}}}))), kWaitForPayment);
        // The three refused calls have left the cart as it was.
        QCOMPARE(f->lines(), QStringList{"teax1@900-0"});

        // Lets the credit check return, and the checkout goes on to save the sale.
        emit m_api.answer.changed();
        QVERIFY(paying.wait(pos::test::kWaitMs));
        QVERIFY(!paying.failed());
        // Only the tea was sold; nothing of the parked oil bill got into the sale.
        QCOMPARE(paying.value().sale.items.size(), qsizetype(1));
        QVERIFY(f->state().isEmpty());
        QCOMPARE(f->cart->work().state(), CartWork::none);
        const auto rows = held();
        QCOMPARE(rows.size(), size_t(1));
        QCOMPARE(rows.front().id, parked.id);
    }

    // A second hold or recall while the first still waits for the database
    // is refused, so the bill is parked once and recalled once.
    void holdAndRecallActOnce()
    {
        await(f->cart->addById(QStringLiteral("tea")));
        test::PendingTask<void> first(f->cart->hold());
        // The state is set as soon as the hold starts, before its first wait, so the next calls
        // are refused without any pause in between.
        QCOMPARE(f->cart->work().state(), CartWork::parking);
        QCOMPARE(refusal(test::settle(f->cart->hold())), kWaitForParking);
        // Even a checkout without payments gets the parking message, so the running hold is
        // checked before the payments are.
        QCOMPARE(refusal(test::settle(f->cart->checkout({}))), kWaitForParking);
        QVERIFY(first.wait(pos::test::kWaitMs));
        QVERIFY(!first.failed());
        QCOMPARE(held().size(), size_t(1));
        QVERIFY(f->state().isEmpty());

        const HeldBillRow row = held().front();
        // Both recalls get the same row. Had the second one run too, the tea could come back twice
        // or be parked again.
        test::PendingTask<void> recalling(f->cart->recall(row));
        QCOMPARE(refusal(test::settle(f->cart->recall(row))), kWaitForParking);
        QVERIFY(recalling.wait(pos::test::kWaitMs));
        QVERIFY(!recalling.failed());
        QCOMPARE(f->lines(), QStringList{"teax1@1000-0"});
        QVERIFY(held().empty());
        // The state must return to none, or every later hold, recall and checkout would be
        // refused.
        QCOMPARE(f->cart->work().state(), CartWork::none);
    }
};

POS_TEST_MAIN(HeldBillsTest)
#include "held_bills_test.moc"
