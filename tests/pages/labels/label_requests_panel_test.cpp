/*
 * Drives the panel of waiting label requests as real widgets against a fake backend. A check
 * builds a till, prepares the backend and opens the panel, which loads the list. Clicks on a card
 * then flow into the till's label list, or out to the backend as a dismissal. Loading and posting
 * take time, so the checks wait for a card, dialog or message before they read on, and a backend
 * fault has to be set before the step it should affect.
 */
#include "pages/labels/label_requests_panel.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include "labels_till.h"

#include "support/test_main.h"

using namespace pos;
using fakebackend::BackendState;
using test::part;

namespace {

// A delivery whose three lines all carry the maker's barcode, and a request
// sent by hand.
void seedRequests(test::LabelsTill& till, Json maker = Json())
{
    // Call this before the panel opens, so that its first load finds both requests. Salt asks for
    // 700, more than one list line takes, and tea stands in both requests to show that their lines
    // are kept apart.
    till.fx.backend.update([maker](BackendState& s) {
        s.makerBarcode = maker;
        s.labelRequests = {test::labelRequestJson("lr_1", "GRN-7",
                               Json::array({test::labelRequestLineJson("tea", "Assam Tea", 4, true),
                                   test::labelRequestLineJson("dal", "Toor Dal", 2, true),
                                   test::labelRequestLineJson("salt", "Rock Salt", 700, true)})),
            test::labelRequestJson(
                "lr_2", "Shelf refresh", Json::array({test::labelRequestLineJson("tea", "Assam Tea", 1, true)}), "manual")};
    });
}

// Owns the window, which owns the panel as its Qt child, so the raw pointer is good while the
// window lives. Widgets are looked up on each call and not kept, so a card that is rebuilt after a
// change is found anew.
struct Shown {
    std::unique_ptr<QWidget> window;
    LabelRequestsPanel* panel = nullptr;

    QWidget* card(const QString& id) { return part(window.get(), QStringLiteral("labelRequest-") + id); }
    QPushButton* add(const QString& id) { return part<QPushButton>(card(id), QStringLiteral("labelRequestAdd")); }
    // The search starts inside one card because both seeded requests have a box named for tea;
    // starting from the window could return the wrong one.
    QCheckBox* box(const QString& id, const QString& variant)
    {
        return part<QCheckBox>(card(id), QStringLiteral("labelRequestLine-") + variant);
    }
};

// The till must outlive the result, since the panel is given its container. Declaring the till
// first ensures this, as locals are destroyed in reverse order.
Shown openPanel(test::LabelsTill& till)
{
    Shown s;
    s.window = std::make_unique<QWidget>();
    s.window->resize(700, 900);
    s.panel = new LabelRequestsPanel(till.container, s.window.get());
    // The window has no layout, so the panel is sized by hand. QTest clicks the middle of a
    // widget, which needs real geometry.
    s.panel->resize(700, 900);
    s.window->show();
    return s;
}

} // namespace

// There are no members and no init slot: a till, its backend and its window last for one slot.
class LabelRequestsPanelTest : public QObject {
    Q_OBJECT

private slots:
    void makerBarcodeLinesStartUnticked()
    {
        test::LabelsTill till;
        seedRequests(till);
        Shown s = openPanel(till);
        // The list arrives after the panel is shown, so the first card is waited for. The plain
        // comparisons after it rely on the rest having come with it.
        POS_TRY_VERIFY(s.window->findChild<QWidget*>(QStringLiteral("labelRequest-lr_1")));
        QCOMPARE(part<QLabel>(s.window.get(), QStringLiteral("labelRequestsHeader"))->text(),
            QStringLiteral("Waiting to print  ·  2 requests"));
        QVERIFY(!s.box("lr_1", "tea")->isChecked());
        QCOMPARE(s.add("lr_1")->text(), QStringLiteral("Add 0 to list"));
        QVERIFY(!s.add("lr_1")->isEnabled());
        // Sent by hand: ticked whatever the barcode.
        QVERIFY(s.box("lr_2", "tea")->isChecked());
        QCOMPARE(s.add("lr_2")->text(), QStringLiteral("Add 1 to list"));
        QVERIFY(part<QLabel>(s.card("lr_1"), QStringLiteral("labelRequestSubtitle"))
                    ->text()
                    .endsWith(QStringLiteral("3 with maker barcode")));
    }

