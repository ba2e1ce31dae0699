/*
 * Drives the business customers page against a fake backend: clicks, chips and typed text go in,
 * and the table, the detail card and the requests the backend received are checked. The fixture
 * extends the wholesale till with a saved terminal and its own sync controller, both in place
 * before open() builds the page on the same container. Answers arrive through the event loop, so a
 * test waits with a POS_TRY macro for the screen to settle before it compares request counts at
 * once. Every test builds its own till, so no selection, filter or receipt carries over to the
 * next.
 */
#include "core/db/app_db.h"
#include "features/sync/sync_controller.h"
#include "features/sync/sync_providers.h"
#include "pages/wholesale/business_customers_page.h"
#include "widgets/controls/message_bar.h"
#include "widgets/list/filter_chips.h"
#include "widgets/page/key_value_row.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTableView>
#include <QTest>

#include "wholesale_till.h"

#include "support/test_main.h"

using namespace pos;
using pos::test::WholesaleTill;

namespace {

// The list's path. One account's detail is this path plus its id, and the payment test counts the
// two apart, so a read of the detail does not count as a read of the list.
const std::string kBusinessCustomersPageList = "/terminal/customer-accounts";

// The helpers below go through page, which is null until open() has run, so a test calls open()
// before any of them. Changes to the fake backend that the first read should see go in before
// open().
struct BusinessCustomersTill : WholesaleTill {
    // The default permissions show the add, pay and edit buttons; an empty list gives a till
    // without them.
    explicit BusinessCustomersTill(const QStringList& permissions = test::kAccountManager) : WholesaleTill(permissions)
    {
        // A paired till, so that an asked-for sync runs a cycle.
        const std::shared_ptr<AppDb> db = container.read(dbProvider);
        // The terminal is saved from the backend's own answer, so the till's database and the
        // backend agree on which terminal this is.
        TerminalInfo info = test::await(fx.api->me());
        test::await(db->saveTerminal(info, QStringLiteral("install-1"), fx.clock.now(), fx.clock.now()));
        // It shares the till's database, backend and fake clock, so a cycle it runs shows up among
        // the requests that calls() counts.
        sync = std::make_shared<SyncController>(
            db, container.read(backendProvider), fx.reporter, fx.clock, QStringLiteral("http://127.0.0.1"));
        container.overrideWith(syncControllerProvider, sync);
    }

    BusinessCustomersPage* open()
    {
        page = new BusinessCustomersPage(container, &window);
        page->resize(window.size());
        page->show();
        return page;
    }
    QTableView* table() const { return page->findChild<QTableView*>(QStringLiteral("accountTable")); }
    // Reads the first column from top to bottom, so a comparison checks the order of the rows as
    // well as their names.
    QStringList titles() const
    {
        QStringList out;
        for (int r = 0; r < table()->model()->rowCount(); ++r) {
            out << table()->model()->index(r, 0).data().toString();
        }
        return out;
    }
    QWidget* detail() const { return page->findChild<QWidget*>(QStringLiteral("businessCustomerDetail")); }
    // Gives an empty string while there is no card or title yet, so a waiting comparison can ask
    // again and again while the detail loads.
    QString detailTitle() const
    {
        auto* title = detail() ? detail()->findChild<QLabel*>(QStringLiteral("detailCardTitle")) : nullptr;
        return title ? title->text() : QString();
    }
    // Finds a value by the exact text of its label, taking the first match. The two fallback texts
    // differ so that a failed comparison tells a missing card from a card without that line.
    QString line(const QString& label) const
    {
        if (!detail()) {
            return QStringLiteral("<no detail>");
        }
        for (KeyValueRow* row : detail()->findChildren<KeyValueRow*>()) {
            if (row->labelPart()->text() == label) {
                return row->valuePart()->text();
            }
        }
        return QStringLiteral("<none>");
    }
    // The click goes to the viewport because visualRect() gives viewport coordinates and an item
    // view takes its mouse events there. The row has to be in view.
    void clickRow(int row)
    {
        QTest::mouseClick(table()->viewport(), Qt::LeftButton, {}, table()->visualRect(table()->model()->index(row, 0)).center());
    }
    void chip(const QString& label) { QTest::mouseClick(page->findChild<FilterChips*>()->chip(label), Qt::LeftButton); }
    // Asks for visibility relative to the page, so the answer does not depend on the window being
    // on screen. A widget that does not exist counts as not visible.
    bool visible(const QString& name) const
    {
        auto* w = page->findChild<QWidget*>(name);
        return w && w->isVisibleTo(page);
    }

