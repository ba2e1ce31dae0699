/*
 * Checks the functions that turn report data into what the reports page shows: tile texts, chart
 * labels, donut slices, channel rows, layout breakpoints and failure sentences. Each slot feeds
 * hand-built values straight to those functions and compares exact results, so no page, backend or
 * clock takes part. The slots keep no shared state and can run in any order. Limits are tried on
 * both sides, so a moved breakpoint or a changed rounding rule fails here.
 */
#include "core/api/request_failure.h"
#include "pages/reports/report_view_rules.h"
#include "utils/json.h"

#include <QtTest>

#include "support/request_failures.h"
#include "support/test_main.h"

using namespace pos;
using pos::test::answered;
using namespace pos::reportview;

namespace {

// Index i is hour i of 1 March or day i + 1 of March, and the labels expected further down rest on
// that.
QList<TrendPoint> points(int n, bool hourly)
{
    QList<TrendPoint> out;
    const QDateTime start(QDate(2025, 3, 1), QTime(0, 0));
    for (int i = 0; i < n; ++i) {
        out.append({hourly ? start.addSecs(3600 * i) : start.addDays(i), 100});
    }
    return out;
}

} // namespace

class ReportViewRulesTest : public QObject {
    Q_OBJECT

private slots:
    void tiles()
    {
        ReportData d;
        // The expected changes come from these pairs: 15000 against 12000 gives 25.0%, 500 against
        // 600 gives -16.7%, and 4000 against 0 has no base to divide by.
        d.totals = ReportTotals{10, 20, 500, 15000, 4000, 1500};
        d.previous = ReportTotals{8, 16, 600, 12000, 0, 1500};
        QList<ReportKpi> k = kpis(d);
        QCOMPARE(k.size(), 5);
        QCOMPARE(k[0].label, QStringLiteral("Total Sales"));
        QCOMPARE(k[0].change, std::optional<QString>(QStringLiteral("25.0%")));
        QCOMPARE(k[0].subtitle, QStringLiteral("vs previous period"));
        // Nothing before to compare with: no change and the sentence says so.
        QCOMPARE(k[1].change, std::nullopt);
        QCOMPARE(k[1].subtitle, QStringLiteral("no sales before to compare"));
        QCOMPARE(k[3].change, std::optional<QString>(QStringLiteral("-16.7%")));
        QCOMPARE(k[4].value, QStringLiteral("—"));
        QCOMPARE(k[4].subtitle, QStringLiteral("no sales in this period"));

        // Categories that sold nothing still give the tile a name, but a share of a zero total
        // cannot be worked out, so the sentence stays the same.
        d.categories = {{QStringLiteral("Tea"), 0}, {QStringLiteral("Rice"), 0}};
        QCOMPARE(kpis(d)[4].value, QStringLiteral("Tea"));
        QCOMPARE(kpis(d)[4].subtitle, QStringLiteral("no sales in this period"));
        // 1 of 8 is 12.5%, rounded up to 13%. The tile takes the first category as listed, not the
        // largest: Rice would have given 88%.
        d.categories = {{QStringLiteral("Tea"), 1}, {QStringLiteral("Rice"), 7}};
        QCOMPARE(kpis(d)[4].subtitle, QStringLiteral("13% of total sales"));
        d.categories = {{QStringLiteral("Tea"), 1}, {QStringLiteral("Rice"), 1}};
        QCOMPARE(kpis(d)[4].subtitle, QStringLiteral("50% of total sales"));
    }

    void trendLabelsCountBackFromTheLast()
    {
        const QStringList hourly = trendLabels(points(24, true), true);
        for (int i = 0; i < 24; ++i) {
            // Every third hour is labelled, counted from hour 23 down to hour 2, so hours 0 and 1
            // stay blank and the last point keeps its label.
            QCOMPARE(!hourly[i].isEmpty(), (23 - i) % 3 == 0);
        }
        QCOMPARE(hourly[2], QStringLiteral("2 AM"));
        QCOMPARE(hourly[23], QStringLiteral("11 PM"));

        const QStringList daily = trendLabels(points(30, false), false);
        QStringList labelled;
        for (int i = 0; i < 30; ++i) {
            if (!daily[i].isEmpty()) {
                labelled << QString::number(i);
            }
        }
        // Thirty days are labelled in steps of four back from index 29, which ends at index 1, the
        // second of March.
        QCOMPARE(labelled.join(u','), QStringLiteral("1,5,9,13,17,21,25,29"));
        QCOMPARE(daily[1], QStringLiteral("2 Mar"));
        // Five points are few enough for each to have its label.
        QCOMPARE(trendLabels(points(5, false), false), (QStringList{"1 Mar", "2 Mar", "3 Mar", "4 Mar", "5 Mar"}));
        QVERIFY(trendLabels({}, false).isEmpty());
    }

