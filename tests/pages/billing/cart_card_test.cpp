/*
 * Feeds the billing card typed codes, scanner bursts, direct scans, search taps and table clicks,
 * then compares the bill, the search field, the toast and the log. open() stocks a CartTill, shows
 * the card on its container and waits for the catalog. Time is the till's fake clock, which the
 * tests advance to tell typing from a burst and to place scans inside or outside the double-read
 * window. Code lookups end later, so tests wait for codeHandled before they read the result. The
 * stock texts and the lines model are tested without a card.
 */
#include "pages/billing/cart_card.h"
#include "pages/billing/cart_lines_model.h"
#include "pages/billing/cart_lines_view.h"
#include "pages/billing/cart_rules.h"
#include "utils/fmt.h"
#include "widgets/controls/search_field.h"

#include <QAbstractItemModelTester>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QtTest>

#include "pages/billing/cart_fixture.h"

#include "support/std_metatypes.h"
#include "support/test_main.h"

using namespace pos;
using pos::test::CartItemSpec;

// Lets the data tables of stockTexts() carry this type in a column. The macro has to stand outside
// any namespace and before the first use of the type.
Q_DECLARE_METATYPE(std::optional<CartStockText>)

namespace {

// The tests lean on overlaps in this list: "milk" is in two names, "1002" is inside the barcode
// 11002, and "890" starts the barcodes of tea and milk. Milk is the one item with tracked stock, 2
// pieces; the others have none to run short of.
const QList<CartItemSpec> kCartCardCatalog{
    {QStringLiteral("tea"), QStringLiteral("Assam Tea"), 25000, {QStringLiteral("8901000000017")}},
    {QStringLiteral("bread"), QStringLiteral("Milk Bread"), 4500, {}},
    {QStringLiteral("milk"), QStringLiteral("Amul Milk"), 3000, {QStringLiteral("8902000000011")}, true, 2},
    {QStringLiteral("ghee"), QStringLiteral("Cow Ghee"), 60000, {QStringLiteral("11002")}},
};

} // namespace

class CartCardTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::CartTill> m_till;
    std::unique_ptr<CartCard> m_card;

    SearchField* search() { return test::part<SearchField>(m_card.get(), QStringLiteral("cartSearch")); }
    // The message on show at the window's foot, if any.
    QString toast()
    {
        // Looks at direct children alone, so a label of the same name deeper in the card is not
        // taken for the message, and skips bars that are hidden. With none on show the result is
        // an empty string.
        for (QLabel* bar : m_card->findChildren<QLabel*>(QStringLiteral("messageBar"), Qt::FindDirectChildrenOnly)) {
            if (bar->isVisible()) {
                return bar->text();
            }
        }
        return {};
    }
    CartLinesView* view() { return test::part<CartLinesView>(m_card.get(), QStringLiteral("cartLines")); }
    QList<QPushButton*> results()
    {
        QList<QPushButton*> out;
        for (QPushButton* b : m_card->findChildren<QPushButton*>(QStringLiteral("cartResult"))) {
            // Asks whether the button would show when the card does, so rows that are hidden or
            // lie on a hidden page are left out.
            if (b->isVisibleTo(m_card.get())) {
                out << b;
            }
        }
        return out;
    }

    // Types the code at a person's pace (no scanner burst) and Enter, and
    // waits for its lookup to end.
    void enter(const QString& code)
    {
        QSignalSpy handled(m_card.get(), &CartCard::codeHandled);
        search()->setFocus();
        search()->clear();
        for (const QChar c : code) {
            // The clock moves 150 ms before each key, which is slow enough to pass for typing.
            // Without it the keys would carry the same time and look like a scanner burst.
            m_till->clock.advanceMs(150);
            QTest::keyClick(search(), c.toLatin1());
        }
        // Enter gets the same pause as the letters, so it does not look like the end of a burst.
        m_till->clock.advanceMs(150);
        QTest::keyClick(search(), Qt::Key_Return);
        // A blank code is not waited for, as codeHandled is not expected for it.
        if (!code.trimmed().isEmpty()) {
            POS_TRY_COMPARE(handled.count(), 1);
        }
    }

    void open(const QList<CartItemSpec>& catalog = kCartCardCatalog, bool checked = true)
    {
        if (checked) {
            // Has to come before the card is built; with checked set to false, the card is left to
            // look for a scanner by itself.
            m_till->scannerChecked();
        }
        m_till->stock(catalog);
        m_card = std::make_unique<CartCard>(m_till->till.container);
        m_card->resize(900, 620);
        m_card->show();
        // The window must be active, not merely visible, for the search field to take the keyboard
        // focus.
        QVERIFY(QTest::qWaitForWindowActive(m_card.get(), pos::test::kWaitMs));
        // The catalog has reached the card.
        const auto entries = m_till->till.container.read(catalogEntriesProvider);
        // The entries load in the background and have no value at first. Comparing the size with
        // the catalog makes sure that a code entered next is looked up in the full list.
        POS_TRY_VERIFY(entries->state().value && entries->state().value->size() == catalog.size());
    }

