/*
 * Checks which card the detail pane of a list-and-detail body shows as a record is chosen, read,
 * listed again or let go. A table first tests the bare decision, drawFor(), which maps rules, an
 * event and facts to what is drawn. The other cases build a BodyPage, choose records with show(),
 * deliver reads with put() and look at the second pane. Comparing the pane's widget pointer tells
 * a card left alone from one rebuilt with the same text. The last cases cover refreshing and the
 * pause before a search, driven by a fake clock.
 */
#include "core/providers/clock_provider.h"
#include "widgets/page/list_detail_body.h"

#include <QLabel>
#include <QTest>
#include <algorithm>

#include "support/fake_clock.h"
#include "support/test_main.h"

using namespace pos;
using Draw = ListDetailBody::Draw;
using Event = ListDetailBody::Event;
using Facts = ListDetailBody::Facts;

// These let the types travel in a QVariant, which addColumn() and QFETCH rely on. The macro has to
// stand outside any namespace.
Q_DECLARE_METATYPE(ListDetailBody::Draw)
Q_DECLARE_METATYPE(ListDetailBody::Event)
Q_DECLARE_METATYPE(DetailRules)
Q_DECLARE_METATYPE(ListDetailBody::Facts)

namespace {

struct BodyRecord {
    QString id;
    QString name;
};

// A record's detail read, set by the test.
class BodyRecordRead : public StateNotifier<AsyncState<BodyRecord>> {
    Q_OBJECT
public:
    void put(AsyncState<BodyRecord> next) { setState(std::move(next)); }
};

// Reads are looked up by id, which is how put() reaches the same read that the body is holding for
// that record.
const ProviderFamily<QString, BodyRecordRead> bodyRecordReads(
    "bodyRecordReads", [](ProviderContainer&, const QString&) { return std::make_shared<BodyRecordRead>(); });

AsyncState<BodyRecord> bodyRead(const QString& id, const QString& name)
{
    AsyncState<BodyRecord> state;
    state.value = BodyRecord{id, name};
    return state;
}

// With these rules the list entry is drawn at once and a read without a value changes nothing.
// Listing the record again redraws only if its entry changed and no read is drawn yet. The prompt
// widget is reused instead of made anew.
const DetailRules kStandInRules{.unread = DetailRules::Unread::nothing,
    .again = DetailRules::Again::changedStandIn,
    .standInFirst = true,
    .keepPrompt = true};

// A page with a list-and-detail body whose cards read the record's name.
struct BodyPage {
    explicit BodyPage(DetailRules rules = {})
    {
        // The clock is a member of this struct, so the pointer gets a deleter that does nothing.
        // The override is in place before the body is built from the container.
        container.overrideWith(clockProvider, std::shared_ptr<Clock>(&clock, [](Clock*) {}));
        body = new ListDetailBody(&page, container,
            {.name = QStringLiteral("records"),
                .prompt = QStringLiteral("Select a record"),
                .panes = {.first = new QWidget},
                .rules = rules,
                .onQuery = [this](const QString& text) { queries << text; },
                .refresh =
                    [this] {
                        // Counted before the callback runs, so onRefresh sees a number that
                        // includes the current run. The folding test uses this to stop at three.
                        ++refreshes;
                        if (onRefresh) {
                            onRefresh();
                        }
                    }});
        page.resize(1280, 720);
    }

    void show(const std::optional<QString>& id, std::optional<BodyRecord> standIn = std::nullopt)
    {
        body->showDetail(bodyRecordReads, id,
            {.card =
                    [](const BodyRecord& r) {
                        auto* card = new QLabel(r.name);
                        card->setObjectName(QStringLiteral("recordCard"));
                        return card;
                    },
                .standIn = std::move(standIn),
                .sameRead = [](const BodyRecord& a, const BodyRecord& b) { return a.name == b.name; },
                .sameStandIn = [](const BodyRecord& a, const BodyRecord& b) { return a.name == b.name; }});
    }
    void put(const QString& id, AsyncState<BodyRecord> state) { container.read(bodyRecordReads(id))->put(std::move(state)); }
    QWidget* pane() const { return body->panes()->second(); }
    // Gives the text if the pane is a label, as the record cards are, and otherwise the pane's
    // object name. The prompt therefore reads as "recordsSelectCard".
    QString shown() const
    {
        auto* card = qobject_cast<QLabel*>(pane());
        return card ? card->text() : pane()->objectName();
    }

    // Members are destroyed in reverse order, so the page goes before the container, and the
    // container before the clock it only borrows. Keep the three in this order.
    test::FakeClock clock;
    ProviderContainer container;
    QWidget page;
    ListDetailBody* body;
    QStringList queries;
    int refreshes = 0;
    std::function<void()> onRefresh;
};

} // namespace

