/*
 * Supplies the reports page and two of its cards, filled with one fixed sample report, to a caller
 * that picks them by name. The page and the cards are fed from the same function, so their figures
 * agree from picture to picture.
 */
#include "reports_gallery.h"

#include "features/reports/report_data.h"
#include "pages/reports/report_view.h"
#include "pages/reports/report_view_rules.h"
#include "pages/reports/reports_header_card.h"
#include "widgets/cards/breakdown_donut_card.h"
#include "widgets/cards/channel_sales_card.h"

namespace pos {

namespace {

ReportData sampleReport()
{
    ReportData d;
    d.branchName = QStringLiteral("MG Road, Kochi");
    d.dateFrom = QDate(2025, 3, 1);
    d.dateTo = QDate(2025, 3, 30);
    // The breakdowns below add up to these totals, so change them together: categories and payment
    // modes each sum to 48210000, and the channels' 380, 22 and 10 make 412. The last value is the
    // average, 48210000 / 412 = 117014 rounded down.
    d.totals = ReportTotals{412, 1630, 8645000, 48210000, 11852000, 117014};
    d.previous = ReportTotals{388, 1502, 8902000, 43120000, 12011000, 111134};
    for (int i = 0; i < 30; ++i) {
        // Gives uneven but repeatable bars between 1200000 and 2100000: day 1 has 37 % 11 = 4, so
        // 1560000, and day 2 has 8, so 1920000. Thirty points from the start date end exactly on
        // dateTo.
        d.trend.append({QDateTime(d.dateFrom.addDays(i), QTime(0, 0)), 1200000 + (i * 37 % 11) * 90000});
    }
    d.categories = {{QStringLiteral("Groceries & Staples"), 18200000}, {QStringLiteral("Beverages"), 9100000},
        {QStringLiteral("Personal Care"), 7400000}, {QStringLiteral("Household"), 6100000}, {QStringLiteral("Snacks"), 4200000},
        {QStringLiteral("Dairy"), 3210000}};
    d.paymentModes = {{PaymentMethod::cash, 21000000}, {PaymentMethod::upi, 19010000}, {PaymentMethod::card, 8200000}};
    // In each row the last amount is the third plus the fifth less the fourth: 44800000 + 8100000
    // - 900000 = 52000000.
    d.channels = {{QStringLiteral("pos"), 380, 1500, 44800000, 900000, 8100000, 52000000},
        {QStringLiteral("online"), 22, 90, 2900000, 100000, 420000, 3220000},
        {QStringLiteral("whatsapp"), 10, 40, 1410000, 0, 125000, 1535000}};
    return d;
}

QWidget* reportsSample()
{
    const ReportData data = sampleReport();
    ReportsHeaderCard::Params params;
    params.rangeText = reportview::rangeText(data.dateFrom, data.dateTo);
    params.chip = 2;
    auto* view = new ReportView(new ReportsHeaderCard(params));
    view->setReport(data);
    return view;
}

} // namespace

QStringList reportsGalleryNames()
{
    return {QStringLiteral("reports"), QStringLiteral("breakdown-donut"), QStringLiteral("channel-sales")};
}

QWidget* makeReportsGalleryWidget(const QString& name)
{
    const ReportData data = sampleReport();
    if (name == QLatin1String("reports")) {
        return reportsSample();
    }
    if (name == QLatin1String("breakdown-donut")) {
        return new BreakdownDonutCard(
            appIcon(AppIcon::pieChart), QStringLiteral("Sales by Category"), reportview::categorySlices(data.categories));
    }
    if (name == QLatin1String("channel-sales")) {
        return new ChannelSalesCard(reportview::channelRows(data));
    }
    return nullptr;
}

} // namespace pos
