/*
 * Tests of the cart controller, run against a fixture that owns a database, a small catalog and
 * the controller itself. A test stocks the catalog, awaits calls on the cart, then compares its
 * state, often as text: "teax9@900-7200" is nine of tea at a unit price of 900 less a line
 * discount of 7200. Prices are whole minor units. Stock refusals arrive as exceptions and are
 * turned into their sentence, so a data row can hold the expected wording. The last test puts the
 * same controller behind providers to check that the derived bill follows it.
 */
#include "core/db/db_provider.h"
#include "core/db/terminal_config_provider.h"
#include "features/cart/cart_providers.h"
#include "features/cart_state/stock_exception.h"
#include "features/catalog/catalog_search_index.h"
#include "features/gate/backend_provider.h"

#include <QSignalSpy>
#include <QtTest>

#include "features/cart/cart_fixture.h"
#include "support/pending_task.h"
#include "support/stub_backend_api.h"
#include "support/test_main.h"

using namespace pos;
using pos::test::await;
using pos::test::CartFixture;
using pos::test::ItemSpec;

namespace {

// Runs fn and gives back the sentence of a StockException, or an empty string when nothing is
// thrown, so empty means the call was accepted. An exception of another type is not caught here
// and still fails the test.
QString stockError(const std::function<void()>& fn)
{
    try {
        fn();
    } catch (const StockException& e) {
        return e.message();
    }
    return {};
}

} // namespace

class CartControllerTest : public QObject {
    Q_OBJECT

    test::StubBackendApi m_api;
    // Declared after m_api, which it is built on, so it is also destroyed before it.
    std::unique_ptr<CartFixture> f;

private slots:
    // Qt Test calls this before each test function and again for each data row, so no row sees the
    // cart or stock left by another.
    void init() { f = std::make_unique<CartFixture>(m_api); }
    void cleanup() { f.reset(); }

    void addChecksSellableStock_data()
    {
        QTest::addColumn<bool>("tracks");
        // No value stands for a tracked item without a stock row, which counts as nothing to sell.
        QTest::addColumn<std::optional<qint64>>("available");
        QTest::addColumn<int>("unsent");
        QTest::addColumn<int>("adds");
        QTest::addColumn<int>("qty");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("untracked, three adds") << false << std::optional<qint64>() << 0 << 3 << 3 << QString();
        // Two on hand less one sold but unsent leaves one: the first add passes, the second
        // throws, and the cart stays at 1.
        QTest::newRow("one left after unsent") << true << std::optional<qint64>(2) << 1 << 2 << 1 << "Only 1 of Tea in stock.";
        QTest::newRow("all unsent") << true << std::optional<qint64>(1) << 1 << 1 << 0 << "Tea is out of stock.";
        QTest::newRow("tracked, no stock row") << true << std::optional<qint64>() << 0 << 1 << 0 << "Tea is out of stock.";
        // 1 - 3 is -2, yet the sentence is the plain out-of-stock one and shows no number.
        QTest::newRow("oversold names no negative") << true << std::optional<qint64>(1) << 3 << 1 << 0 << "Tea is out of stock.";
        QTest::newRow("exactly enough") << true << std::optional<qint64>(3) << 0 << 3 << 3 << QString();
    }
    // The failing add throws the sentence and leaves the line as it was.
    void addChecksSellableStock()
    {
        QFETCH(bool, tracks);
        QFETCH(std::optional<qint64>, available);
        QFETCH(int, unsent);
        QFETCH(int, adds);
        QFETCH(int, qty);
        QFETCH(QString, sentence);
        f->stock({ItemSpec{QStringLiteral("tea"), QStringLiteral("Tea"), 1000, tracks, available}});
        if (unsent > 0) {
            f->sellUnsent(QStringLiteral("tea"), unsent);
        }
        QString error;
        // Stops at the first refusal, so the error compared below comes from the add that first
        // went over the limit.
        for (int i = 0; i < adds && error.isEmpty(); ++i) {
            error = stockError([&] { await(f->cart->addById(QStringLiteral("tea"))); });
        }
        QCOMPARE(error, sentence);
        // The count is of units, not lines: three adds of tea make one line and a count of 3.
        QCOMPARE(f->state().itemCount(), qty);
        if (qty > 0) {
            QCOMPARE(f->state().selectedId, std::optional<QString>(QStringLiteral("tea")));
        }
    }