    void alwaysTicksEverything()
    {
        test::LabelsTill till;
        seedRequests(till, "always");
        Shown s = openPanel(till);
        POS_TRY_VERIFY(s.window->findChild<QWidget*>(QStringLiteral("labelRequest-lr_1")));
        QVERIFY(s.box("lr_1", "tea")->isChecked());
        // The number counts ticked lines, not the 4 + 2 + 700 labels they ask for.
        QCOMPARE(s.add("lr_1")->text(), QStringLiteral("Add 3 to list"));
    }

    // Taken over three, one removed: only that one comes back, and the
    // others keep their copies.
    void addsBackOnlyWhatIsMissing()
    {
        test::LabelsTill till;
        seedRequests(till, "always");
        Shown s = openPanel(till);
        POS_TRY_VERIFY(s.window->findChild<QWidget*>(QStringLiteral("labelRequest-lr_1")));
        QTest::mouseClick(s.add("lr_1"), Qt::LeftButton);
        // The list changes within the click and can be read at once, while the button's text is
        // waited for.
        const auto cart = till.cart();
        QCOMPARE(cart->state().size(), 3);
        // Salt asked for 700 and is held at 500.
        QCOMPARE(cart->state()[2].copies, 500);
        POS_TRY_COMPARE(s.add("lr_1")->text(), QStringLiteral("In the list"));
        QVERIFY(!s.add("lr_1")->isEnabled());

        cart->setCopies(QStringLiteral("lr_1/tea"), 9);
        cart->remove(QStringLiteral("lr_1/dal"));
        // Dal alone is missing, yet the button says 3 because it counts the ticked lines. The
        // missing line is what makes it usable again.
        POS_TRY_COMPARE(s.add("lr_1")->text(), QStringLiteral("Add 3 to list"));
        QVERIFY(s.add("lr_1")->isEnabled());
        QTest::mouseClick(s.add("lr_1"), Qt::LeftButton);
        QCOMPARE(cart->state().size(), 3);
        // Tea keeps the 9 set by hand instead of going back to the 4 asked for. Dal returns at the
        // end, behind tea and salt, with its requested 2.
        QCOMPARE(cart->state()[0].copies, 9);
        QCOMPARE(cart->state()[2].key(), QStringLiteral("lr_1/dal"));
        QCOMPARE(cart->state()[2].copies, 2);

        // Unticking one counts it out.
        POS_TRY_VERIFY(s.box("lr_1", "salt"));
        s.box("lr_1", "salt")->setChecked(false);
        POS_TRY_COMPARE(s.add("lr_1")->text(), QStringLiteral("In the list"));
    }

    void dismissOfflineKeepsTheRequest()
    {
        test::LabelsTill till;
        seedRequests(till);
        Shown s = openPanel(till);
        POS_TRY_VERIFY(s.window->findChild<QWidget*>(QStringLiteral("labelRequest-lr_1")));
        // Stopped after the card is up, so that the dismissal fails and not the load.
        till.fx.backend.stop();
        QTest::mouseClick(part<QToolButton>(s.card("lr_1"), QStringLiteral("labelRequestDismiss")), Qt::LeftButton);
        POS_TRY_VERIFY(s.window->findChild<QWidget*>(QStringLiteral("dismissLabelsDialog")));
        QWidget* dialog = s.window->findChild<QWidget*>(QStringLiteral("dismissLabelsDialog"));
        QCOMPARE(part<QLabel>(dialog, QStringLiteral("appDialogTitle"))->text(), QStringLiteral("Dismiss labels for GRN-7?"));
        QTest::mouseClick(part<QWidget>(dialog, QStringLiteral("appDialogPrimary")), Qt::LeftButton);
        POS_TRY_COMPARE(test::LabelsTill::shownMessage(s.window.get()),
            QStringLiteral("This needs a connection to the server. Try again when online."));
        // The message marks the end of the attempt, so a card still present was kept and is not
        // just waiting to be removed.
        QVERIFY(s.window->findChild<QWidget*>(QStringLiteral("labelRequest-lr_1")));
    }

