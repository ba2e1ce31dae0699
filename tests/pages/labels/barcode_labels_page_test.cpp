/*
 * Tests the barcode label page from a scan to the printed job, on a till with a fake backend and a
 * printer gateway the tests control. Products enter the till's label cart by scan, by search or
 * directly; the page shows its lines, and a print sends them through the gateway, removes what was
 * printed and keeps the rest. The tests check the cart's copies and variants next to the button,
 * status and message texts. Catalog, printers and saved setup are put in place before the page
 * opens, and later steps wait for a widget or an enabled button before they act.
 */
#include "features/catalog/catalog_providers.h"
#include "hardware/log/hardware_log_provider.h"
#include "hardware/printer/printer_setup_notifier.h"
#include "pages/labels/barcode_labels_page.h"
#include "pages/labels/copies_field.h"
#include "widgets/controls/busy_button.h"
#include "widgets/controls/dropdown.h"
#include "widgets/scanner/scan_listener.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QTcpServer>
#include <QToolButton>
#include <QtTest>

#include "labels_till.h"

#include "support/held_pool.h"
#include "support/scan_keys.h"

#include "support/test_main.h"

using namespace pos;
using fakebackend::BackendState;
using test::part;

namespace {

// Returns without waiting for the catalog, the printers or the cart lines to show, so each test
// waits for the part it needs. The window is activated because a widget gets the keyboard focus
// only in an active window. Declare the till before the page, which works on the till's container.
std::unique_ptr<BarcodeLabelsPage> openLabels(test::LabelsTill& till, QSize size = {1280, 720})
{
    auto page = std::make_unique<BarcodeLabelsPage>(till.container);
    page->resize(size);
    page->show();
    page->activateWindow();
    return page;
}

// The button's text doubles as the count of printable labels and reads "Printing…" while a job
// runs.
QString printText(QWidget* page) { return part<BusyButton>(page, QStringLiteral("labelPrint"))->text(); }
bool printEnabled(QWidget* page) { return part<BusyButton>(page, QStringLiteral("labelPrint"))->isEnabled(); }

// Plays a scanner with plain key events: type the code, wait until the hits show, then press
// Enter. Enter acts on what the search has found, so pressed too early it adds nothing, as the
// large catalog test shows. The code is typed into the field as it stands, so leftover text has to
// be cleared first.
void scan(QWidget* page, const QString& code)
{
    auto* search = part<QLineEdit>(page, QStringLiteral("labelSearch"));
    search->setFocus();
    QTest::keyClicks(search, code);
    // The catalog is read by then.
    POS_TRY_VERIFY(page->findChild<QWidget*>(QStringLiteral("labelHits"))->isVisible());
    QTest::keyClick(search, Qt::Key_Return);
}

// Keeps the order of the list, so one compare checks the number of lines, their order and the
// copies of each.
QList<int> copiesIn(const QList<LabelCartLine>& lines)
{
    QList<int> out;
    for (const LabelCartLine& l : lines) {
        out << l.copies;
    }
    return out;
}

} // namespace

// Tests that open a page build their own till, so the cart, the gateway's counters and the backend
// start fresh in each.
class BarcodeLabelsPageTest : public QObject {
    Q_OBJECT

private slots:
    void withoutThePermissionOnlyTheSentence()
    {
        // An empty list of permissions, where the other tests take the till's default. The search
        // field must not exist at all, which is stricter than being hidden or disabled.
        test::LabelsTill till(QStringList{});
        auto page = openLabels(till);
        auto* text = part<QLabel>(page.get(), QStringLiteral("barcodeLabelsNoPermission"));
        QCOMPARE(text->text(),
            QStringLiteral("Your role cannot print barcode labels. Ask a manager to sign in or to give you this permission."));
        QVERIFY(!page->findChild<QWidget*>(QStringLiteral("labelSearch")));
    }