    void addByCodeFindsBarcodeVariantsThenSku_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("found");
        QTest::newRow("exact barcode") << "8901234567890"
                                       << "tea";
        QTest::newRow("padded") << "  8901234567890 "
                                << "tea";
        // The rice spec gives no SKU, so the one matched here comes from the fixture.
        QTest::newRow("SKU, other case") << "sku-rice"
                                         << "rice";
        QTest::newRow("nothing") << "nothing-like-it"
                                 << "";
        QTest::newRow("blank") << "   "
                               << "";
    }
    void addByCodeFindsBarcodeVariantsThenSku()
    {
        QFETCH(QString, code);
        QFETCH(QString, found);
        f->stock({ItemSpec{QStringLiteral("tea"), QStringLiteral("Tea"), 1000, false, {}, {QStringLiteral("8901234567890")}},
            ItemSpec{QStringLiteral("rice"), QStringLiteral("Rice"), 5000}});
        // Attached after stocking, so it counts only what the lookup causes: one change for a hit,
        // none for a miss. A miss must not notify the screens.
        QSignalSpy changes(f->cart.get(), &Notifier::changed);
        const std::optional<CatalogEntry> entry = await(f->cart->addByCode(code));
        QCOMPARE(entry ? entry->id() : QString(), found);
        QCOMPARE(f->lines(), found.isEmpty() ? QStringList() : QStringList{found + (found == "tea" ? "x1@1000-0" : "x1@5000-0")});
        QCOMPARE(changes.count(), found.isEmpty() ? 0 : 1);
    }

    // The whole code rule through the controller: barcode, SKU, then the
    // search for a typed word; a label never falls back on the search.
    void addLookedUp_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("fromScanner");
        QTest::addColumn<QString>("found");
        QTest::addColumn<int>("match");
        QTest::addColumn<int>("searchHits");
        QTest::addColumn<bool>("logsMiss");
        QTest::newRow("barcode") << "8901234567890" << true << "tea" << int(CodeMatch::barcode) << 0 << false;
        QTest::newRow("SKU") << "sku-rice" << false << "rice" << int(CodeMatch::sku) << 0 << false;
        // "rice" is neither a barcode nor a SKU here, so the search decides. It hits both Brown
        // Rice and Rice, and the first in index order is added, not the closer name.
        QTest::newRow("typed word: first match") << "rice" << false << "brown" << int(CodeMatch::search) << 2 << false;
        QTest::newRow("scanned word") << "rice" << true << "" << int(CodeMatch::none) << 2 << true;
        // The digits sit inside tea's barcode, so the search has one hit, but part of a barcode is
        // not enough to add an item. The hit is still reported, and the miss is logged.
        QTest::newRow("typed digits inside a barcode") << "1234567" << false << "" << int(CodeMatch::none) << 1 << true;
        QTest::newRow("no match") << "coffee" << false << "" << int(CodeMatch::none) << 0 << true;
    }
    void addLookedUp()
    {
        QFETCH(QString, code);
        QFETCH(bool, fromScanner);
        QFETCH(QString, found);
        QFETCH(int, match);
        QFETCH(int, searchHits);
        QFETCH(bool, logsMiss);
        const QList<ItemSpec> specs{
            ItemSpec{QStringLiteral("tea"), QStringLiteral("Tea"), 1000, false, {}, {QStringLiteral("8901234567890")}},
            ItemSpec{QStringLiteral("rice"), QStringLiteral("Rice"), 5000},
            ItemSpec{QStringLiteral("brown"), QStringLiteral("Brown Rice"), 7000}};
        f->stock(specs);
        // Catalog order: by name.
        QList<CatalogEntry> entries;
        // The index is handed its entries in this order, and the "first match" row depends on it.
        // Each id was stocked just above, so the result can be dereferenced.
        for (const char* id : {"brown", "rice", "tea"}) {
            entries.append(*await(f->db->entryById(QString::fromLatin1(id))));
        }
        const auto index = std::make_shared<const CatalogSearchIndex>(entries);
        const CodeLookupResult r = await(f->cart->addLookedUp(code, index, fromScanner));
        QCOMPARE(r.entry ? r.entry->id() : QString(), found);
        QCOMPARE(int(r.match), match);
        QCOMPARE(r.searchHits, qsizetype(searchHits));
        QCOMPARE(r.logsMiss, logsMiss);
        QCOMPARE(f->state().itemCount(), found.isEmpty() ? 0 : 1);
    }

    void quantityKeepsOrCapsTheDiscount_data()
    {
        QTest::addColumn<int>("qty");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("raised keeps it") << 3 << QStringList{"dal x3@300-500"};
        // Two at 300 make 600, which leaves room for the discount of 500. At three the line is 900
        // and 500 still fits; at one it is 300, so the discount drops to 300 and the line costs
        // nothing.
        QTest::newRow("lowered caps it") << 1 << QStringList{"dal x1@300-300"};
        // Setting zero does not remove the line.
        QTest::newRow("zero changes nothing") << 0 << QStringList{"dal x2@300-500"};
        QTest::newRow("negative changes nothing") << -4 << QStringList{"dal x2@300-500"};
    }
    void quantityKeepsOrCapsTheDiscount()
    {
        QFETCH(int, qty);
        QFETCH(QStringList, lines);
        f->stock({ItemSpec{QStringLiteral("dal"), QStringLiteral("Dal"), 300}});
        await(f->cart->addById(QStringLiteral("dal")));
        await(f->cart->addById(QStringLiteral("dal")));
        f->cart->setDiscount(QStringLiteral("dal"), 500);
        await(f->cart->setQty(QStringLiteral("dal"), qty));
        // The rows are written with a space for reading; the fixture's text has none.
        for (QString& l : lines) {
            l.remove(QLatin1Char(' '));
        }
        QCOMPARE(f->lines(), lines);
    }

    void setDiscountStaysWithinTheLine()
    {
        f->stock({ItemSpec{QStringLiteral("dal"), QStringLiteral("Dal"), 300},
            ItemSpec{QStringLiteral("oil"), QStringLiteral("Oil"), 900}});
        await(f->cart->addById(QStringLiteral("dal")));
        await(f->cart->addById(QStringLiteral("oil")));
        // 1000 is more than the line's 300 and is cut to 300. Below, -5 is raised to 0, and an id
        // not in the cart changes nothing.
        f->cart->setDiscount(QStringLiteral("dal"), 1000);
        QCOMPARE(f->lines(), (QStringList{"dalx1@300-300", "oilx1@900-0"}));
        f->cart->setDiscount(QStringLiteral("dal"), -5);
        QCOMPARE(f->lines(), (QStringList{"dalx1@300-0", "oilx1@900-0"}));
        f->cart->setDiscount(QStringLiteral("gone"), 10);
        QCOMPARE(f->lines(), (QStringList{"dalx1@300-0", "oilx1@900-0"}));
    }

    // Raising checks stock again; lowering never does; a variant that left
    // the catalog is not checked.
    void setQtyChecksStockOnlyWhenRaising()
    {
        f->stock({ItemSpec{QStringLiteral("tea"), QStringLiteral("Tea"), 1000, true, 3}});
        await(f->cart->addById(QStringLiteral("tea")));
        QCOMPARE(
            stockError([&] { await(f->cart->setQty(QStringLiteral("tea"), 4)); }), QStringLiteral("Only 3 of Tea in stock."));
        QCOMPARE(f->lines(), QStringList{"teax1@1000-0"});
        await(f->cart->setQty(QStringLiteral("tea"), 3));
        // Stocking again replaces the catalog under a cart that already holds three. With none
        // available, going down to two must still work, or a cashier could not reduce the line.
        f->stock({ItemSpec{QStringLiteral("tea"), QStringLiteral("Tea"), 1000, true, 0}});
        await(f->cart->setQty(QStringLiteral("tea"), 2));
        QCOMPARE(f->lines(), QStringList{"teax2@1000-0"});
        // With the catalog empty there is no stock figure to compare with, so even 50 is accepted
        // and the line keeps its price.
        f->stock({});
        await(f->cart->setQty(QStringLiteral("tea"), 50));
        QCOMPARE(f->lines(), QStringList{"teax50@1000-0"});
    }

    // Breaks (1 -> 900, 10 -> 800) over a base of 1000; the list price
    // follows the quantity and detaching restores the catalog price.
    void accountPriceBreaksAppliedAndRemoved()
    {
        f->stock({ItemSpec{QStringLiteral("tea"), QStringLiteral("Tea"), 1000},
            ItemSpec{QStringLiteral("oil"), QStringLiteral("Oil"), 500}});
        await(f->db->applyWholesale(test::wholesale()));
        // Oil goes in before the account and has no breaks, so its line should stay at 500
        // throughout.
        await(f->cart->addById(QStringLiteral("oil")));
        await(f->cart->setAccount(QStringLiteral("acct-1")));
        await(f->cart->addById(QStringLiteral("tea")));
        QCOMPARE(f->lines(), (QStringList{"oilx1@500-0", "teax1@900-0"}));
        await(f->cart->setQty(QStringLiteral("tea"), 10));
        QCOMPARE(f->lines(), (QStringList{"oilx1@500-0", "teax10@800-0"}));
        // The discount is capped at the line, 10 x 800 = 8000. Lowering to nine caps it again at
        // the price still on the line, 9 x 800 = 7200, and only then does the price move to the
        // 900 break. Repricing first would allow 8100 and leave 8000.
        f->cart->setDiscount(QStringLiteral("tea"), 8500);
        await(f->cart->setQty(QStringLiteral("tea"), 9));
        QCOMPARE(f->lines(), (QStringList{"oilx1@500-0", "teax9@900-7200"}));
        f->cart->setPoRef(QStringLiteral("PO-7"));
        // Switching from one account to another keeps the order reference; only detaching, below,
        // clears it.
        await(f->cart->setAccount(QStringLiteral("acct-2")));
        QCOMPARE(f->state().poRef, QStringLiteral("PO-7"));
        // Back at 1000 the line is worth 9000, so the discount of 7200 still fits and is left
        // alone.
        await(f->cart->setAccount(std::nullopt));
        QCOMPARE(f->lines(), (QStringList{"oilx1@500-0", "teax9@1000-7200"}));
        QVERIFY(!f->state().account);
        QCOMPARE(f->state().poRef, QString());
    }

    void accountWithoutStoredListStaysAtBasePrices()
    {
        f->stock({ItemSpec{QStringLiteral("tea"), QStringLiteral("Tea"), 1000}});
        await(f->db->applyWholesale(test::wholesale()));
        await(f->cart->addById(QStringLiteral("tea")));
        // This account is stored but its price list is not: it attaches all the same, with an
        // empty price list.
        await(f->cart->setAccount(QStringLiteral("acct-3")));
        QCOMPARE(f->lines(), QStringList{"teax1@1000-0"});
        QCOMPARE(f->state().account->row.legalName, QStringLiteral("Lost List Ltd"));
        QVERIFY(!f->state().account->priceList);
        // An unknown id is no error; it leaves the cart with no account, dropping the one attached
        // before.
        await(f->cart->setAccount(QStringLiteral("no-such-account")));
        QVERIFY(!f->state().account);
    }

    // A line scanned while the account loads is priced on it, not lost.
    void changesWhileAnAccountLoadsSurvive()
    {
        f->stock({ItemSpec{QStringLiteral("tea"), QStringLiteral("Tea"), 1000}});
        await(f->db->applyWholesale(test::wholesale()));
        test::PendingTask<void> attach(f->cart->setAccount(QStringLiteral("acct-1")));
        // Set after the attach has started and before it is waited for. The attach must therefore
        // add the account to the cart as it then stands; writing back a copy taken at the start
        // would lose the name.
        f->cart->setCustomer(QStringLiteral("Ravi"));
        QVERIFY(attach.wait(pos::test::kWaitMs));
        await(f->cart->addById(QStringLiteral("tea")));
        QCOMPARE(f->lines(), QStringList{"teax1@900-0"});
        QCOMPARE(f->state().customerName, QStringLiteral("Ravi"));
    }

    void removeAndSelection_data()
    {
        QTest::addColumn<QString>("removed");
        QTest::addColumn<std::optional<QString>>("selected");
        // Adding selects the line, so oil, added last, is selected. Removing it clears the
        // selection and does not move it to tea.
        QTest::newRow("selected line") << "oil" << std::optional<QString>();
        QTest::newRow("other line") << "tea" << std::optional<QString>(QStringLiteral("oil"));
        QTest::newRow("no such line") << "ghee" << std::optional<QString>(QStringLiteral("oil"));
    }
    void removeAndSelection()
    {
        QFETCH(QString, removed);
        QFETCH(std::optional<QString>, selected);
        f->stock({ItemSpec{QStringLiteral("tea"), QStringLiteral("Tea"), 1000},
            ItemSpec{QStringLiteral("oil"), QStringLiteral("Oil"), 500}});
        await(f->cart->addById(QStringLiteral("tea")));
        await(f->cart->addById(QStringLiteral("oil")));
        f->cart->remove(removed);
        QCOMPARE(f->state().selectedId, selected);
    }

    void setCustomerReplacesOnlyWhatIsGiven()
    {
        f->cart->setCustomer(QStringLiteral(" Ravi "), QStringLiteral("98450 12345"), QStringLiteral("gift"));
        // No value means keep, while an empty string is a value and clears the notes. The name
        // also keeps its outer spaces, as the cart does not trim it.
        f->cart->setCustomer(std::nullopt, std::nullopt, QString());
        QCOMPARE(f->state().customerName, QStringLiteral(" Ravi "));
        QCOMPARE(f->state().customerPhone, QStringLiteral("98450 12345"));
        QCOMPARE(f->state().notes, QString());
    }

    // The derived bill follows the lines and the basis: the terminal's flag
    // (true while unpaired), replaced by the account's price list.
    void billFollowsCartAndBasis()
    {
        test::CartFixture unpaired(m_api, false);
        ProviderContainer c;
        // The empty deleters make these borrowed pointers: the fixture keeps ownership. It is
        // declared before the container, so it outlives it; the other order would leave the
        // container with dangling pointers.
        c.overrideWith(dbProvider, std::shared_ptr<AppDb>(unpaired.db.db.get(), [](AppDb*) {}));
        c.overrideWith(cartControllerProvider, std::shared_ptr<CartController>(unpaired.cart.get(), [](CartController*) {}));
        const auto basis = c.read(billIncludesTaxProvider);
        const auto bill = c.read(cartBillProvider);
        // Waits until the configuration has loaded, so that the true below is the answer for an
        // unpaired terminal and not just for one still loading.
        POS_TRY_VERIFY(c.read(terminalConfigProvider)->state().hasValue());
        QCOMPARE(basis->state(), true);

        unpaired.db.pair();
        // Run after pairing, as the UPDATE needs a terminal row to change. The flag reaches the
        // provider through the changed table and not by a direct call, hence the polling check
        // after it.
        const auto exclusive = [](Connection& conn) {
            conn.execute(QStringLiteral("UPDATE terminal_config SET prices_include_tax = 0"));
            conn.markChanged(QStringLiteral("terminal_config"));
        };
        test::runNow(*unpaired.db, exclusive);
        POS_TRY_COMPARE(basis->state(), false);
        unpaired.stock({ItemSpec{QStringLiteral("tea"), QStringLiteral("Tea"), 1000}});
        await(unpaired.cart->addById(QStringLiteral("tea")));
        // Prices now exclude tax, so 180 is added to the 1000.
        QCOMPARE(bill->state().value->totalMinor, 1180);
        // This price list includes tax, which overrides the terminal's flag: tea costs 900 on the
        // account and the bill is exactly 900, with nothing added.
        await(unpaired.db->applyWholesale(test::wholesale(true)));
        await(unpaired.cart->setAccount(QStringLiteral("acct-1")));
        QCOMPARE(basis->state(), true);
        QCOMPARE(bill->state().value->totalMinor, 900);
        // Clearing drops the account along with the lines, so the basis falls back to the
        // terminal's own flag.
        unpaired.cart->clear();
        QCOMPARE(bill->state().value->totalMinor, 0);
        QCOMPARE(basis->state(), false);
    }
};

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// below, after the class.
POS_TEST_MAIN(CartControllerTest)
#include "cart_controller_test.moc"
