#include "core/db/app_db.h"
#include "core/providers/clock_provider.h"
#include "features/navigation/app_route.h"
#include "features/returns/returns_providers.h"
#include "pages/returns/returns_page.h"
#include "shell/route_pages.h"
#include "theme/text_style.h"
#include "utils/fmt.h"
#include "widgets/controls/message_bar.h"
#include "widgets/list/record_cell_delegate.h"
#include "widgets/list/record_table.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QtTest>

#include "support/test_main.h"
#include "support/till_fixture.h"

using namespace pos;

namespace {

const std::string kReturns = "/terminal/returns";

// Numbers are built from the id, so "r1" has the bill number "B-r1", which the search test types.
// The single item carries the whole refund, so the item and the return agree on the amount.
Json booked(const std::string& id, const char* kind, const char* mode = "cash", long long refund = 500)
{
    return Json{{"id", id}, {"return_number", "RET-" + id}, {"kind", kind}, {"status", "completed"}, {"source", "pos"},
        {"reason_code", "damaged"}, {"refund_mode", mode}, {"refund_minor", refund},
        {"created_at", QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString()}, {"bill_number", "B-" + id},
        {"order_placed_at", "2026-01-01T10:00:00Z"}, {"terminal_id", fakebackend::FakeBackend::kTerminalId},
        {"items", Json::array({{{"name", "Tea"}, {"quantity", 1}, {"amount_minor", refund}}})}};
}

// A purchase return has another shape than a till return: a supplier and a GRN number in place of
// a bill, total_minor in place of refund_minor, and no kind.
Json purchaseReturn(const std::string& id)
{
    return Json{{"id", id}, {"return_number", "PR-" + id}, {"reason", "Damaged in transit"}, {"total_minor", 1200},
        {"created_at", QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString()}, {"supplier_name", "Agro"},
        {"grn_number", "GRN-1"}, {"quantity", 2},
        {"items", Json::array({{{"name", "Rice"}, {"quantity", 2}, {"total_minor", 1200}}})}};
}

} // namespace

class ReturnsPageTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TillFixture> till;
    // Declared after the till, so it is also destroyed before it; the page uses the till's
    // container.
    std::unique_ptr<QWidget> page;
    std::optional<TillReturn> nextBooking;
    int dialogsOpened = 0;

    // Stands in for the booking dialog and finishes without waiting. It is a member and not a
    // coroutine lambda, so its frame holds this object and not the captures of a lambda that may
    // be gone. nextBooking is copied when it is called, so a test sets it before the click.
    QCoro::Task<std::optional<TillReturn>> opened()
    {
        std::optional<TillReturn> out = nextBooking;
        co_return out;
    }

    // Signs in a cashier who has exactly the rights given, in place of the sign-in made by init().
    void signIn(const QStringList& rights)
    {
        QVERIFY(std::holds_alternative<LoginOk>(
            till->signIn(test::shop::cashier(QStringLiteral("u-asha"), QStringLiteral("Asha"), rights))));
    }
    // Builds the page by its route. On a repeated call the new page is made first and the old one
    // deleted after, both on the same container, so choices kept in providers carry over.
    void open(QSize size = {1280, 800})
    {
        page.reset(makeRoutePage(AppRoute::returns, till->container));
        page->resize(size);
        page->show();
    }
    // The page can hold several tables; the one not hidden within the page is taken. Null when
    // there is none.
    RecordTable* shownTable() const
    {
        for (auto* t : page->findChildren<RecordTable*>()) {
            if (t->isVisibleTo(page.get())) {
                return t;
            }
        }
        return nullptr;
    }
    // -1 means no table is shown, which keeps it apart from a table with no rows and lets a wait
    // start before the page is ready.
    int rows() const { return shownTable() ? shownTable()->model()->rowCount() : -1; }
    // True when the tab is the current one, not merely on offer; tabOffered() tells the latter.
    bool tabShown(const char* key) const
    {
        auto* tab = page->findChild<QWidget*>(QStringLiteral("returnsTab_") + QLatin1String(key));
        return tab && tab->isVisibleTo(page.get()) && tab->property("shown").toBool();
    }
    // A tab that is switched off is hidden and not removed, so the lookup is expected to find it
    // either way.
    bool tabOffered(const char* key) const
    {
        return page->findChild<QWidget*>(QStringLiteral("returnsTab_") + QLatin1String(key))->isVisibleTo(page.get());
    }
    // Gives the id from whichever detail card exists, trying the till return's card first, and an
    // empty string while there is neither.
    QString detailId() const
    {
        for (const char* name : {"returnDetailCard", "purchaseReturnDetailCard"}) {
            if (auto* card = page->findChild<QWidget*>(name)) {
                return card->property("returnId").toString();
            }
        }
        return {};
    }
    // Changes the backend's modules, then fetches the terminal again and saves it in the till's
    // database. After these steps an open page changes its tabs without being rebuilt.
    void setModules(const Json& modules)
    {
        till->fx.backend.update([modules](fakebackend::BackendState& s) { s.modules = modules; });
        const TerminalInfo info = test::await(till->fx.api->me());
        const QDateTime now = QDateTime::currentDateTime();
        test::await(till->container.read(dbProvider)->saveTerminal(info, QStringLiteral("install-1"), now, now));
    }