private slots:
    void init() { m_till = std::make_unique<test::CartTill>(); }
    void cleanup()
    {
        // The card reads from the till's container, so it is destroyed before the till.
        m_card.reset();
        m_till.reset();
    }

    void enteringACode_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<int>("results");
        QTest::addColumn<QStringList>("log");
        const QString noMatch = QStringLiteral("no_match failed: Billing: no product matches \"%1\".");
        QTest::newRow("barcode") << "8901000000017" << QStringList{"teax1"} << ""
                                 << "Added Assam Tea" << 0 << QStringList{};
        // The spaces around the code and its small letters must not keep it from matching the SKU.
        QTest::newRow("sku, any case, spaces") << "  sku-bread " << QStringList{"breadx1"} << ""
                                               << "Added Milk Bread" << 0 << QStringList{};
        QTest::newRow("a word with one match") << "ghee" << QStringList{"gheex1"} << ""
                                               << "Added Cow Ghee" << 0 << QStringList{};
        // A typed word adds the first product (name, then SKU order) that
        // holds it.
        QTest::newRow("a word with two matches") << "milk" << QStringList{"milkx1"} << ""
                                                 << "Added Amul Milk" << 0 << QStringList{};
        // A label that names no barcode never adds the product whose
        // barcode merely contains it.
        QTest::newRow("digits inside another barcode") << "1002" << QStringList{} << "1002"
                                                       << "" << 1 << QStringList{noMatch.arg("1002")};
        // "890" is part of the barcodes 8901000000017 and 8902000000011, so both products are
        // listed, neither is added, and the miss is logged.
        QTest::newRow("digits inside two barcodes") << "890" << QStringList{} << "890"
                                                    << "" << 2 << QStringList{noMatch.arg("890")};
        // The toast appears when there is nothing at all to list; the two rows above log the miss
        // too, but show their results without a message.
        QTest::newRow("nothing matches") << "zzz" << QStringList{} << "zzz"
                                         << "No product matches \"zzz\"." << 0 << QStringList{noMatch.arg("zzz")};
        // Blank input is neither cleared nor logged, so the three spaces stay in the field.
        QTest::newRow("blank") << "   " << QStringList{} << "   "
                               << "" << 0 << QStringList{};
    }
    void enteringACode()
    {
        QFETCH(QString, code);
        QFETCH(QStringList, lines);
        QFETCH(QString, field);
        QFETCH(QString, toast);
        QFETCH(int, results);
        QFETCH(QStringList, log);
        open();
        enter(code);
        QCOMPARE(m_till->lines(), lines);
        QCOMPARE(search()->text(), field);
        QCOMPARE(this->toast(), toast);
        QCOMPARE(this->results().size(), results);
        // The page follows the field: with text left in it the results page shows, even when
        // nothing was found, and otherwise the bill or its empty page.
        if (field.trimmed().isEmpty()) {
            QCOMPARE(m_card->body(), lines.isEmpty() ? CartCard::Body::emptyCart : CartCard::Body::lines);
        } else {
            QCOMPARE(m_card->body(), CartCard::Body::results);
        }
        // The results page carries the same sentence as the toast, so it can still be read there.
        if (toast.startsWith("No product")) {
            QCOMPARE(test::part<QLabel>(m_card.get(), QStringLiteral("cartNoMatch"))->text(), toast);
        }
        QCOMPARE(m_till->logRows(), log);
    }

    // A shortage shows its sentence, keeps the bill and resets the search.
    void shortageFromACode()
    {
        open();
        for (int i = 0; i < 3; ++i) {
            // Moves beyond the 350 ms window, so the repeats count as separate entries. With 2 in
            // stock the third is refused and the line stays at 2.
            m_till->clock.advanceMs(400);
            enter(QStringLiteral("8902000000011"));
        }
        QCOMPARE(m_till->lines(), QStringList{"milkx2"});
        QCOMPARE(toast(), QStringLiteral("Only 2 of Amul Milk in stock."));
        QCOMPARE(search()->text(), QString());
    }

    void doubleRead_data()
    {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QList<int>>("atMs");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("doubleReads");
        const QString a = QStringLiteral("8901000000017");
        const QString b = QStringLiteral("8902000000011");
        // The second read is 100 ms after the first, inside the window, so tea is added once and
        // one double read is logged.
        QTest::newRow("100 ms apart") << QStringList{a, a} << QList<int>{0, 100} << QStringList{"teax1"} << 1;
        // The window is open at its end: a repeat after exactly 350 ms is a new read and raises
        // the quantity to 2.
        QTest::newRow("350 ms apart") << QStringList{a, a} << QList<int>{0, 350} << QStringList{"teax2"} << 0;
        // The reads at 200 and 340 are dropped, yet the one at 360 counts, since it is 360 ms
        // after the last read that was accepted. Dropped reads therefore do not extend the window;
        // if they did, 360 - 340 = 20 ms would drop this one too.
        QTest::newRow("0, 200, 340, 360") << QStringList{a, a, a, a} << QList<int>{0, 200, 340, 360} << QStringList{"teax2"} << 2;
        // The last read repeats the first within 100 ms, but another code came between them, so it
        // is added again.
        QTest::newRow("A, B, A") << QStringList{a, b, a} << QList<int>{0, 50, 100} << QStringList{"teax2", "milkx1"} << 0;
    }
    // Scanner reads go through the double-read rule on the injected clock.
    void doubleRead()
    {
        QFETCH(QStringList, codes);
        QFETCH(QList<int>, atMs);
        QFETCH(QStringList, lines);
        QFETCH(int, doubleReads);
        open();
        QSignalSpy handled(m_card.get(), &CartCard::codeHandled);
        int last = 0;
        for (int i = 0; i < codes.size(); ++i) {
            // The times in the table are absolute, so the clock moves by the difference: 0, 200,
            // 340, 360 becomes steps of 0, 200, 140 and 20.
            m_till->clock.advanceMs(atMs[i] - last);
            last = atMs[i];
            m_card->scanned(codes[i]);
        }
        // A dropped read does not emit codeHandled, so four reads with two doubles give 4 - 2 = 2
        // signals.
        POS_TRY_COMPARE(handled.count(), codes.size() - doubleReads);
        QCOMPARE(m_till->lines(), lines);
        const QStringList log = m_till->logRows();
        QCOMPARE(log.size(), doubleReads);
        for (const QString& row : log) {
            // Naming the first code is enough, because the rows with double reads use a single
            // code.
            QCOMPARE(row,
                QStringLiteral("double_read cancelled: Billing: \"%1\" came twice within 350 ms; added once.").arg(codes[0]));
        }
    }

    void scannerBursts_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("intoField");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("field");
        QTest::newRow("barcode, field focused") << "8901000000017" << true << QStringList{"teax1"} << "";
        // Keys sent to the card while the field has no focus must have the same effect as those
        // typed into the field.
        QTest::newRow("barcode, no field focused") << "8901000000017" << false << QStringList{"teax1"} << "";
        // A burst is a label even when it reads like a word: a single
        // search match is shown, never added.
        QTest::newRow("word burst into the field") << "ghee" << true << QStringList{} << "ghee";
        QTest::newRow("word burst, no field focused") << "ghee" << false << QStringList{} << "ghee";
        QTest::newRow("word burst with two matches") << "milk" << true << QStringList{} << "milk";
    }
    // Key bursts as the scanner types them reach the bill.
    void scannerBursts()
    {
        QFETCH(QString, code);
        QFETCH(bool, intoField);
        QFETCH(QStringList, lines);
        QFETCH(QString, field);
        open();
        QSignalSpy handled(m_card.get(), &CartCard::codeHandled);
        if (intoField) {
            search()->setFocus();
            // Focus is waited for, so that the burst surely goes to the place which this row is
            // about.
            POS_TRY_VERIFY(search()->hasFocus());
            test::typeScan(search(), m_till->clock, code);
        } else {
            search()->clearFocus();
            POS_TRY_VERIFY(!search()->hasFocus());
            test::typeScan(m_card.get(), m_till->clock, code);
        }
        POS_TRY_COMPARE(handled.count(), 1);
        QCOMPARE(m_till->lines(), lines);
        // An added barcode empties the field, while a word that added nothing stays there above
        // its results.
        QCOMPARE(search()->text(), field);
    }

    // Bursts scanned into the field while a lookup is still running are
    // codes of their own, added in the order scanned: the first (a SKU,
    // found by the second of its reads) before the next (a barcode).
    void burstsWhileALookupRuns()
    {
        open();
        QSignalSpy handled(m_card.get(), &CartCard::codeHandled);
        search()->setFocus();
        POS_TRY_VERIFY(search()->hasFocus());
        // The database is busy until released, so the first lookup waits.
        QSemaphore release;
        // Blocks the database worker inside this job until the semaphore is released, which holds
        // up lookups queued behind it.
        const auto busy = [&release](Connection&) { release.acquire(); };
        QCoro::Task<void> holding = m_till->db->run(busy);
        // Let go however the test ends, or the database never closes.
        bool released = false;
        // Covers an early return from a failed check. The released flag keeps the guard from
        // releasing and awaiting a second time after the normal path has moved the task away.
        auto letGo = qScopeGuard([&] {
            if (!released) {
                release.release();
                test::await(std::move(holding));
            }
        });
        test::typeScan(search(), m_till->clock, QStringLiteral("SKU-GHEE"));
        // The pause between the bursts marks the second as a new code instead of more characters
        // of the first.
        m_till->clock.advanceMs(120);
        test::typeScan(search(), m_till->clock, QStringLiteral("8901000000017"));
        // The field holds the second code alone, so the first was replaced and not joined,
        // although its lookup is still waiting.
        QCOMPARE(search()->text(), QStringLiteral("8901000000017"));
        // Neither code may be done yet; otherwise the database was not blocked and the test would
        // not show what it is for.
        QCOMPARE(handled.count(), 0);
        // Set before the release, so the guard has nothing left to do if a later check fails.
        released = true;
        release.release();
        test::await(std::move(holding));
        POS_TRY_COMPARE(handled.count(), 2);
        QCOMPARE(handled[0][0].toString(), QStringLiteral("SKU-GHEE"));
        QCOMPARE(handled[1][0].toString(), QStringLiteral("8901000000017"));
        // The lines follow the order of the scans, even though the SKU takes one more read than
        // the barcode.
        QCOMPARE(m_till->lines(), (QStringList{"gheex1", "teax1"}));
        QCOMPARE(search()->text(), QString());
    }

    void burstAfterAnUnknownCode_data()
    {
        QTest::addColumn<bool>("selectionLost");
        QTest::newRow("unknown code still selected") << false;
        // A click into the field between the scans.
        QTest::newRow("selection lost") << true;
    }
    // An unknown code stays shown, selected, and the next burst is a fresh
    // code, not more of it.
    void burstAfterAnUnknownCode()
    {
        QFETCH(bool, selectionLost);
        open();
        QSignalSpy handled(m_card.get(), &CartCard::codeHandled);
        search()->setFocus();
        POS_TRY_VERIFY(search()->hasFocus());
        const QString unknown = QStringLiteral("4006381333931");
        test::typeScan(search(), m_till->clock, unknown);
        POS_TRY_COMPARE(handled.count(), 1);
        QCOMPARE(toast(), QStringLiteral("No product matches \"%1\".").arg(unknown));
        QCOMPARE(search()->text(), unknown);
        // The whole code is selected, so that a cashier who types next replaces it.
        QCOMPARE(search()->selectedText(), unknown);
        QVERIFY(search()->hasFocus());
        if (selectionLost) {
            // Without a selection and with the cursor at the end, plain typing would be added to
            // the old code; a burst must still replace it.
            search()->deselect();
            search()->end(false);
        }
        // Separates the two scans in time, so they cannot be read as one long burst.
        m_till->clock.advanceMs(500);
        test::typeScan(search(), m_till->clock, QStringLiteral("8901000000017"));
        POS_TRY_COMPARE(handled.count(), 2);
        // Had the second code been appended to the first, it would match nothing and the bill
        // would stay empty.
        QCOMPARE(m_till->lines(), QStringList{"teax1"});
        QCOMPARE(toast(), QStringLiteral("Added Assam Tea"));
        QCOMPARE(search()->text(), QString());
    }

    // A scanned line is brought into view when the table shows only a few.
    void scannedLineInView()
    {
        QList<CartItemSpec> catalog;
        for (int i = 0; i < 8; ++i) {
            // The number is padded to four digits to give distinct 13-digit barcodes; item 3 gets
            // 8903000000003.
            catalog.append({QStringLiteral("v%1").arg(i), QStringLiteral("Item %1").arg(i), 1000,
                {QStringLiteral("890300000%1").arg(i, 4, 10, QLatin1Char('0'))}});
        }
        open(catalog);
        // Makes the table too short for eight lines, so that it has to scroll.
        m_card->resize(900, 460);
        QSignalSpy handled(m_card.get(), &CartCard::codeHandled);
        // The whole row must lie inside the viewport; a row that is cut off at the edge does not
        // count as in view.
        const auto inView = [this](int row) {
            const QRect line = view()->visualRect(view()->model()->index(row, 0));
            return line.isValid() && view()->viewport()->rect().contains(line);
        };
        for (int i = 0; i < 8; ++i) {
            m_till->clock.advanceMs(400);
            m_card->scanned(catalog[i].barcodes.first());
            POS_TRY_COMPARE(handled.count(), i + 1);
            QVERIFY2(inView(i), qPrintable(QStringLiteral("line %1").arg(i + 1)));
        }
        // Only a few lines fit.
        QVERIFY(!inView(0));
        // Scanned again, the first line comes back into view.
        m_till->clock.advanceMs(400);
        m_card->scanned(catalog[0].barcodes.first());
        POS_TRY_COMPARE(handled.count(), 9);
        // A repeated product raises its line in place and is not moved to the end, so the table
        // must scroll back up to row 0.
        QCOMPARE(m_till->lines().first(), QStringLiteral("v0x2"));
        QVERIFY(inView(0));
    }

    // The card checks for a scanner by itself once per run of the program.
    void scannerCheckOncePerRun()
    {
        // Installed before the card exists, because the card starts its search for a scanner on
        // its own.
        auto finder = test::useScannerPresent(m_till->till.container);
        open(kCartCardCatalog, false);
        POS_TRY_COMPARE(finder->searches, 1);
        // With a scanner ready the cashier can type or scan at once.
        POS_TRY_COMPARE(QApplication::focusWidget(), search());
        m_card.reset();
        // A second card on the same container: what remembers the check must outlive the first
        // card.
        m_card = std::make_unique<CartCard>(m_till->till.container);
        m_card->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_card.get(), pos::test::kWaitMs));
        // Gives a second search the chance to start before the count is compared.
        QCoreApplication::processEvents();
        QCOMPARE(finder->searches, 1);
    }

    // A scan while a dialog lies over the card is not the cashier's.
    void scanUnderADialogIsIgnored()
    {
        open();
        QSignalSpy handled(m_card.get(), &CartCard::codeHandled);
        QPointer<QDialog> dialog = new QDialog(m_card.get());
        // With the QPointer, deletion on close lets the test see when the dialog is really gone:
        // the pointer turns null.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->open();
        QVERIFY(QTest::qWaitForWindowExposed(dialog, pos::test::kWaitMs));
        m_card->scanned(QStringLiteral("8901000000017"));
        dialog->close();
        POS_TRY_VERIFY(!dialog);
        m_card->scanned(QStringLiteral("8902000000011"));
        // One signal for two scans: the one made under the dialog was dropped and not kept for
        // later.
        POS_TRY_COMPARE(handled.count(), 1);
        QCOMPARE(m_till->lines(), QStringList{"milkx1"});
    }

    // A search lists at most 30; a tap adds without a message and resets.
    void searchResults()
    {
        QList<CartItemSpec> many;
        for (int i = 0; i < 45; ++i) {
            // Padding to two digits makes the order by name equal the order by number, so the
            // result at index 2 is "Rice 02".
            many.append({QStringLiteral("v%1").arg(i, 2, 10, QLatin1Char('0')),
                QStringLiteral("Rice %1").arg(i, 2, 10, QLatin1Char('0'))});
        }
        // Tracked with nothing in stock, for the refused tap at the end; its name keeps it out of
        // the "RICE" results.
        many.append({QStringLiteral("dal"), QStringLiteral("Toor Dal"), 9000, {}, true, 0});
        open(many);
        QTest::keyClicks(search(), QStringLiteral("RICE"));
        // The key itself fills the rows the body has room for; the rest of
        // the list follows from a worker.
        const int onScreen = m_card->findChild<QStackedWidget*>(QStringLiteral("cartBody"))->height() / 65 + 1;
        // The two stages can be told apart only if the first one shows fewer than the limit of 30.
        QVERIFY(onScreen < 30);
        QCOMPARE(results().size(), onScreen);
        // 45 products match, so this is the limit at work and not the end of the matches.
        POS_TRY_COMPARE(results().size(), 30);
        QCOMPARE(results().first()->findChild<QLabel*>(QStringLiteral("cartResultName"))->text(), QStringLiteral("Rice 00"));
        // Untracked items show no stock text.
        QVERIFY(!results().first()->findChild<QLabel*>(QStringLiteral("cartResultStock")));
        results()[2]->click();
        QCOMPARE(m_till->lines(), QStringList{"v02x1"});
        QCOMPARE(search()->text(), QString());
        QCOMPARE(toast(), QString());
        QCOMPARE(m_card->body(), CartCard::Body::lines);

        QTest::keyClicks(search(), QStringLiteral("toor"));
        POS_TRY_COMPARE(results().size(), 1);
        QCOMPARE(
            results().first()->findChild<QLabel*>(QStringLiteral("cartResultStock"))->text(), QStringLiteral("Out of stock"));
        results().first()->click();
        // A refused tap does show a message, unlike one that adds, but it resets the search in the
        // same way.
        QCOMPARE(toast(), QStringLiteral("Toor Dal is out of stock."));
        QCOMPARE(search()->text(), QString());
        QCOMPARE(m_till->lines(), QStringList{"v02x1"});
    }

    void stockTexts_data()
    {
        QTest::addColumn<int>("qty");
        QTest::addColumn<std::optional<qint64>>("left");
        // The text for a bill line depends on its quantity, the one for a search result on the
        // stock alone; the bool says whether it is a warning.
        QTest::addColumn<std::optional<CartStockText>>("line");
        QTest::addColumn<std::optional<CartStockText>>("result");
        const std::optional<CartStockText> none;
        const auto t = [](const char* text, bool warns) { return std::optional<CartStockText>(CartStockText{text, warns}); };
        QTest::newRow("untracked") << 3 << std::optional<qint64>() << none << none;
        QTest::newRow("enough") << 2 << std::optional<qint64>(5) << t("5 in stock", false) << t("5 in stock", false);
        // Using up the last piece is no shortage: 5 of 5 does not warn, while 6 of 5 in the next
        // row does.
        QTest::newRow("exactly") << 5 << std::optional<qint64>(5) << t("5 in stock", false) << t("5 in stock", false);
        QTest::newRow("short") << 6 << std::optional<qint64>(5) << t("Only 5 in stock - lower the quantity", true)
                               << t("5 in stock", false);
        QTest::newRow("none left") << 1 << std::optional<qint64>(0) << t("Out of stock - lower the quantity or remove it", true)
                                   << t("Out of stock", true);
        // Stock below zero reads like zero; the negative number is not shown.
        QTest::newRow("oversold") << 1 << std::optional<qint64>(-2) << t("Out of stock - lower the quantity or remove it", true)
                                  << t("Out of stock", true);
    }
    void stockTexts()
    {
        QFETCH(int, qty);
        QFETCH(std::optional<qint64>, left);
        QFETCH(std::optional<CartStockText>, line);
        QFETCH(std::optional<CartStockText>, result);
        QCOMPARE(cart_rules::lineStockText(qty, left), line);
        QCOMPARE(cart_rules::resultStockText(left), result);
    }

    // The table shows the stock line and steps quantities; minus at 1 is dimmed
    // and does nothing.
    void billLines()
    {
        open();
        enter(QStringLiteral("8902000000011"));
        enter(QStringLiteral("8901000000017"));
        QAbstractItemModel* model = view()->model();
        QCOMPARE(model->rowCount(), 2);
        // The click positions below come from the cell's rectangle, so the table must be laid out
        // with its quantity column at full width first.
        POS_TRY_VERIFY(view()->isVisible() && view()->columnWidth(CartLinesModel::qtyColumn) >= 100);
        QCOMPARE(model->index(0, CartLinesModel::productColumn).data(CartLinesModel::stockTextRole).toString(),
            QStringLiteral("2 in stock"));
        // Tea is not tracked, so the role has no value at all instead of an empty text.
        QVERIFY(!model->index(1, CartLinesModel::productColumn).data(CartLinesModel::stockTextRole).isValid());
        QCOMPARE(model->index(1, CartLinesModel::totalColumn).data().toString(), Fmt::minor(25000));
        QVERIFY(model->index(1, CartLinesModel::productColumn).data(CartLinesModel::selectedRole).toBool());

        const QModelIndex qty = model->index(0, CartLinesModel::qtyColumn);
        const QRect cell = view()->visualRect(qty);
        QVERIFY(!qty.data(CartLinesModel::minusEnabledRole).toBool());
        // Milk is at 1, so this click must do nothing. The plus click after it then leads to
        // exactly 2, which would not come out if minus had changed the line.
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, CartLinesView::minusRect(cell).center());
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, CartLinesView::plusRect(cell).center());
        POS_TRY_COMPARE(m_till->lines(), (QStringList{"milkx2", "teax1"}));
        // Both pieces in stock are already on the bill, so a third is refused with a message and
        // the quantity stays.
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, CartLinesView::plusRect(cell).center());
        POS_TRY_COMPARE(toast(), QStringLiteral("Only 2 of Amul Milk in stock."));
        QCOMPARE(m_till->lines(), (QStringList{"milkx2", "teax1"}));
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, CartLinesView::minusRect(cell).center());
        POS_TRY_COMPARE(m_till->lines(), (QStringList{"milkx1", "teax1"}));
        // A tap on the row selects it.
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, view()->visualRect(model->index(0, 0)).center());
        QCOMPARE(m_till->cart()->state().selectedId, std::optional<QString>("milk"));
    }

    void lineMenu_data()
    {
        QTest::addColumn<QStringList>("permissions");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("may discount") << QStringList{"orders:discount"} << QStringList{"Set discount", "Remove"};
        QTest::newRow("may not") << QStringList{"orders:return"} << QStringList{"Remove"};
    }
    void lineMenu()
    {
        QFETCH(QStringList, permissions);
        QFETCH(QStringList, entries);
        m_till->signIn(permissions);
        open();
        enter(QStringLiteral("8901000000017"));
        const QRect cell = view()->visualRect(view()->model()->index(0, CartLinesModel::menuColumn));
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, CartLinesView::menuRect(cell).center());
        QMenu* menu = nullptr;
        // The menu is created by the click, so it is searched for again until it exists and is
        // visible.
        POS_TRY_VERIFY((menu = m_card->findChild<QMenu*>(QStringLiteral("cartLineMenu"))) && menu->isVisible());
        QStringList shown;
        for (QAction* a : menu->actions()) {
            shown << a->text();
        }
        QCOMPARE(shown, entries);
        // Remove is the last entry in both rows, so this shows that it works with and without the
        // discount permission.
        menu->actions().last()->trigger();
        // Triggering the action from code does not close the menu, so that is done here.
        menu->close();
        QCOMPARE(m_till->lines(), QStringList{});
        QCOMPARE(m_card->body(), CartCard::Body::emptyCart);
    }

    // Row-level changes of the bill, checked by the model tester.
    void linesModelUnderTester()
    {
        CartLinesModel model;
        // Attached while the model is empty, so it follows the model's signals from the first fill
        // on and reports a broken rule as a test failure.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const auto line = [](const QString& id, int qty, bool selected = false) {
            CartLineView l;
            l.item.variantId = id;
            l.item.name = id;
            l.item.qty = qty;
            l.item.unitPriceMinor = 100;
            l.lineTotalMinor = 100 * qty;
            l.selected = selected;
            return l;
        };
        QList<CartLineView> rows;
        for (int i = 0; i < 200; ++i) {
            rows << line(QStringLiteral("v%1").arg(i), 1);
        }
        model.setItems(rows);
        QCOMPARE(model.rowCount(), 200);
        // Both spies start after the first fill, so the signals counted are those of the later
        // updates.
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        // One row of 200 differs, so a single dataChanged for row 150 is expected and the other
        // rows are not announced.
        rows[150] = line(QStringLiteral("v150"), 3, true);
        model.setItems(rows);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first().at(0).value<QModelIndex>().row(), 150);
        // Removing row 10 moves v150 up from 150 to 149, and the appended line brings the count
        // back to 200. The model must find these moves by comparing the lists, without a reset.
        rows.removeAt(10);
        rows.append(line(QStringLiteral("new"), 1));
        model.setItems(rows);
        QCOMPARE(resets.count(), 0);
        QCOMPARE(model.index(149, CartLinesModel::qtyColumn).data().toInt(), 3);
        QVERIFY(!model.index(0, CartLinesModel::qtyColumn).data(CartLinesModel::minusEnabledRole).toBool());
        // Row 149 holds quantity 3, so minus is enabled there, while row 0 with quantity 1 has it
        // disabled.
        QVERIFY(model.index(149, CartLinesModel::qtyColumn).data(CartLinesModel::minusEnabledRole).toBool());
        QCOMPARE(model.headerData(CartLinesModel::productColumn, Qt::Horizontal).toString(), QStringLiteral("Product"));
    }
};

POS_TEST_MAIN(CartCardTest)
#include "cart_card_test.moc"