    // A scan types the code and Enter into the focused search.
    void scansAndSearchesAdd()
    {
        test::LabelsTill till;
        auto page = openLabels(till);
        // The page has to give the search the focus by itself. This is checked before the first
        // scan because the helper sets the focus too and would hide a failure.
        POS_TRY_VERIFY(page->findChild<QWidget*>(QStringLiteral("labelSearch"))->hasFocus());
        POS_TRY_VERIFY(page->findChild<QWidget*>(QStringLiteral("labelPrinterPicker")));
        scan(page.get(), QStringLiteral("8901000000011"));
        POS_TRY_COMPARE(till.cart()->state().size(), 1);
        // An add empties the search. Otherwise the next code would be typed behind the old one and
        // match nothing.
        QCOMPARE(part<QLineEdit>(page.get(), QStringLiteral("labelSearch"))->text(), QString());
        // The same code again raises the copies of its line to 2 and makes no second line.
        scan(page.get(), QStringLiteral("8901000000011"));
        POS_TRY_COMPARE(copiesIn(till.cart()->state()), QList<int>{2});
        QCOMPARE(part<QLabel>(page.get(), QStringLiteral("labelListHeading"))->text(),
            QStringLiteral("Labels to print  ·  1 product, 2 labels"));

        // Two hits stay hits; a text in one name alone adds it.
        scan(page.get(), QStringLiteral("1 kg"));
        QCOMPARE(till.cart()->state().size(), 1);
        QVERIFY(page->findChild<QWidget*>(QStringLiteral("labelHit-dal")));
        QVERIFY(page->findChild<QWidget*>(QStringLiteral("labelHit-salt")));
        // Nothing was added, so "1 kg" is still in the field and has to go before "toor" is typed.
        part<QLineEdit>(page.get(), QStringLiteral("labelSearch"))->clear();
        scan(page.get(), QStringLiteral("toor"));
        POS_TRY_COMPARE(till.cart()->state().size(), 2);
        QCOMPARE(till.cart()->state().back().variantId, QStringLiteral("dal"));
    }

    void twoExactSkusAddNothing()
    {
        test::LabelsTill till;
        // The two differ in name and barcode but get the same SKU below. "soap" is then an exact
        // SKU match for both, ignoring case, so Enter cannot choose: it adds neither and keeps the
        // typed text for the user to pick a hit.
        QList<CatalogItem> items{test::shop::item(QStringLiteral("a"), QStringLiteral("Soap"), 100, {QStringLiteral("111")}),
            test::shop::item(QStringLiteral("b"), QStringLiteral("Soap Big"), 200, {QStringLiteral("222")})};
        items[0].sku = items[1].sku = QStringLiteral("SOAP");
        // Stored before the page opens, so the page finds these two items and not the till's usual
        // ones.
        test::await(till.container.read(dbProvider)->replaceCatalog(items, 2));
        auto page = openLabels(till);
        POS_TRY_VERIFY(page->findChild<QWidget*>(QStringLiteral("labelHits")));
        scan(page.get(), QStringLiteral("soap"));
        POS_TRY_VERIFY(page->findChild<QWidget*>(QStringLiteral("labelHit-b")));
        QVERIFY(till.cart()->state().isEmpty());
        QCOMPARE(part<QLineEdit>(page.get(), QStringLiteral("labelSearch"))->text(), QStringLiteral("soap"));
    }

    // A catalog too large to index on the screen's thread is indexed on the
    // bulk pool: while it is held a search finds nothing, as for a catalog
    // still loading; let go, the text typed meanwhile shows its product and
    // another's scanned code adds that one.
    void aLargeCatalogIsIndexedOffTheScreensThread()
    {
        test::LabelsTill till;
        QList<CatalogItem> items;
        for (int i = 1; i <= 2100; ++i) {
            // Numbers are padded to four digits so that names, ids and codes all have one length:
            // 50 becomes "0050", and 2050 gives the id v2050 and the code 890200002050.
            const QString n = QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'));
            items << test::shop::item(
                QStringLiteral("v") + n, QStringLiteral("Item ") + n, 1000, {QStringLiteral("89020000") + n}, true);
        }
        test::await(till.container.read(dbProvider)->replaceCatalog(items, 2));
        // Taken before the page opens, so that no indexing can start. The check that follows makes
        // sure the pool is really held; without it the test could pass for the wrong reason.
        test::HeldPool held;
        QVERIFY(held.held());
        auto page = openLabels(till);
        // The wait is for the product list itself, so an empty search below comes from the missing
        // index and not from a catalog still being read. value_or covers the time before the first
        // value.
        const auto catalog = till.container.watch(catalogProvider);
        POS_TRY_COMPARE(catalog->state().value.value_or(QList<Product>()).size(), 2100);
        QCoreApplication::processEvents();
        auto* search = part<QLineEdit>(page.get(), QStringLiteral("labelSearch"));
        search->setFocus();
        QTest::keyClicks(search, QStringLiteral("item 2050"));
        QVERIFY(!part<QWidget>(page.get(), QStringLiteral("labelHits"))->isVisible());
        // This Enter must not be kept for later. The cart ends with v1999 as its one line, so the
        // early press did not add v2050 once the pool was released.
        QTest::keyClick(search, Qt::Key_Return);
        QVERIFY(till.cart()->state().isEmpty());

        held.release();
        POS_TRY_VERIFY(page->findChild<QWidget*>(QStringLiteral("labelHit-v2050")));
        QVERIFY(part<QWidget>(page.get(), QStringLiteral("labelHits"))->isVisible());
        search->clear();
        // The shared start 89020000 followed by 1999, so the code belongs to v1999.
        scan(page.get(), QStringLiteral("890200001999"));
        POS_TRY_COMPARE(till.cart()->state().size(), 1);
        QCOMPARE(till.cart()->state().back().variantId, QStringLiteral("v1999"));
    }