private slots:
    void init()
    {
        till = std::make_unique<test::TillFixture>();
        till->fx.signIn();
        // The fixture owns the clock, so the deleter does nothing.
        till->container.overrideWith(clockProvider, std::shared_ptr<Clock>(&till->fx.clock, [](Clock*) {}));
        till->fx.backend.update([](fakebackend::BackendState& s) {
            // Two returns and one exchange: the tab counts and the row counts in the tests rest on
            // these.
            s.bookedReturns = {booked("r1", "return"), booked("r2", "return"), booked("x1", "exchange")};
            s.purchaseReturns = {purchaseReturn("p1")};
        });
        dialogsOpened = 0;
        nextBooking.reset();
    }
    void cleanup()
    {
        // The page goes first because it still refers to the till's container.
        page.reset();
        till.reset();
    }

    void tabsFollowTheProcurementSwitch()
    {
        setModules(Json{{"procurement", false}});
        open();
        POS_TRY_COMPARE(rows(), 2);
        POS_TRY_VERIFY(!tabOffered("purchase"));
        // The choice is stored although the tab is not on offer. The page shows the sales returns
        // instead and asks for no purchase returns.
        till->container.read(returnsTabProvider)->set(QStringLiteral("purchase"));
        POS_TRY_VERIFY(tabShown("return"));
        QCOMPARE(till->fx.backend.callCount("GET", "/terminal/purchase-returns"), 0);
        QCOMPARE(page->findChild<QAbstractButton*>("returnsTab_return")->text(), QStringLiteral("Sales Return (2)"));
        QCOMPARE(page->findChild<QAbstractButton*>("returnsTab_exchange")->text(), QStringLiteral("Exchange (1)"));

        // Nobody chooses the tab again here: the stored choice takes effect as soon as the module
        // is on.
        setModules(Json{{"procurement", true}});
        POS_TRY_VERIFY(tabShown("purchase"));
        POS_TRY_COMPARE(detailId(), QStringLiteral("p1"));
        QCOMPARE(page->findChild<QAbstractButton*>("returnsTab_purchase")->text(), QStringLiteral("Purchase Return"));
        // The till list is still read, for the counts, without a kind.
        QVERIFY(!till->fx.backend.requestsTo("GET", kReturns).back().queryValue("kind"));
    }

    void theChosenRowFallsBackWithoutBeingStored()
    {
        open();
        POS_TRY_COMPARE(rows(), 2);
        POS_TRY_COMPARE(detailId(), QStringLiteral("r2")); // newest first
        QCOMPARE(shownTable()->shownSelected(), 0);
        // The first row is shown as selected, but the provider stays empty, so the fallback is
        // worked out and not saved.
        QCOMPARE(till->container.read(selectedReturnProvider)->state(), std::nullopt);
        till->container.read(selectedReturnProvider)->select(QStringLiteral("r1"));
        POS_TRY_COMPARE(detailId(), QStringLiteral("r1"));
        QCOMPARE(shownTable()->shownSelected(), 1);
        till->container.read(returnsTabProvider)->set(QStringLiteral("exchange"));
        POS_TRY_COMPARE(detailId(), QStringLiteral("x1"));
        // r1 is not among the exchanges, so x1 is shown in its place, yet the stored choice is
        // still r1.
        QCOMPARE(till->container.read(selectedReturnProvider)->state(), std::optional<QString>(QStringLiteral("r1")));
    }

    void quickTypingSendsOneRequest()
    {
        open();
        POS_TRY_COMPARE(rows(), 2);
        const int before = till->fx.backend.callCount("GET", kReturns);
        auto* search = page->findChild<QLineEdit*>("returnsSearch");
        for (const QChar ch : QStringLiteral("B-r1")) {
            QTest::keyClicks(search, QString(ch));
            // The keys fall at 0, 100, 200 and 300 ms, and the clock stands at 400 when the loop
            // ends. No request has gone out by then, so the wait must start afresh with each key.
            till->fx.clock.advanceMs(100);
        }
        // This is real time, not the till's clock: it lets a request sent too early reach the
        // backend and be counted.
        QTest::qWait(50);
        QCOMPARE(till->fx.backend.callCount("GET", kReturns), before);
        // The last key is now 400 ms old, long enough for the one search to be sent.
        till->fx.clock.advanceMs(300);
        POS_TRY_COMPARE(till->fx.backend.callCount("GET", kReturns), before + 1);
        POS_TRY_COMPARE(rows(), 1);
    }

    void aFailedListKeepsItsRows()
    {
        open();
        POS_TRY_COMPARE(rows(), 2);
        till->fx.backend.forceAnswer("GET", kReturns, 500, Json{{"error", {{"message", "Down"}}}}, -1);
        // Changing the period makes the page ask again, and that request gets the forced failure.
        till->container.read(returnsQueryProvider)->setPeriod(QStringLiteral("7d"));
        POS_TRY_VERIFY(till->container.read(returnsProvider)->state().hasError());
        QCOMPARE(rows(), 2);
        // The table's message is empty, so the error does not take the place of the rows already
        // loaded.
        QCOMPARE(shownTable()->message(), QString());
    }

    void newReturnNeedsTheRight()
    {
        signIn({});
        // Built directly so that the dialog opener can be replaced by one that counts its calls.
        page.reset(new ReturnsPage(till->container, [this](QWidget*, ProviderContainer&, bool) {
            ++dialogsOpened;
            return opened();
        }));
        page->show();
        QTest::mouseClick(page->findChild<QAbstractButton*>("returnsNewExchange"), Qt::LeftButton);
        // Looked up without waiting, so the refusal has to appear during the click itself.
        auto* bar = page->findChild<MessageBar*>();
        QVERIFY(bar);
        QCOMPARE(bar->text(), QStringLiteral("Your role cannot take returns."));
        QCOMPARE(dialogsOpened, 0);
    }

    void aBookingShowsItsKindAndRow()
    {
        signIn({QStringLiteral("orders:return")});
        page.reset(new ReturnsPage(till->container, [this](QWidget*, ProviderContainer&, bool) {
            ++dialogsOpened;
            return opened();
        }));
        page->resize(1280, 800);
        page->show();
        POS_TRY_COMPARE(rows(), 2);
        TillReturn x;
        x.id = QStringLiteral("x1");
        x.kind = QStringLiteral("exchange");
        // x1 is already in the backend's list as an exchange, while the page starts on the sales
        // returns; the change of tab can only come from the booking's kind.
        nextBooking = x;
        QTest::mouseClick(page->findChild<QAbstractButton*>("returnsNewExchange"), Qt::LeftButton);
        POS_TRY_COMPARE(dialogsOpened, 1);
        POS_TRY_VERIFY(tabShown("exchange"));
        POS_TRY_COMPARE(detailId(), QStringLiteral("x1"));
        // Unlike the fallback row, a booked return is stored as the chosen one.
        QCOMPARE(till->container.read(selectedReturnProvider)->state(), std::optional<QString>(QStringLiteral("x1")));
    }

    // Beside the list on a 1366 x 768 screen (the page beside the sidebar,
    // below the top bar), the original bill's number, date and amount are
    // whole, not clipped at the pane's edge.
    void originalBillFitsTheDetailPane()
    {
        // The only return now has a 15-character bill number, and being the only row it is shown
        // in the detail pane without a click.
        Json longNumber = booked("r1", "return");
        longNumber["bill_number"] = "BLR01-T1-000101";
        till->fx.backend.update([longNumber](fakebackend::BackendState& s) { s.bookedReturns = {longNumber}; });
        open({1134, 700});
        POS_TRY_COMPARE(detailId(), QStringLiteral("r1"));
        QWidget* card = page->findChild<QWidget*>(QStringLiteral("returnDetailCard"));
        QWidget* pane = card->parentWidget();
        QStringList captions;
        // The values cut short or past the pane's edge, once laid out.
        const auto clipped = [&] {
            QStringList out;
            // The check runs again on each retry until the layout settles, so the captions of the
            // last try are dropped first.
            captions.clear();
            for (QWidget* caption : card->findChildren<QWidget*>(QStringLiteral("returnsCaption"))) {
                captions << caption->property("caption").toString();
                const QList<QLabel*> labels = caption->findChildren<QLabel*>();
                // value(1) gives null when there are fewer than two labels, and a missing value
                // counts as clipped.
                QLabel* value = labels.value(1);
                // Two ways to fail: the label is narrower than its text wants, or the text's full
                // width, measured in the pane's coordinates, ends beyond the pane.
                if (!value || value->width() < value->sizeHint().width()
                    || value->mapTo(pane, QPoint(value->sizeHint().width(), 0)).x() > pane->width()) {
                    out << caption->property("caption").toString();
                }
            }
            return out;
        };
        POS_TRY_COMPARE(clipped(), QStringList());
        // A card with no captions would pass the check above, so these two must have been among
        // those measured.
        QVERIFY(captions.contains(QStringLiteral("Invoice No.")));
        QVERIFY(captions.contains(QStringLiteral("Bill Date")));
    }

    // The page sizes of 1024 x 600, 1280 x 720, 1366 x 768 and 1920 x 1080
    // windows: the list stacked over the detail, then beside it.
    void listKeepsItsKeyColumnsWhole()
    {
        Json longNumber = booked("r1", "return");
        longNumber["bill_number"] = "BLR01-T1-000101";
        till->fx.backend.update([longNumber](fakebackend::BackendState& s) { s.bookedReturns = {longNumber}; });
        // The purchase tab has to be on offer, since each size is checked on both lists.
        setModules(Json{{"procurement", true}});
        for (const QSize size : {QSize(792, 532), QSize(1048, 652), QSize(1134, 700), QSize(1688, 1012)}) {
            open(size);
            POS_TRY_COMPARE(rows(), 1);
            QCOMPARE(shownTable()->model()->index(0, 2).data().toString(), QStringLiteral("BLR01-T1-000101"));
            // The key columns, each with the width its text needs in the
            // cell's font; and no sideways scrolling.
            enum Look { plain, strong, money, pill };
            // Returns the headers of the columns that are hidden or too narrow for the first row's
            // text, so a failure names them; an empty list means all is whole.
            const auto cut = [&](const std::vector<std::pair<int, Look>>& keys) {
                RecordTable* table = shownTable();
                const QAbstractItemModel* model = table->model();
                const QFont base = table->font();
                QStringList out;
                for (const auto& [column, look] : keys) {
                    const QVariant value = model->index(0, column).data();
                    // Money cells hold plain minor units in the model, so the amount is formatted
                    // before it is measured.
                    const QString text = look == money ? Fmt::minor(value.toLongLong()) : value.toString();
                    // The fonts are set again here by look. They have to match the ones the cells
                    // are painted with, or the width is measured for the wrong text size.
                    const TextStyle style = look == plain ? AppTextStyles::body().withSize(13)
                        : look == pill                    ? TextStyle{QColor(), 12, 500}
                                                          : AppTextStyles::bodyStrong().withSize(13);
                    // The text needs padding on both sides, and a pill 20 pixels more.
                    const int need = QFontMetrics(style.font(base)).horizontalAdvance(text) + 2 * RecordCellDelegate::padding
                        + (look == pill ? 20 : 0);
                    if (table->isColumnHidden(column) || table->columnWidth(column) < need) {
                        out << model->headerData(column, Qt::Horizontal).toString();
                    }
                }
                // A scroll bar with a maximum above zero means the columns together are wider than
                // the table.
                if (table->horizontalScrollBar()->maximum() > 0) {
                    out << QStringLiteral("scrolls sideways");
                }
                return out;
            };
            POS_TRY_COMPARE(cut({{1, strong}, {2, strong}, {8, money}, {9, pill}}), QStringList());
            till->container.read(returnsTabProvider)->set(QStringLiteral("purchase"));
            POS_TRY_VERIFY(tabShown("purchase"));
            POS_TRY_COMPARE(rows(), 1);
            POS_TRY_COMPARE(cut({{1, strong}, {2, plain}, {3, plain}, {7, money}}), QStringList());
            // The chosen tab lives in the container and outlasts the page. Left on purchase, the
            // page opened for the next size would fail the bill number check.
            till->container.read(returnsTabProvider)->set(QStringLiteral("return"));
        }
    }
};

POS_TEST_MAIN(ReturnsPageTest)
#include "returns_page_test.moc"
