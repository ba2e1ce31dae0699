#include "widgets/page/back_office_frame.h"
#include "widgets/page/detail_card.h"
#include "widgets/page/key_value_row.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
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
        QTRY_COMPARE(inFrame(list, frame).width(), 1000 - 32);
    }

    void frameStacksAndScrollsWhenShort()
    {
        QWidget* list = box("list");
        QWidget* detail = box("detail");
        BackOfficeFrame frame({.header = header(), .list = list, .detail = detail});
        frame.resize(1200, 599);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame, pos::test::kWaitMs));
        QVERIFY(!frame.isSideBySide());
        QCOMPARE(list->height(), 560);
        QCOMPARE(detail->height(), 640);
        QCOMPARE(list->width(), frame.viewport()->width() - 32);
        QVERIFY(frame.verticalScrollBar()->maximum() > 0);
        // Scrolled to the end, the detail ends one margin above the bottom.
        frame.verticalScrollBar()->setValue(frame.verticalScrollBar()->maximum());
        QCOMPARE(inFrame(detail, frame).bottom(), 599 - 16 - 1);

        // Growing the window puts them side by side again.
        frame.resize(1280, 720);
        QTRY_VERIFY(frame.isSideBySide());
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
};

POS_TEST_MAIN(PageLayoutTest)
#include "page_layout_test.moc"