    // Printed request lines leave the list and are reported; offline the
    // message says the server hears later.
    void printsReportsAndClears_data()
    {
        QTest::addColumn<bool>("offline");
        QTest::newRow("online") << false;
        QTest::newRow("offline") << true;
    }
    void printsReportsAndClears()
    {
        QFETCH(bool, offline);
        test::LabelsTill till;
        // The request on the backend and the cart line added below name the same id, product and
        // copies, so the page can show the request's title and report it as printed.
        till.fx.backend.update([](BackendState& s) {
            s.labelRequests
                = {test::labelRequestJson("lr_1", "GRN-7", Json::array({test::labelRequestLineJson("tea", "Assam Tea", 3)}))};
        });
        till.cart()->addRequest(QStringLiteral("lr_1"), {{QStringLiteral("tea"), 3}});
        till.cart()->add(QStringLiteral("salt"));
        auto page = openLabels(till);
        // 3 and not 4: the salt line has no barcode and adds nothing to the count.
        POS_TRY_COMPARE(printText(page.get()), QStringLiteral("Print 3 labels"));
        POS_TRY_VERIFY(printEnabled(page.get()));
        // The request comes from the backend, so it has to be on screen before the backend stops.
        // The offline case is about losing the connection between loading and printing.
        POS_TRY_VERIFY(part<QLabel>(page.get(), QStringLiteral("labelRequestTitle")));
        if (offline) {
            till.fx.backend.stop();
        }
        QTest::mouseClick(part<BusyButton>(page.get(), QStringLiteral("labelPrint")), Qt::LeftButton);
        // The printed line leaves in both cases. Keeping it while offline would invite printing
        // the same labels twice.
        POS_TRY_COMPARE(till.cart()->state().size(), 1);
        QCOMPARE(till.cart()->state().front().variantId, QStringLiteral("salt"));
        // The three copies go out as one job.
        QCOMPARE(till.gateway->jobs, 1);
        POS_TRY_VERIFY(!test::LabelsTill::shownMessage(page.get()).isEmpty());
        QCOMPARE(test::LabelsTill::shownMessage(page.get()),
            offline ? QStringLiteral("Sent 3 labels to the printer. The server will be told when the till is back online.")
                    : QStringLiteral("Sent 3 labels to the printer"));
        // A stopped backend receives no report, so the request is looked for in the online case
        // alone. One POST covers the request, not one for each copy.
        if (!offline) {
            QCOMPARE(till.fx.backend.requestsTo("POST", "/terminal/label-requests/lr_1/printed").size(), std::size_t(1));
        }
        // The salt line has no barcode: it stays with its note.
        QVERIFY(part<QLabel>(page.get(), QStringLiteral("labelLineNote"))->isVisible());
    }

