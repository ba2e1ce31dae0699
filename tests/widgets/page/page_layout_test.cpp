#include "widgets/page/back_office_frame.h"
#include "widgets/page/detail_card.h"
#include "widgets/page/key_value_row.h"
#include "widgets/page/page_header_card.h"

#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QStringListModel>
#include <QVBoxLayout>
#include <QTest>

#include "support/test_main.h"

using namespace pos;

namespace {

QWidget* box(const char* name, int minHeight = 0)
{
    auto* w = new QWidget;
    w->setObjectName(QLatin1String(name));
    w->setMinimumHeight(minHeight);
    return w;
}

QWidget* header()
{
    auto* w = box("header");
    w->setFixedHeight(80);
    return w;
}

// Counts windows shown while it lives.
class WindowsShown : public QObject {
    Q_OBJECT

public:
    WindowsShown() { qApp->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto* w = qobject_cast<QWidget*>(watched); w && w->isWindow()) {
                ++count;
            }
        }
        return false;
    }
};

QRect inFrame(QWidget* w, BackOfficeFrame& frame) { return QRect(w->mapTo(&frame, QPoint(0, 0)), w->size()); }

} // namespace

class PageLayoutTest : public QObject {
    Q_OBJECT

private slots:
    void sideBySideRule_data()
    {
        QTest::addColumn<QSize>("space");
        QTest::addColumn<bool>("wide");
        QTest::newRow("exactly the limits") << QSize(1000, 600) << true;
        QTest::newRow("one short in height") << QSize(1200, 599) << false;
        QTest::newRow("one short in width") << QSize(999, 900) << false;
        QTest::newRow("full HD") << QSize(1920, 1080) << true;
        QTest::newRow("small till") << QSize(1024, 600) << true;
    }
    void sideBySideRule()
    {
        QFETCH(QSize, space);
        QFETCH(bool, wide);
        QCOMPARE(WideOrStacked::sideBySide(space), wide);
    }

    // Below the size limit the panes still stand side by side when they get
    // enough height under the top; never below the width limit.
    void sideBySideByPaneRoom_data()
    {
        QTest::addColumn<QSize>("space");
        QTest::addColumn<int>("paneRoom");
        QTest::addColumn<int>("least");
        QTest::addColumn<bool>("wide");
        const int least = 360;
        QTest::newRow("within the limits") << QSize(1100, 720) << 200 << least << true;
        QTest::newRow("low, panes get enough") << QSize(1134, 648) << 370 << least << true;
        QTest::newRow("panes get exactly enough") << QSize(1100, 600) << 360 << least << true;
        QTest::newRow("panes get one short") << QSize(1100, 600) << 359 << least << false;
        QTest::newRow("narrow, however tall") << QSize(1099, 1000) << 900 << least << false;
        QTest::newRow("room rule off") << QSize(1134, 648) << 500 << 0 << false;
    }
    void sideBySideByPaneRoom()
    {
        QFETCH(QSize, space);
        QFETCH(int, paneRoom);
        QFETCH(int, least);
        QFETCH(bool, wide);
        QCOMPARE(WideOrStacked::sideBySide(space, QSize(1100, 720), paneRoom, least), wide);
    }

    void revealScroll_data()
    {
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("scrolled");
        // A viewport 500 high over a body that scrolls up to 800.
        QTest::newRow("below the fold: its top under the viewport's") << 592 << 640 << 0 << 576;
        QTest::newRow("wholly in view: unmoved") << 100 << 300 << 50 << 50;
        QTest::newRow("partly in view, short: its top in view") << 400 << 200 << 0 << 384;
        QTest::newRow("above the viewport") << 16 << 560 << 700 << 0;
        QTest::newRow("near the end: within the range") << 1200 << 100 << 0 << 800;
    }
    void revealScroll()
    {
        QFETCH(int, top);
        QFETCH(int, height);
        QFETCH(int, current);
        QFETCH(int, scrolled);
        QCOMPARE(WideOrStacked::revealScroll(top, height, 500, current, 800, 16), scrolled);
    }