    // Dismissed at the office but the answer was lost: the till says it may
    // be done and shows the list as the office has it.
    void aDismissalWhoseAnswerIsLostShowsTheOfficesList()
    {
        test::LabelsTill till;
        seedRequests(till);
        Shown s = openPanel(till);
        POS_TRY_VERIFY(s.window->findChild<QWidget*>(QStringLiteral("labelRequest-lr_1")));
        // Set before the click. The backend carries out the dismissal but its reply is lost, so
        // the till cannot tell done from failed.
        till.fx.backend.loseAnswers("POST", "/terminal/label-requests/lr_1/dismiss");
        QTest::mouseClick(part<QToolButton>(s.card("lr_1"), QStringLiteral("labelRequestDismiss")), Qt::LeftButton);
        POS_TRY_VERIFY(s.window->findChild<QWidget*>(QStringLiteral("dismissLabelsDialog")));
        QWidget* dialog = s.window->findChild<QWidget*>(QStringLiteral("dismissLabelsDialog"));
        QTest::mouseClick(part<QWidget>(dialog, QStringLiteral("appDialogPrimary")), Qt::LeftButton);
        POS_TRY_COMPARE(test::LabelsTill::shownMessage(s.window.get()),
            QStringLiteral(
                "No clear answer came from the office, so this may already be done. Look at it again before trying again."));
        // Unlike the offline case the card goes, because the backend no longer lists the request.
        // It is waited for, as it may go after the message shows.
        POS_TRY_VERIFY(!s.window->findChild<QWidget*>(QStringLiteral("labelRequest-lr_1")));
    }

    // The request leaves the backend's list and its lines the label list;
    // a hand-added line of the same product stays.
    void dismissRemovesOnlyThatRequest()
    {
        test::LabelsTill till;
        seedRequests(till, "always");
        Shown s = openPanel(till);
        POS_TRY_VERIFY(s.window->findChild<QWidget*>(QStringLiteral("labelRequest-lr_1")));
        QTest::mouseClick(s.add("lr_1"), Qt::LeftButton);
        QTest::mouseClick(s.add("lr_2"), Qt::LeftButton);
        till.cart()->add(QStringLiteral("tea"));
        // Three lines from lr_1, one from lr_2 and one added by hand. Tea is there three times, as
        // lr_1/tea, lr_2/tea and tea, so removing by product id would take too many.
        QCOMPARE(till.cart()->state().size(), 5);

        QTest::mouseClick(part<QToolButton>(s.card("lr_1"), QStringLiteral("labelRequestDismiss")), Qt::LeftButton);
        POS_TRY_VERIFY(s.window->findChild<QWidget*>(QStringLiteral("dismissLabelsDialog")));
        QWidget* dialog = s.window->findChild<QWidget*>(QStringLiteral("dismissLabelsDialog"));
        QCOMPARE(part<QToolButton>(dialog, QStringLiteral("appDialogCancel"))->text(), QStringLiteral("Keep"));
        QTest::mouseClick(part<QWidget>(dialog, QStringLiteral("appDialogPrimary")), Qt::LeftButton);
        POS_TRY_COMPARE(till.cart()->state().size(), 2);
        QCOMPARE(till.cart()->state()[0].key(), QStringLiteral("lr_2/tea"));
        QCOMPARE(till.cart()->state()[1].key(), QStringLiteral("tea"));
        POS_TRY_VERIFY(!s.window->findChild<QWidget*>(QStringLiteral("labelRequest-lr_1")));
        QCOMPARE(part<QLabel>(s.window.get(), QStringLiteral("labelRequestsHeader"))->text(),
            QStringLiteral("Waiting to print  ·  1 request"));
        // The dismissal must reach the backend exactly once and name the cashier who made it.
        const auto posted = till.fx.backend.requestsTo("POST", "/terminal/label-requests/lr_1/dismiss");
        QCOMPARE(posted.size(), std::size_t(1));
        QCOMPARE(posted.front().json()["cashier_id"], Json("c_asha"));
        QCOMPARE(till.fx.backend.snapshot().labelRequests.size(), std::size_t(1));
    }

    void offlineLoadSaysSo()
    {
        test::LabelsTill till;
        // Stopped before the panel opens, so the first load fails. Nothing is seeded, as no list
        // could arrive.
        till.fx.backend.stop();
        Shown s = openPanel(till);
        POS_TRY_COMPARE(part<QLabel>(s.window.get(), QStringLiteral("labelRequestsMessage"))->text(),
            QStringLiteral("Labels asked for by the server need a connection. You can still print by hand below."));
    }
};

POS_TEST_MAIN(LabelRequestsPanelTest)
#include "label_requests_panel_test.moc"