    std::shared_ptr<SyncController> sync;
    BusinessCustomersPage* page = nullptr;
};

// Takes the last bar found, or an empty string when there is none, so it can be polled before a
// message appears.
QString shownMessage(QWidget* window)
{
    const auto bars = window->findChildren<MessageBar*>();
    return bars.isEmpty() ? QString() : bars.last()->text();
}

} // namespace

class BusinessCustomersPageTest : public QObject {
    Q_OBJECT

private slots:
    void theTappedAccountComesBackWithItsFilter()
    {
        BusinessCustomersTill till;
        till.open();
        POS_TRY_COMPARE(till.titles().size(), 4);
        // Nothing chosen: the first account is shown.
        POS_TRY_COMPARE(till.detailTitle(), QStringLiteral("Lakshmi Hotel & Caterers"));
        // The account shown by default is also the table's current row, so the highlight and the
        // card agree.
        QCOMPARE(till.table()->currentIndex().row(), 0);
        till.clickRow(1);
        POS_TRY_COMPARE(till.detailTitle(), QStringLiteral("Bharat Stores"));
        // Bharat Stores is not among the inactive accounts, so the card falls back to the first
        // row of the filtered list. The choice itself is kept, which is why All brings Bharat
        // Stores back further down.
        till.chip(QStringLiteral("Inactive"));
        POS_TRY_COMPARE(till.titles(), (QStringList{QStringLiteral("Chetan Traders"), QStringLiteral("Dhruv Agencies")}));
        POS_TRY_COMPARE(till.detailTitle(), QStringLiteral("Chetan Traders"));
        QCOMPARE(till.sent("GET", kBusinessCustomersPageList).back().queryValue("status"), std::optional<std::string>("inactive"));
        till.chip(QStringLiteral("All"));
        POS_TRY_COMPARE(till.detailTitle(), QStringLiteral("Bharat Stores"));
        // All is sent as a request without any query, not as a status of its own.
        QCOMPARE(till.sent("GET", kBusinessCustomersPageList).back().query.size(), std::size_t(0));
        // A null limit: no amount, and the customer pays at billing.
        POS_TRY_COMPARE(till.line(QStringLiteral("Credit")), QStringLiteral("Pays at billing"));
        QCOMPARE(till.line(QStringLiteral("GSTIN")), QStringLiteral("Unregistered"));
    }

    void searchWaitsForThePause()
    {
        BusinessCustomersTill till;
        till.open();
        POS_TRY_COMPARE(till.titles().size(), 4);
        const int before = till.calls("GET", kBusinessCustomersPageList);
        // Spaces alone are the same search as an empty box, so even 400 ms later there is nothing
        // new to ask for.
        till.type(QStringLiteral("accountSearch"), QStringLiteral("   "));
        till.fx.clock.advanceMs(400);
        QTest::qWait(20);
        QCOMPARE(till.calls("GET", kBusinessCustomersPageList), before);

        till.type(QStringLiteral("accountSearch"), QStringLiteral(" bha"));
        // The pause is 300 ms on the fake clock: at 299 nothing is sent, and one more millisecond
        // sends it. The short real wait lets the event loop run, so that a request sent too early
        // would be counted.
        till.fx.clock.advanceMs(299);
        QTest::qWait(20);
        QCOMPARE(till.calls("GET", kBusinessCustomersPageList), before);
        till.fx.clock.advanceMs(1);
        POS_TRY_COMPARE(till.titles(), QStringList{QStringLiteral("Bharat Stores")});
        QCOMPARE(till.calls("GET", kBusinessCustomersPageList), before + 1);
        // The leading space is trimmed before the text is sent.
        QCOMPARE(till.sent("GET", kBusinessCustomersPageList).back().queryValue("q"), std::optional<std::string>("bha"));
    }

    void theStatementShowsTheLastThirty()
    {
        BusinessCustomersTill till;
        till.fx.backend.update([](fakebackend::BackendState& s) {
            // Entries are added oldest first, as the page expects them. With 45 entries and 30
            // shown, the newest is INV-45 and the oldest still shown is 45 - 30 + 1 = INV-16.
            for (int i = 1; i <= 45; ++i) {
                s.accountStatements["acc_lakshmi"].push_back({{"at", "2026-12-01T10:00:00Z"}, {"kind", "invoice"},
                    {"number", "INV-" + std::to_string(i)}, {"amount_minor", 100}, {"balance_minor", 100 * i}});
            }
        });
        till.open();
        POS_TRY_COMPARE(till.detailTitle(), QStringLiteral("Lakshmi Hotel & Caterers"));
        // The account's own lines are rows of the same type, so more than 30 rows means the
        // statement has arrived too. The loop below then picks out the statement by its label.
        POS_TRY_VERIFY(till.detail()->findChildren<KeyValueRow*>().size() > 30);
        QStringList entries;
        for (KeyValueRow* row : till.detail()->findChildren<KeyValueRow*>()) {
            if (row->labelPart()->text().contains(QLatin1String("Invoice"))) {
                entries << row->labelPart()->text();
            }
        }
        QCOMPARE(entries.size(), 30);
        QCOMPARE(entries.first(), QStringLiteral("2026-12-01 · Invoice INV-45"));
        QCOMPARE(entries.last(), QStringLiteral("2026-12-01 · Invoice INV-16"));
    }