    // Stacked, a pane keeps its own height; side by side it is freed of it,
    // also after a stacked arrangement fixed it.
    void paneHeightFollowsTheArrangement_data()
    {
        QTest::addColumn<QList<bool>>("arrangements");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::newRow("stacked") << QList<bool>{false} << 420 << 420;
        QTest::newRow("wide") << QList<bool>{true} << 0 << QWIDGETSIZE_MAX;
        QTest::newRow("stacked, then wide") << QList<bool>{false, true} << 0 << QWIDGETSIZE_MAX;
        QTest::newRow("wide, then stacked") << QList<bool>{true, false} << 420 << 420;
    }
    void paneHeightFollowsTheArrangement()
    {
        QFETCH(QList<bool>, arrangements);
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QWidget pane;
        pane.setMinimumHeight(100);
        for (bool wide : arrangements) {
            WideOrStacked::fitHeight(&pane, wide, 420);
        }
        QCOMPARE(pane.minimumHeight(), minimum);
        QCOMPARE(pane.maximumHeight(), maximum);
    }

    // Stacked, a row chosen in the list brings the detail's box into view,
    // also when the detail comes after the choice; side by side nothing
    // scrolls.
    void choosingARowRevealsTheDetail()
    {
        QStringListModel rows(QStringList{QStringLiteral("Asha Traders"), QStringLiteral("Ravi Stores")});
        auto* list = new QListView;
        list->setObjectName(QStringLiteral("list"));
        list->setModel(&rows);
        BackOfficeFrame frame({.header = header(), .list = list});
        frame.resize(900, 500);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        QVERIFY(!frame.isSideBySide());
        const auto shownWhole = [&frame](QWidget* w) {
            const QRect r = inFrame(w, frame);
            return w->isVisible() && frame.viewport()->geometry().contains(QRect(r.topLeft(), QSize(r.width(), 100)));
        };
        const auto choose = [list](int row) {
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(row, 0)).center());
        };

        // The page shows its detail once it has it.
        QObject::connect(list, &QListView::clicked, &frame, [&frame](const QModelIndex&) {
            QWidget* detail = box("detail");
            frame.setDetail(detail);
        });
        choose(1);
        QWidget* detail = frame.detail();
        QVERIFY(detail);
        POS_TRY_VERIFY(shownWhole(detail));
        QVERIFY(frame.verticalScrollBar()->value() > 0);

        // Back at the list, the same row again scrolls down again.
        frame.verticalScrollBar()->setValue(0);
        QVERIFY(!shownWhole(frame.detail()));
        choose(1);
        POS_TRY_VERIFY(shownWhole(frame.detail()));

        // A detail that is replaced without a choice (a list read again)
        // leaves the scroll where the cashier put it.
        frame.verticalScrollBar()->setValue(0);
        frame.setDetail(box("again"));
        QCOMPARE(frame.verticalScrollBar()->value(), 0);

        frame.resize(1280, 720);
        POS_TRY_VERIFY(frame.isSideBySide());
        choose(0);
        QCOMPARE(frame.verticalScrollBar()->value(), 0);
    }

    void frameSideBySideWhenWide()
    {
        QWidget* list = box("list");
        QWidget* detail = box("detail");
        QWidget* filters = box("filters");
        filters->setFixedHeight(40);
        BackOfficeFrame frame({.header = header(), .filters = filters, .list = list, .detail = detail});
        frame.resize(1000, 600);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame, pos::test::kWaitMs));
        QVERIFY(frame.isSideBySide());
        const QRect l = inFrame(list, frame);
        const QRect d = inFrame(detail, frame);
        QCOMPARE(l.top(), inFrame(filters, frame).bottom() + 1 + 16);
        QCOMPARE(d.top(), 16 + 80 + 16);
        QCOMPARE(d.bottom(), 600 - 16 - 1);
        QCOMPARE(l.bottom(), d.bottom());
        QCOMPARE(d.left(), l.right() + 1 + 16);
        // 58 to 42 of the width left after the margins and the gap.
        QVERIFY(qAbs(l.width() - (1000 - 48) * 58 / 100) <= 1);

        // Without a detail the list column takes the whole width.
        frame.setDetail(nullptr);
        POS_TRY_COMPARE(inFrame(list, frame).width(), 1000 - 32);
    }

    void frameStacksAndScrollsWhenShort()
    {
        QWidget* list = box("list");
        QWidget* detail = box("detail");
        BackOfficeFrame frame({.header = header(), .list = list, .detail = detail});
        // The panes get one pixel less than the least height under the
        // header (80) and the margins and gap around it.
        const int low = 360 + 16 + 80 + 16 + 16 - 1;
        frame.resize(1200, low);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame, pos::test::kWaitMs));
        QVERIFY(!frame.isSideBySide());
        QCOMPARE(list->height(), 560);
        QCOMPARE(detail->height(), 640);
        QCOMPARE(list->width(), frame.viewport()->width() - 32);
        QVERIFY(frame.verticalScrollBar()->maximum() > 0);
        // Scrolled to the end, the detail ends one margin above the bottom.
        frame.verticalScrollBar()->setValue(frame.verticalScrollBar()->maximum());
        QCOMPARE(inFrame(detail, frame).bottom(), low - 16 - 1);

        // One pixel more and they stand side by side.
        frame.resize(1200, low + 1);
        POS_TRY_VERIFY(frame.isSideBySide());

        // Growing the window puts them side by side again.
        frame.resize(1280, 720);
        POS_TRY_VERIFY(frame.isSideBySide());
        QCOMPARE(inFrame(list, frame).top(), inFrame(detail, frame).top());
        QVERIFY(detail->height() > 560);
    }

    void keyValueRowHalvesAndWraps()
    {
        KeyValueRow row(QStringLiteral("Address"),
            QStringLiteral("Shop 4, Ground Floor, Laxmi Complex, Station Road, Near the Old Bus Stand, Pune 411001"), true);
        row.resize(400, row.heightForWidth(400) > 0 ? row.heightForWidth(400) : 100);
        row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row, pos::test::kWaitMs));
        QVERIFY(qAbs(row.labelPart()->width() - row.valuePart()->width()) <= 1);
        QVERIFY(row.valuePart()->alignment() & Qt::AlignRight);
        QVERIFY(row.valuePart()->font().weight() >= QFont::DemiBold);
        QVERIFY(row.valuePart()->heightForWidth(row.valuePart()->width()) > row.valuePart()->fontMetrics().height() * 2);

        KeyValueRow plain(QStringLiteral("Phone"), QStringLiteral("+91 98200 00001"));
        QVERIFY(plain.valuePart()->font().weight() < QFont::DemiBold);

        // A server's text that looks like HTML shows as it came, whatever
        // the application's theme does.
        KeyValueRow served(QStringLiteral("<i>Note</i>"), QStringLiteral("<b>Asha</b> &amp; Co"));
        served.setValue(QStringLiteral("<a href=\"x\">pay here</a>"));
        QCOMPARE(served.valuePart()->textFormat(), Qt::PlainText);
        QCOMPARE(served.labelPart()->textFormat(), Qt::PlainText);
    }

    void detailCardShowsActionsOnlyWhenGiven()
    {
        DetailCard bare({.title = QStringLiteral("Asha Traders"), .children = {new KeyValueRow("Phone", "+91 98200 00001")}});
        QVERIFY(!bare.findChild<QWidget*>("detailCardActions"));
        QCOMPARE(bare.findChild<QLabel*>("detailCardTitle")->text(), QStringLiteral("Asha Traders"));

        DetailCard full({.title = QStringLiteral("Asha Traders"),
            .children = {new KeyValueRow("Phone", "+91 98200 00001")},
            .actions = {new QPushButton("Edit"), new QPushButton("Record payment")}});
        full.resize(360, 400);
        full.show();
        QVERIFY(QTest::qWaitForWindowExposed(&full, pos::test::kWaitMs));
        auto* actions = full.findChild<QWidget*>("detailCardActions");
        QVERIFY(actions && actions->isVisible());
        QVERIFY(full.findChild<QWidget*>("keyValueRow")->geometry().top() > actions->geometry().bottom());
    }

    // A page makes its header after the till's window is up: making it
    // opens no window of its own, which would take the keys from the till.
    void headerMadeLaterLeavesTheWindowActive()
    {
        QWidget window;
        window.resize(800, 400);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window, pos::test::kWaitMs));

        WindowsShown shown;
        auto* withActions = new PageHeaderCard(
            QIcon(), QStringLiteral("Products"), QStringLiteral("Tap a product"), {new QPushButton(QStringLiteral("Sync"))});
        auto* bare = new PageHeaderCard(QIcon(), QStringLiteral("Inventory"), QStringLiteral("Stock levels"), {});
        QCOMPARE(shown.count, 0);

        auto* column = new QVBoxLayout(&window);
        column->addWidget(withActions);
        column->addWidget(bare);
        POS_TRY_VERIFY(withActions->findChild<QWidget*>(QStringLiteral("pageHeaderActions"))->isVisible());
        QVERIFY(!bare->findChild<QWidget*>(QStringLiteral("pageHeaderActions"))->isVisible());
        QCOMPARE(shown.count, 0);
        QCOMPARE(QApplication::activeWindow(), &window);
    }
};

POS_TEST_MAIN(PageLayoutTest)
#include "page_layout_test.moc"