    void messagesForOneAndTwoLines()
    {
        test::LabelsTill till;
        till.cart()->add(QStringLiteral("tea"));
        auto page = openLabels(till);
        POS_TRY_VERIFY(printEnabled(page.get()));
        QTest::mouseClick(part<BusyButton>(page.get(), QStringLiteral("labelPrint")), Qt::LeftButton);
        // A single label takes the singular, and with one line the message leaves out the number
        // of products.
        POS_TRY_COMPARE(test::LabelsTill::shownMessage(page.get()), QStringLiteral("Sent 1 label to the printer"));
        QVERIFY(till.cart()->state().isEmpty());

        till.cart()->add(QStringLiteral("tea"));
        till.cart()->add(QStringLiteral("dal"));
        // One tea and two dal make 3 labels for 2 products, and now the message names both
        // numbers.
        till.cart()->setCopies(QStringLiteral("dal"), 2);
        POS_TRY_VERIFY(printEnabled(page.get()));
        QTest::mouseClick(part<BusyButton>(page.get(), QStringLiteral("labelPrint")), Qt::LeftButton);
        POS_TRY_COMPARE(test::LabelsTill::shownMessage(page.get()), QStringLiteral("Sent 3 labels for 2 products to the printer"));
    }

    void aCancelledDialogChangesNothing()
    {
        test::LabelsTill till;
        // A gateway that cannot list printers leaves the choice to the device's print dialog. A
        // dialogAnswer of false plays the user cancelling it.
        till.gateway->canList = false;
        till.gateway->dialogAnswer = false;
        till.cart()->add(QStringLiteral("tea"));
        auto page = openLabels(till);
        POS_TRY_VERIFY(printEnabled(page.get()));
        POS_TRY_COMPARE(part<QLabel>(page.get(), QStringLiteral("labelPrinterStatus"))->text(),
            QStringLiteral("Uses this device's print dialog."));
        QTest::mouseClick(part<BusyButton>(page.get(), QStringLiteral("labelPrint")), Qt::LeftButton);
        // The dialog count is awaited first. The button was enabled before the click as well, so
        // waiting for it alone could pass before anything had happened.
        POS_TRY_COMPARE(till.gateway->dialogs, 1);
        POS_TRY_VERIFY(printEnabled(page.get()));
        QCOMPARE(copiesIn(till.cart()->state()), QList<int>{1});
        QCOMPARE(test::LabelsTill::shownMessage(page.get()), QString());
    }

    // A failure explains itself and "Try again" prints the same job.
    void aFailureOffersToTryAgain()
    {
        test::LabelsTill till;
        // Only the first attempt fails, so the retry can succeed with no change to the gateway.
        till.gateway->failOnce = QStringLiteral("paper out");
        till.cart()->add(QStringLiteral("tea"));
        auto page = openLabels(till);
        POS_TRY_VERIFY(printEnabled(page.get()));
        QTest::mouseClick(part<BusyButton>(page.get(), QStringLiteral("labelPrint")), Qt::LeftButton);
        POS_TRY_VERIFY(page->findChild<QWidget*>(QStringLiteral("connectPrinterDialog")));
        QWidget* dialog = page->findChild<QWidget*>(QStringLiteral("connectPrinterDialog"));
        QCOMPARE(part<QLabel>(dialog, QStringLiteral("appDialogTitle"))->text(), QStringLiteral("Printing failed"));
        QVERIFY(dialog->findChild<QWidget*>(QStringLiteral("problemDetailsCopy")));
        // While the dialog is open the job still counts as running, which keeps a second print
        // from being started behind it.
        QVERIFY(!printEnabled(page.get()));
        QCOMPARE(printText(page.get()), QStringLiteral("Printing…"));
        QTest::mouseClick(part<QWidget>(dialog, QStringLiteral("appDialogPrimary")), Qt::LeftButton);
        POS_TRY_COMPARE(test::LabelsTill::shownMessage(page.get()), QStringLiteral("Sent 1 label to the printer"));
        // Two attempts but one job: the gateway's count leaves out the failed one.
        QCOMPARE(till.gateway->jobs, 1);
        QVERIFY(till.cart()->state().isEmpty());
    }

    void noPrinterAsksToConnectOne()
    {
        test::LabelsTill till;
        till.gateway->printers.clear();
        till.cart()->add(QStringLiteral("tea"));
        auto page = openLabels(till);
        POS_TRY_COMPARE(part<QLabel>(page.get(), QStringLiteral("labelPrinterStatus"))->text(), QStringLiteral("No printer found."));
        // The button stays usable without a printer, because pressing it is what leads to the
        // dialog for connecting one.
        POS_TRY_VERIFY(printEnabled(page.get()));
        QTest::mouseClick(part<BusyButton>(page.get(), QStringLiteral("labelPrint")), Qt::LeftButton);
        POS_TRY_VERIFY(page->findChild<QWidget*>(QStringLiteral("connectPrinterDialog")));
        QWidget* dialog = page->findChild<QWidget*>(QStringLiteral("connectPrinterDialog"));
        // A failed print and a missing printer open a dialog of the same object name, so the title
        // is what tells them apart.
        QCOMPARE(part<QLabel>(dialog, QStringLiteral("appDialogTitle"))->text(), QStringLiteral("Connect a printer"));
        QTest::mouseClick(part<QWidget>(dialog, QStringLiteral("appDialogCancel")), Qt::LeftButton);
        // Cancelling ends the attempt: the button comes back, the line keeps its one copy and no
        // message appears.
        POS_TRY_VERIFY(printEnabled(page.get()));
        QCOMPARE(copiesIn(till.cart()->state()), QList<int>{1});
        QCOMPARE(test::LabelsTill::shownMessage(page.get()), QString());
    }