    void buttonsFollowThePermissions()
    {
        BusinessCustomersTill till(QStringList{});
        till.open();
        POS_TRY_COMPARE(till.detailTitle(), QStringLiteral("Lakshmi Hotel & Caterers"));
        QVERIFY(!till.visible(QStringLiteral("addBusinessCustomer")));
        // Without the permission these two buttons are not created at all, so their absence is
        // checked rather than their visibility. The wait for the title above matters: before the
        // card loads they would be missing for anyone.
        QVERIFY(!till.page->findChild<QWidget*>(QStringLiteral("account-pay")));
        QVERIFY(!till.page->findChild<QWidget*>(QStringLiteral("account-edit")));

        BusinessCustomersTill manager;
        manager.open();
        POS_TRY_VERIFY(manager.visible(QStringLiteral("account-pay")));
        QVERIFY(manager.visible(QStringLiteral("account-edit")));
        QVERIFY(manager.visible(QStringLiteral("addBusinessCustomer")));
    }

    void aPaymentReadsEverythingAgainAndAsksForASync()
    {
        BusinessCustomersTill till;
        till.open();
        POS_TRY_VERIFY(till.visible(QStringLiteral("account-pay")));
        QCOMPARE(till.line(QStringLiteral("They owe")), QStringLiteral("₹0.00"));
        // The counts are taken once the detail is on screen, so the opening reads are already in
        // them and the payment accounts for exactly one more of each.
        const int lists = till.calls("GET", kBusinessCustomersPageList);
        const int details = till.calls("GET", kBusinessCustomersPageList + "/acc_lakshmi");
        // A sync cycle reads this path, so one more call to it stands for one more cycle.
        const int syncs = till.calls("GET", "/terminal/me");
        QTest::mouseClick(till.page->findChild<QWidget*>(QStringLiteral("account-pay")), Qt::LeftButton);
        QWidget* dialog = till.opened(QStringLiteral("recordPayment"));
        QVERIFY(dialog);
        till.type(QStringLiteral("receipt-amount"), QStringLiteral("500"));
        QTest::mouseClick(dialog->findChild<QWidget*>(QStringLiteral("save-receipt")), Qt::LeftButton);
        POS_TRY_COMPARE(shownMessage(&till.window), QStringLiteral("Receipt RCP-0001 recorded."));
        // The 500 typed is in rupees. Nothing was owed, so the balance goes below zero and reads
        // as a negative amount.
        POS_TRY_COMPARE(till.line(QStringLiteral("They owe")), QStringLiteral("-₹500.00"));
        QCOMPARE(till.calls("GET", kBusinessCustomersPageList), lists + 1);
        QCOMPARE(till.calls("GET", kBusinessCustomersPageList + "/acc_lakshmi"), details + 1);
        // The sync runs apart from the page's own reads, so this count is waited for.
        POS_TRY_COMPARE(till.calls("GET", "/terminal/me"), syncs + 1);
        QCOMPARE(till.fx.backend.snapshot().accountReceipts.size(), std::size_t(1));
    }

    void offlineTheListSaysSo()
    {
        BusinessCustomersTill till;
        // Stopped before the page opens, so there is no earlier answer it could show instead.
        till.fx.backend.stop();
        till.open();
        POS_TRY_COMPARE(till.page->findChild<QLabel*>(QStringLiteral("statePaneMessage"))->text(),
            QStringLiteral("Business customers load when the till is online."));
        QVERIFY(!till.detail());
    }

    void aRefusalIsWordedByTheServer()
    {
        BusinessCustomersTill till;
        till.fx.backend.forceAnswer("GET", kBusinessCustomersPageList, 403, Json::parse(R"({"error":{"message":"Not for your role."}})"), -1);
        till.open();
        POS_TRY_COMPARE(
            till.page->findChild<QLabel*>(QStringLiteral("statePaneMessage"))->text(), QStringLiteral("Not for your role."));
    }
};

POS_TEST_MAIN(BusinessCustomersPageTest)
#include "business_customers_page_test.moc"
