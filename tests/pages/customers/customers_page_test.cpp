/*
 * Drives the customers page as a user would, by typing, clicking tabs and tapping rows, against a
 * fake backend whose answers, delays and request log the tests control. A fresh signed-in backend
 * is made for each test, open() puts a provider container and the page on top of it, and small
 * helpers read the result back by object name. Answers arrive through the event loop, so tests
 * wait for them before comparing. The search pause runs on the fixture's clock and passes when a
 * test advances it. The page uses the container and the container uses the backend, so teardown
 * goes in that order.
 */
#include "core/providers/clock_provider.h"
#include "features/gate/backend_provider.h"
#include "features/navigation/app_route.h"
#include "pages/customers/customer_detail_card.h"
#include "pages/customers/customer_table.h"
#include "pages/customers/customers_page.h"
#include "shell/route_pages.h"
#include "widgets/controls/fit_label.h"
#include "widgets/controls/initials_avatar.h"
#include "widgets/controls/tinted_pill.h"
#include "widgets/page/wide_or_stacked.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

#include "support/backend_fixture.h"
#include "support/test_main.h"
#include "utils/json.h"

using namespace pos;

class CustomersPageTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::BackendFixture> b;
    std::unique_ptr<ProviderContainer> c;
    std::unique_ptr<QWidget> page;

    // The opening load is in this log too, so a test that opens the page and searches once expects
    // a size of 2.
    std::vector<fakebackend::LoggedRequest> sent() const { return b->backend.requestsTo("GET", "/terminal/customers"); }

    // Builds the container and page anew. What the backend should answer at first has to be set up
    // before the call.
    void open(QSize size = {1280, 720})
    {
        // This assignment destroys the container of an earlier open() before the old page is
        // replaced. A test that opens twice must therefore reset the page first.
        c = std::make_unique<ProviderContainer>();
        c->overrideWith(backendProvider, b->sharedApi());
        // The fixture owns the clock as a plain member, so the shared pointer gets a deleter that
        // does nothing. The container must not outlive the fixture.
        c->overrideWith(clockProvider, std::shared_ptr<Clock>(&b->clock, [](Clock*) {}));
        page.reset(makeRoutePage(AppRoute::customers, *c));
        page->resize(size);
        page->show();
    }

    // Gives an empty string both when the label is missing and when it is hidden, so comparing
    // with QString() means that no message is shown.
    QString message() const
    {
        auto* label = page->findChild<QLabel*>("customersListMessage");
        return label && label->isVisibleTo(page.get()) ? label->text() : QString();
    }
    // Reads the number from the tab's property instead of its text. The tab must exist, or the
    // lookup yields a null pointer.
    qint64 count(const char* tab) const { return page->findChild<QWidget*>(tab)->property("count").toLongLong(); }
    QString shownId() const
    {
        auto* card = page->findChild<QWidget*>("customerDetailCard");
        return card ? card->property("customerId").toString() : QString();
    }
    // Asks whether the prompt exists, not whether it is visible.
    bool promptShown() const { return page->findChild<QWidget*>("customersSelectPrompt") != nullptr; }
    CustomerTable* table() const { return page->findChild<CustomerTable*>("customersTable"); }
    int rows() const { return table()->model()->rowCount(); }
    void tapRow(int row)
    {
        CustomerTable* t = table();
        // visualRect() answers in viewport coordinates, which is why the click goes to the
        // viewport and not to the table itself.
        const QRect at = t->visualRect(t->model()->index(row, 2));
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, at.center());
    }
    // Advances the clock after each key, the last one included, so 100 ms of the pause have
    // already gone by when this returns.
    void typeSlowly(const QString& text)
    {
        auto* search = page->findChild<QLineEdit*>("customersSearch");
        search->setFocus();
        for (const QChar ch : text) {
            QTest::keyClicks(search, QString(ch));
            b->clock.advanceMs(100);
        }
    }