    void twoThousandLabelsAtMost()
    {
        test::LabelsTill till;
        // Four requests of 500 make 2000, and the dal line brings the sum to 2001, one over the
        // limit. All four ask for tea, yet each has to count in full and not be merged into one
        // line capped at 500.
        for (int i = 0; i < 4; ++i) {
            till.cart()->addRequest(QStringLiteral("r%1").arg(i), {{QStringLiteral("tea"), 500}});
        }
        till.cart()->add(QStringLiteral("dal"));
        auto page = openLabels(till);
        POS_TRY_COMPARE(printText(page.get()), QStringLiteral("Print 2001 labels"));
        QVERIFY(part<QLabel>(page.get(), QStringLiteral("labelTooMany"))->isVisible());
        QVERIFY(!printEnabled(page.get()));
        // Without dal the sum is exactly 2000, which may still be printed.
        till.cart()->remove(QStringLiteral("dal"));
        POS_TRY_COMPARE(printText(page.get()), QStringLiteral("Print 2000 labels"));
        QVERIFY(!part<QLabel>(page.get(), QStringLiteral("labelTooMany"))->isVisible());
        QVERIFY(printEnabled(page.get()));
    }

    void aLoneLineWithoutBarcode()
    {
        test::LabelsTill till;
        till.cart()->add(QStringLiteral("salt"));
        auto page = openLabels(till);
        POS_TRY_VERIFY(part<QLabel>(page.get(), QStringLiteral("labelLineNote"))->isVisible());
        // The list has a line, but none that can be printed, so the preview falls back to the text
        // that asks for a product and the count is 0.
        QVERIFY(page->findChild<QLabel*>(QStringLiteral("labelPreviewEmpty")));
        QCOMPARE(part<QLabel>(page.get(), QStringLiteral("labelPreviewEmpty"))->text(),
            QStringLiteral("Add a product to see its label"));
        QCOMPARE(printText(page.get()), QStringLiteral("Print 0 labels"));
        QVERIFY(!printEnabled(page.get()));
    }

    void stockOnHandAndTheCopiesField()
    {
        test::LabelsTill till;
        till.cart()->add(QStringLiteral("tea"));
        till.cart()->add(QStringLiteral("dal"));
        till.cart()->setCopies(QStringLiteral("dal"), 3);
        auto page = openLabels(till);
        POS_TRY_VERIFY(page->findChild<QWidget*>(QStringLiteral("labelPreview")));
        // Using the stock on hand sets the tea line to 500 and leaves dal's 3 alone.
        QTest::mouseClick(part<QToolButton>(page.get(), QStringLiteral("labelUseStock")), Qt::LeftButton);
        QCOMPARE(copiesIn(till.cart()->state()), (QList<int>{500, 3}));

        auto* field = part<CopiesField>(page.get(), QStringLiteral("copies-dal"));
        field->setFocus();
        field->selectAll();
        // 0 is not taken as a number of copies: the cart keeps 3 while it stands in the field, and
        // the field returns to 3 when it loses the focus.
        QTest::keyClicks(field, QStringLiteral("0"));
        QCOMPARE(copiesIn(till.cart()->state()), (QList<int>{500, 3}));
        part<QLineEdit>(page.get(), QStringLiteral("labelSearch"))->setFocus();
        POS_TRY_COMPARE(field->text(), QStringLiteral("3"));

        field->setFocus();
        field->selectAll();
        // The cart caps the value at 500 as it is typed, but the field keeps "999" until the focus
        // leaves. Rewriting the text earlier would disturb someone still typing.
        QTest::keyClicks(field, QStringLiteral("999"));
        QCOMPARE(copiesIn(till.cart()->state()), (QList<int>{500, 500}));
        QCOMPARE(field->text(), QStringLiteral("999"));
        part<QLineEdit>(page.get(), QStringLiteral("labelSearch"))->setFocus();
        POS_TRY_COMPARE(field->text(), QStringLiteral("500"));
    }