class ListDetailBodyTest : public QObject {
    Q_OBJECT

private slots:
    void drawRule_data()
    {
        QTest::addColumn<DetailRules>("rules");
        QTest::addColumn<Event>("event");
        QTest::addColumn<Facts>("facts");
        QTest::addColumn<Draw>("draw");
        // The default rules draw no list entry, make a new prompt when a read has no value, and do
        // nothing when the same record is shown again.
        const DetailRules plain;
        const DetailRules kept{.unread = DetailRules::Unread::keptPrompt};
        const DetailRules entry{.unread = DetailRules::Unread::standIn, .again = DetailRules::Again::redraw};
        const Facts none;
        const Facts withEntry{.hasStandIn = true};
        const Facts withRead{.hasRead = true};
        QTest::newRow("nothing chosen: a new prompt") << plain << Event::none << none << Draw::prompt;
        QTest::newRow("nothing chosen, prompt kept") << kStandInRules << Event::none << none << Draw::keptPrompt;
        // An entry is available here but is not drawn, because standInFirst is off. The next row
        // differs only in its rules.
        QTest::newRow("another record: waits for its read") << plain << Event::shown << withEntry << Draw::nothing;
        QTest::newRow("another record: its entry first") << kStandInRules << Event::shown << withEntry << Draw::standIn;
        QTest::newRow("entry first, none listed") << kStandInRules << Event::shown << none << Draw::nothing;
        QTest::newRow("a read draws") << plain << Event::read << withRead << Draw::read;
        QTest::newRow("a read like the one drawn stays")
            << plain << Event::read << Facts{.hasRead = true, .sameRead = true} << Draw::nothing;
        QTest::newRow("no value: a new prompt") << plain << Event::unread << none << Draw::prompt;
        QTest::newRow("no value: the prompt kept") << kept << Event::unread << none << Draw::keptPrompt;
        QTest::newRow("no value: the entry") << entry << Event::unread << withEntry << Draw::standIn;
        QTest::newRow("no value, no entry") << entry << Event::unread << none << Draw::nothing;
        // The entry is at hand, yet nothing is drawn: what the pane shows is left as it is. This
        // is the rule behind the failed read in theListEntryStandsInUntilTheRead().
        QTest::newRow("no value: what shows stays") << kStandInRules << Event::unread << withEntry << Draw::nothing;
        QTest::newRow("again: the binding draws") << plain << Event::again << withRead << Draw::nothing;
        // When both a read and an entry are available, the read wins. The entry is used only if
        // there is no read, as in the next row.
        QTest::newRow("again, redrawn: the read")
            << entry << Event::again << Facts{.hasStandIn = true, .hasRead = true} << Draw::read;
        QTest::newRow("again, redrawn: the entry") << entry << Event::again << withEntry << Draw::standIn;
        QTest::newRow("again: a changed entry") << kStandInRules << Event::again << withEntry << Draw::standIn;
        QTest::newRow("again: the same entry")
            << kStandInRules << Event::again << Facts{.hasStandIn = true, .sameStandIn = true} << Draw::nothing;
        // sameStandIn is false here, so the entry did change, but a drawn read is not replaced by
        // a list entry.
        QTest::newRow("again: the read drawn stays")
            << kStandInRules << Event::again << Facts{.hasStandIn = true, .readDrawn = true} << Draw::nothing;
    }
    void drawRule()
    {
        QFETCH(DetailRules, rules);
        QFETCH(Event, event);
        QFETCH(Facts, facts);
        QFETCH(Draw, draw);
        QCOMPARE(ListDetailBody::drawFor(rules, event, facts), draw);
    }

    void namesTheBodyAndThePrompt()
    {
        BodyPage p;
        // The object names are built from the name given to the body: "records" becomes
        // "recordsBody", "recordsSelectCard" and "recordsSelectPrompt".
        QCOMPARE(p.body->panes()->objectName(), QStringLiteral("recordsBody"));
        QCOMPARE(p.pane()->objectName(), QStringLiteral("recordsSelectCard"));
        auto* prompt = p.pane()->findChild<QLabel*>(QStringLiteral("recordsSelectPrompt"));
        QVERIFY(prompt);
        QCOMPARE(prompt->text(), QStringLiteral("Select a record"));
    }

    void aReadReplacesThePromptAndNoneBringsItBack()
    {
        BodyPage p;
        p.show(QStringLiteral("a"));
        QCOMPARE(p.shown(), QStringLiteral("recordsSelectCard")); // loading
        p.put(QStringLiteral("a"), bodyRead(QStringLiteral("a"), QStringLiteral("Asha")));
        QCOMPARE(p.shown(), QStringLiteral("Asha"));
        QWidget* drawn = p.pane();
        // The id is the same, so this counts as showing the record again, and the default rules
        // leave the card alone. The pointer check would catch a rebuild that shows the same text.
        p.show(QStringLiteral("a")); // the list read again
        QCOMPARE(p.pane(), drawn);
        // A new state arrives, but sameRead finds the name equal and the card stays. The next
        // put() changes the name and so draws again.
        p.put(QStringLiteral("a"), bodyRead(QStringLiteral("a"), QStringLiteral("Asha")));
        QCOMPARE(p.pane(), drawn); // nothing changed
        p.put(QStringLiteral("a"), bodyRead(QStringLiteral("a"), QStringLiteral("Asha K")));
        QCOMPARE(p.shown(), QStringLiteral("Asha K"));
        p.show(std::nullopt);
        QCOMPARE(p.shown(), QStringLiteral("recordsSelectCard"));
        QVERIFY(!p.container.exists(bodyRecordReads(QStringLiteral("a")))); // the read went with the hold
    }