    void categorySlicesKeepFourAndOther()
    {
        QList<CategorySale> six;
        for (int i = 1; i <= 6; ++i) {
            six.append({QStringLiteral("C%1").arg(i), i * 100});
        }
        const QList<DonutSlice> slices = categorySlices(six);
        QCOMPARE(slices.size(), 5);
        QCOMPARE(slices[0].color, QColor(0x2F, 0x6F, 0xED));
        QCOMPARE(slices[3].color, QColor(0x8B, 0x5C, 0xF6));
        QCOMPARE(slices[4].label, QStringLiteral("Other"));
        QCOMPARE(slices[4].color, QColor(0xE5, 0xE9, 0xF0));
        // The first four categories are kept in the order given; the last two make 500 + 600 =
        // 1100 minor units, shown as 11.0.
        QCOMPARE(slices[4].value, 11.0);
        // Nothing left over: no "Other".
        QCOMPARE(categorySlices(six.mid(0, 4)).size(), 4);
    }

    void channels()
    {
        QCOMPARE(channelLabel(QStringLiteral("pos"), QString()), QStringLiteral(" (Counter)"));
        QCOMPARE(channelLabel(QStringLiteral("pos"), QStringLiteral("Kochi")), QStringLiteral("Kochi (Counter)"));
        QCOMPARE(channelLabel(QStringLiteral("online"), QString()), QStringLiteral("Website (Online Orders)"));
        QCOMPARE(channelLabel(QStringLiteral("whatsapp"), QString()), QStringLiteral("WhatsApp Orders"));
        // A channel the function does not know is shown by its raw code, with the chat bubble as
        // its icon.
        QCOMPARE(channelLabel(QStringLiteral("kiosk"), QString()), QStringLiteral("kiosk"));
        QCOMPARE(channelIcon(QStringLiteral("kiosk")), AppIcon::chatBubble);
        ReportData d;
        d.channels = {{QStringLiteral("pos"), 2, 3, 100000, 10000, 9000, 1}};
        const QList<ChannelSales> rows = channelRows(d);
        // The page works the net out itself; the answer's net is for the CSV.
        QCOMPARE(rows[0].net(), 990.0);
        QCOMPARE(channelCardHeight(3), 318);
    }

    void layout()
    {
        // Each count is checked at the narrowest width that earns it and one pixel below.
        QCOMPARE(kpiColumns(1100), 5);
        QCOMPARE(kpiColumns(1099), 3);
        QCOMPARE(kpiColumns(760), 3);
        QCOMPARE(kpiColumns(759), 2);
        QCOMPARE(kpiColumns(520), 2);
        QCOMPARE(kpiColumns(519), 1);
        // Both sides must be large enough: 1200 x 800 fails on height and 1149 x 1080 on width.
        QVERIFY(fitsOneScreen(QSize(1150, 900)));
        QVERIFY(!fitsOneScreen(QSize(1200, 800)));
        QVERIFY(!fitsOneScreen(QSize(1149, 1080)));
        QVERIFY(headerInOneRow(1250));
        QVERIFY(!headerInOneRow(1249));
        QCOMPARE(rangeText(QDate(2025, 3, 1), QDate(2025, 3, 31)), QStringLiteral("01 Mar 2025  -  31 Mar 2025"));
    }

    void failures()
    {
        QCOMPARE(failureText(answered(403)), QStringLiteral("Reports are not switched on for this business."));
        QCOMPARE(failureText(answered(500)), QStringLiteral("Reports load when the till is online."));
        // A request that got no answer shares its sentence with the 500 answer; only the 403 above
        // has its own.
        QCOMPARE(failureText(std::make_exception_ptr(RequestFailure(
                     RequestFailure::Kind::ConnectionError, ApiRequest{}, std::nullopt, QStringLiteral("refused")))),
            QStringLiteral("Reports load when the till is online."));
    }
};

POS_TEST_MAIN(ReportViewRulesTest)
#include "report_view_rules_test.moc"