    // A scanner's burst into a line's copies field adds the scanned product
    // and leaves that line's copies as they were; a scan with no text field
    // focused adds its product too.
    void aScanNeverEditsTheCopies()
    {
        test::LabelsTill till;
        // The scan keyboard and typeScan work from the same till clock, so the test decides how
        // much time passes between scans.
        test::useScanKeyboard(till.container, till.fx.clock);
        till.cart()->add(QStringLiteral("tea"));
        till.cart()->setCopies(QStringLiteral("tea"), 2);
        auto page = openLabels(till);
        POS_TRY_VERIFY(page->findChild<QWidget*>(QStringLiteral("labelPreview")));
        auto* field = part<CopiesField>(page.get(), QStringLiteral("copies-tea"));
        field->setFocus();
        // Puts the cursor behind the "2" with nothing selected. A digit of the code that slipped
        // through to the field would change the copies.
        field->end(false);
        QVERIFY(field->hasFocus());
        test::typeScan(field, till.fx.clock, QStringLiteral("8901000000028"));
        POS_TRY_COMPARE(till.cart()->state().size(), 2);
        QCOMPARE(till.cart()->state().at(1).variantId, QStringLiteral("dal"));
        // Tea keeps its 2 copies and the scanned dal comes in as a new line with 1. The field
        // itself is waited for, since it has to read "2" again as well.
        QCOMPARE(copiesIn(till.cart()->state()), (QList<int>{2, 1}));
        POS_TRY_COMPARE(field->text(), QStringLiteral("2"));

        // Nothing focused that takes text: the scan still adds.
        till.fx.clock.advanceSecs(1);
        // The card is no text field, and the check below makes sure the focus really left one;
        // otherwise this would repeat the first case. The same code then raises dal from 1 to 2.
        part<QWidget>(page.get(), QStringLiteral("labelListCard"))->setFocus();
        QVERIFY(!ScanListener::typing());
        test::typeScan(QApplication::focusWidget(), till.fx.clock, QStringLiteral("8901000000028"));
        POS_TRY_COMPARE(copiesIn(till.cart()->state()), (QList<int>{2, 2}));
    }

    // A printer on the network is the setup's own: nothing to pick.
    void aNetworkSetupCannotPick()
    {
        test::LabelsTill till;
        // A real listener on this machine, on a port the system picks, gives the setup an address
        // that accepts connections.
        QTcpServer printer;
        QVERIFY(printer.listen(QHostAddress::LocalHost));
        const LabelPrinterSetup network = LabelPrinterSetup{}.copyWith(
            {.connection = LabelConnection::network, .host = QStringLiteral("127.0.0.1"), .port = int(printer.serverPort())});
        // Saved before the page opens, so the page starts with the network setup. The picker is
        // still shown then, but disabled.
        test::await(till.container.read(labelPrinterSetupProvider)->save(network));
        auto page = openLabels(till);
        POS_TRY_VERIFY(page->findChild<QWidget*>(QStringLiteral("labelPrinterPicker")));
        QVERIFY(!part<QWidget>(page.get(), QStringLiteral("labelPrinterPicker"))->isEnabled());

        // A second till with the default setup is the counter-check: its picker is enabled, so the
        // first one is disabled because of the network setup.
        test::LabelsTill system;
        auto other = openLabels(system);
        POS_TRY_VERIFY(other->findChild<QWidget*>(QStringLiteral("labelPrinterPicker")));
        QVERIFY(part<QWidget>(other.get(), QStringLiteral("labelPrinterPicker"))->isEnabled());
    }

    void sideBySideFrom900()
    {
        // The rule takes the width alone and can be asked without a page; 900 itself already
        // counts as wide.
        QVERIFY(!BarcodeLabelsPage::sideBySide(899));
        QVERIFY(BarcodeLabelsPage::sideBySide(900));
    }
};

// Names the one test class this program runs; a new slot in that class is picked up without any
// change here.
POS_TEST_MAIN(BarcodeLabelsPageTest)
#include "barcode_labels_page_test.moc"