private slots:
    // Qt Test runs this before each test function and each data row, so forced answers and logged
    // requests do not carry over.
    void init()
    {
        b = std::make_unique<test::BackendFixture>();
        b->seedDemo();
        b->signIn();
    }
    void cleanup()
    {
        // The page goes first because it was built on the container, and the backend last because
        // the container holds its api and its clock.
        page.reset();
        c.reset();
        b.reset();
    }

    void opensLoadingThenShowsTheFirstCustomer()
    {
        // Holds the answer back so that the loading message, the zero counts and the prompt can be
        // checked before any row arrives.
        b->backend.setDelay("GET", "/terminal/customers", std::chrono::milliseconds(200));
        open();
        QCOMPARE(page->objectName(), QStringLiteral("customersPage"));
        QCOMPARE(message(), QStringLiteral("Loading customers…"));
        for (const char* tab : {"customerTabAll", "customerTabRegular", "customerTabVip", "customerTabNew"}) {
            QCOMPARE(count(tab), 0);
        }
        QVERIFY(promptShown());
        POS_TRY_COMPARE(rows(), 4);
        QCOMPARE(count("customerTabAll"), 4);
        QCOMPARE(count("customerTabRegular"), 2);
        QCOMPARE(count("customerTabVip"), 1);
        QCOMPARE(count("customerTabNew"), 1);
        // No row was tapped: the first listed customer is chosen by the page itself.
        POS_TRY_COMPARE(shownId(), QStringLiteral("cus_001"));
        QCOMPARE(message(), QString());
    }

    void emptyAnswerAndRefusedConnection()
    {
        // The vip count of 3 contradicts the empty list on purpose. Seeing 3 on the tab proves
        // that the counts come from the answer and are not worked out from the rows.
        b->backend.forceAnswer(
            "GET", "/terminal/customers", 200, Json::parse(R"({"customers":[],"counts":{"all":0,"regular":0,"vip":3,"new":0}})"));
        open();
        POS_TRY_COMPARE(message(), QStringLiteral("No customers match."));
        QCOMPARE(count("customerTabVip"), 3);
        QVERIFY(promptShown());
        page.reset();
        c.reset();
        b->backend.stop();
        open();
        POS_TRY_COMPARE(message(), QStringLiteral("Customers load when the till is online."));
        QVERIFY(promptShown());
    }

    // A search whose answer cannot be used empties the list and says so:
    // the rows of the search before do not stand under the new text.
    void failedSearchSaysSo_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        // Four ways for an answer to be unusable: an error status, a body that does not parse,
        // JSON of the wrong shape, and a customer lacking a required field.
        QTest::newRow("500") << 500 << "";
        QTest::newRow("not JSON") << 200 << "<html>oops</html>";
        QTest::newRow("an array") << 200 << "[]";
        QTest::newRow("a customer without id")
            << 200
            << R"({"customers":[{"name":"Ravi","loyalty_points":0,"store_credit_minor":0,"total_orders":0}],)"
               R"("counts":{"all":1,"regular":1,"vip":0,"new":0}})";
    }
    void failedSearchSaysSo()
    {
        QFETCH(int, status);
        QFETCH(QString, body);
        open();
        POS_TRY_COMPARE(rows(), 4);
        // Waiting for the card first gives the last check its meaning: the prompt then has
        // replaced a card that was really there.
        POS_TRY_COMPARE(shownId(), QStringLiteral("cus_001"));
        // Forced after the first load has arrived, so the bad answer meets the search and not the
        // opening of the page.
        b->backend.forceAnswer("GET", "/terminal/customers", status, body.toStdString(), -1);
        auto* search = page->findChild<QLineEdit*>("customersSearch");
        search->setFocus();
        QTest::keyClicks(search, QStringLiteral("Ravi"));
        b->clock.advanceMs(300);
        POS_TRY_COMPARE(message(), QStringLiteral("Customers could not be loaded."));
        QCOMPARE(rows(), 0);
        // The count drops from 4 to 0 along with the rows, even for the data row whose body claims
        // one customer in all.
        QCOMPARE(count("customerTabAll"), 0);
        POS_TRY_VERIFY(promptShown());
    }

    // Typed with pauses under 300 ms: one request, 300 ms after the last key,
    // with the text trimmed.
    void searchWaitsForAPause()
    {
        open();
        POS_TRY_COMPARE(rows(), 4);
        // Seven keys at 100 ms each take 700 ms, well over the 300 ms pause. Still no search goes
        // out, because each key starts the wait again.
        typeSlowly(QStringLiteral(" Priya "));
        QCOMPARE(int(sent().size()), 1);
        b->clock.advanceMs(199); // 299 ms after the last key
        QCOMPARE(int(sent().size()), 1);
        b->clock.advanceMs(1);
        POS_TRY_COMPARE(int(sent().size()), 2);
        QCOMPARE(sent().back().queryValue("q").value_or(""), std::string("Priya"));
        POS_TRY_COMPARE(rows(), 1);
        // A long quiet time after the search brings no further request, so one pause fires once.
        b->clock.advanceSecs(5);
        QCOMPARE(int(sent().size()), 2);
    }

    // The "New" tab asks for its segment; tapping it again loads again.
    void tabsLoadAtOnce()
    {
        open();
        POS_TRY_COMPARE(rows(), 4);
        auto* tab = page->findChild<QAbstractButton*>("customerTabNew");
        QTest::mouseClick(tab, Qt::LeftButton);
        // The clock is not advanced here, so the tab's request cannot be waiting for the search
        // pause.
        POS_TRY_COMPARE(int(sent().size()), 2);
        QCOMPARE(sent().back().queryValue("segment").value_or(""), std::string("new"));
        POS_TRY_COMPARE(rows(), 1);
        QVERIFY(tab->property("selected").toBool());
        QTest::mouseClick(tab, Qt::LeftButton);
        POS_TRY_COMPARE(int(sent().size()), 3);
        QCOMPARE(sent().back().queryValue("segment").value_or(""), std::string("new"));
        QTest::mouseClick(page->findChild<QAbstractButton*>("customerTabAll"), Qt::LeftButton);
        POS_TRY_COMPARE(int(sent().size()), 4);
        // For all customers the segment parameter is left out altogether, not sent empty.
        QVERIFY(!sent().back().queryValue("segment"));
    }

    // The tapped customer drops out of a search and is shown again when the
    // search is cleared.
    void tappedCustomerComesBack()
    {
        open();
        POS_TRY_COMPARE(rows(), 4);
        // Rows count from 0, so this taps the third customer, cus_003.
        tapRow(2);
        POS_TRY_COMPARE(shownId(), QStringLiteral("cus_003"));
        auto* search = page->findChild<QLineEdit*>("customersSearch");
        search->setFocus();
        QTest::keyClicks(search, QStringLiteral("Priya"));
        b->clock.advanceMs(300);
        POS_TRY_COMPARE(rows(), 1);
        // cus_003 is not among the results, so the card falls back to the first listed customer.
        // The tap is still remembered, as the end of the test shows.
        POS_TRY_COMPARE(shownId(), QStringLiteral("cus_001"));
        // Selecting everything and pressing Backspace clears the text in one edit. Clearing waits
        // out the same 300 ms as typing.
        search->selectAll();
        QTest::keyClick(search, Qt::Key_Backspace);
        b->clock.advanceMs(300);
        POS_TRY_COMPARE(rows(), 4);
        POS_TRY_COMPARE(shownId(), QStringLiteral("cus_003"));
        // The detail answered: the business block of the full record.
        POS_TRY_VERIFY(page->findChild<QWidget*>("customerBusiness"));
    }

    // The buttons without a destination do nothing, however often pressed.
    void inertButtonsDoNothing()
    {
        open();
        POS_TRY_COMPARE(shownId(), QStringLiteral("cus_001"));
        // Counts requests to every path, so a click that loaded something other than the list
        // would show as well.
        const int before = int(b->backend.requests().size());
        for (const char* name : {"customersAdd", "customerEdit"}) {
            auto* button = page->findChild<QAbstractButton*>(name);
            QVERIFY2(button && button->isEnabled(), name);
            QTest::mouseClick(button, Qt::LeftButton);
            QTest::mouseClick(button, Qt::LeftButton);
        }
        QCOMPARE(int(b->backend.requests().size()), before);
        QCOMPARE(shownId(), QStringLiteral("cus_001"));
    }

    void layoutBySize_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("sideBySide");
        // 1100 is the least width for two panes side by side and one pixel less stacks them.
        // Height decides too: at 1100 wide, 599 still fits but 380 stacks.
        QTest::newRow("1100x600") << QSize(1100, 600) << true;
        QTest::newRow("1099x600") << QSize(1099, 600) << false;
        // Lower, still side by side while the panes get their least height.
        QTest::newRow("1100x599") << QSize(1100, 599) << true;
        QTest::newRow("1100x380") << QSize(1100, 380) << false;
        QTest::newRow("1920x1080") << QSize(1920, 1080) << true;
    }
    void layoutBySize()
    {
        QFETCH(QSize, size);
        QFETCH(bool, sideBySide);
        open(size);
        POS_TRY_COMPARE(rows(), 4);
        auto* body = page->findChild<WideOrStacked*>("customersBody");
        QCOMPARE(body->isSideBySide(), sideBySide);
    }

    void detailCardParts()
    {
        // This local c hides the container field of the same name. The card is built straight from
        // a Customer, without page or container.
        Customer c;
        c.id = QStringLiteral("c9");
        c.name = QStringLiteral("Ravi Kumar");
        c.loyaltyPoints = 1000000;
        // Each bill holds its date, item count and total in rupees. Counts of 1 and 0 cover the
        // singular and plural wording.
        c.recentBills = {{QStringLiteral("5 Mar 2026"), 1, 25.5}, {QStringLiteral("6 Mar 2026"), 0, 0}};
        CustomerBusiness held;
        held.accountCode = QStringLiteral("BA-1");
        held.legalName = QStringLiteral("Ravi Traders");
        held.status = QStringLiteral("on_hold");
        held.holdReason = QStringLiteral("Cheque bounced");
        c.business = held;
        {
            CustomerDetailCard card(c);
            card.resize(480, 900);
            card.show();
            auto* points = card.findChild<QWidget*>("customerPoints");
            QCOMPARE(points->findChild<FitLabel*>("value")->text(), QStringLiteral("1,000,000"));
            QStringList bills;
            for (QWidget* row : card.findChildren<QWidget*>("customerBill")) {
                // findChildren() returns widgets in the order they were added, so the texts come
                // out row by row as number, date, items and amount.
                for (QLabel* cell : row->findChildren<QLabel*>()) {
                    bills << cell->text();
                }
            }
            QCOMPARE(bills, (QStringList{"1", "5 Mar 2026", "1 item", "₹25.50", "2", "6 Mar 2026", "0 items", "₹0.00"}));
            QCOMPARE(card.findChild<TintedPill*>("customerBusinessPill")->fullText(), QStringLiteral("On hold"));
            QStringList labels;
            for (QWidget* line : card.findChildren<QWidget*>("customerBusinessLine")) {
                labels << line->findChild<QLabel*>("label")->text();
            }
            QCOMPARE(labels.last(), QStringLiteral("On hold"));
        }
        // The status stays on_hold while the reason goes. The pill must remain, and only the line
        // that would carry the reason disappears.
        c.business->holdReason.reset();
        c.recentBills.clear();
        CustomerDetailCard card(c);
        card.show();
        QCOMPARE(card.findChild<TintedPill*>("customerBusinessPill")->fullText(), QStringLiteral("On hold"));
        for (QWidget* line : card.findChildren<QWidget*>("customerBusinessLine")) {
            QVERIFY(line->findChild<QLabel*>("label")->text() != QStringLiteral("On hold"));
        }
        QVERIFY(card.findChild<QLabel*>("customerNoBills"));

        // Neither name nor phone: an empty avatar rather than a made-up letter.
        Customer nameless;
        nameless.id = QStringLiteral("c0");
        CustomerDetailCard blank(nameless);
        QCOMPARE(blank.findChild<InitialsAvatar*>("customerAvatar")->initials(), QString());
    }
};

// The Q_OBJECT class is defined in a .cpp file, so its moc output has to be included after the
// class.
POS_TEST_MAIN(CustomersPageTest)
#include "customers_page_test.moc"