    void theListEntryStandsInUntilTheRead()
    {
        BodyPage p(kStandInRules);
        // Remembered before anything is shown, to prove that keepPrompt leaves this very widget in
        // place.
        QWidget* prompt = p.pane();
        p.show(std::nullopt);
        QCOMPARE(p.pane(), prompt); // kept
        p.show(QStringLiteral("b"), BodyRecord{QStringLiteral("b"), QStringLiteral("row Bala")});
        QCOMPARE(p.shown(), QStringLiteral("row Bala"));
        QWidget* row = p.pane();
        p.show(QStringLiteral("b"), BodyRecord{QStringLiteral("b"), QStringLiteral("row Bala")});
        QCOMPARE(p.pane(), row);
        p.show(QStringLiteral("b"), BodyRecord{QStringLiteral("b"), QStringLiteral("row Bala 2")});
        QCOMPARE(p.shown(), QStringLiteral("row Bala 2"));
        AsyncState<BodyRecord> failed;
        // An error without a value counts as unread, so the entry drawn last stays in the pane.
        failed.error = QStringLiteral("offline");
        p.put(QStringLiteral("b"), failed);
        QCOMPARE(p.shown(), QStringLiteral("row Bala 2"));
        p.put(QStringLiteral("b"), bodyRead(QStringLiteral("b"), QStringLiteral("Bala")));
        QCOMPARE(p.shown(), QStringLiteral("Bala"));
        // The entry has changed again, but the read's card is already up and is not given back for
        // "row Bala 3".
        p.show(QStringLiteral("b"), BodyRecord{QStringLiteral("b"), QStringLiteral("row Bala 3")});
        QCOMPARE(p.shown(), QStringLiteral("Bala"));
        // Another record starts from its own entry.
        p.show(QStringLiteral("c"), BodyRecord{QStringLiteral("c"), QStringLiteral("row Chitra")});
        QCOMPARE(p.shown(), QStringLiteral("row Chitra"));
    }

    void aPageOfItsOwnCardDropsTheRead()
    {
        BodyPage p;
        p.show(QStringLiteral("a"));
        QVERIFY(p.container.exists(bodyRecordReads(QStringLiteral("a"))));
        p.show(std::nullopt);
        // This label comes straight from the caller, not from a record. It must fill the pane
        // while the read of "a" is no longer held in the container.
        p.body->setDetail(new QLabel(QStringLiteral("own")));
        QCOMPARE(p.shown(), QStringLiteral("own"));
        QVERIFY(!p.container.exists(bodyRecordReads(QStringLiteral("a"))));
    }

    void refreshesFromTheStartFoldingNestedOnes()
    {
        BodyPage p;
        int depth = 0;
        int deepest = 0;
        p.onRefresh = [&] {
            // If the body ran a nested request at once, this callback would be entered a second
            // time before it returned, and deepest would reach 2.
            deepest = std::max(deepest, ++depth);
            // Runs 1 and 2 each ask for another and run 3 does not, which gives three in all.
            // Without the limit each run would ask for one more and the refreshing would not end.
            if (p.refreshes < 3) {
                p.body->refresh(); // as a binding made during a refresh calls back
            }
            --depth;
        };
        p.body->refresh();
        QCOMPARE(p.refreshes, 0); // still being made
        // The request made before start() ran nothing. Starting does the first run, and the two
        // requests made from inside follow one after the other.
        p.body->start();
        QCOMPARE(p.refreshes, 3);
        QCOMPARE(deepest, 1);
        // The count is already 3, so this run asks for no more and adds exactly one.
        p.body->refresh();
        QCOMPARE(p.refreshes, 4);
    }

    void aSearchIsSentOnceTypingPauses()
    {
        BodyPage p;
        p.body->type(QStringLiteral("a"));
        p.clock.advanceMs(200);
        // Typing again starts the wait of 300 ms over. Had the first wait gone on, a query would
        // have been sent 100 ms from here, well within the 299 ms below.
        p.body->type(QStringLiteral("as"));
        p.clock.advanceMs(299);
        QCOMPARE(p.queries, QStringList());
        p.clock.advanceMs(1);
        // Only the latest text is sent, and "a" is not sent at all.
        QCOMPARE(p.queries, QStringList{QStringLiteral("as")});
    }
};

POS_TEST_MAIN(ListDetailBodyTest)

#include "list_detail_body_test.moc"
