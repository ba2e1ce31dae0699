/*
 * Turns a report into the plain values its widgets show: tiles, axis labels, chart points, slices
 * and channel rows, along with the widths and heights at which the layout changes. Sums stay in
 * whole minor units and become rupees only when handed to a chart or card. The order of
 * categories, payment modes and channels is kept as it comes in the data.
 */
#include "pages/reports/report_view_rules.h"

#include "features/backoffice/list_failure.h"
#include "theme/app_colors.h"
#include "utils/fmt.h"

#include <QLocale>
#include <cmath>

namespace pos::reportview {

namespace {

ReportKpi changeTile(AppIcon icon, QColor accent, const char* label, qint64 current, qint64 previous)
{
    // One result drives both fields, so a tile without a change text also says that there is
    // nothing to compare with.
    const std::optional<QString> change = changeText(current, previous);
    return ReportKpi{icon, accent, QString::fromUtf8(label), Fmt::minor(current), change,
        change ? QStringLiteral("vs previous period") : QStringLiteral("no sales before to compare")};
}

// 12345 paise become 123.45. The result is a double, so adding up is done before this call.
double reportRupees(qint64 paise) { return double(paise) / 100.0; }

} // namespace

QList<ReportKpi> kpis(const ReportData& data)
{
    const ReportTotals& t = data.totals;
    const ReportTotals& p = data.previous;
    QList<ReportKpi> tiles{
        changeTile(AppIcon::payments, AppColors::defaultBlue(), "Total Sales", t.salesMinor, p.salesMinor),
        changeTile(AppIcon::trendingUp, AppColors::positive(), "Gross Profit", t.grossProfitMinor, p.grossProfitMinor),
        changeTile(AppIcon::receipt, AppColors::violet(), "Average Bill Value", t.avgBillMinor, p.avgBillMinor),
        changeTile(AppIcon::percent, AppColors::offline(), "Tax Collected", t.taxMinor, p.taxMinor),
    };
    // Starts out as the tile for a report without categories; the block below overwrites only what
    // the data can fill.
    ReportKpi top{AppIcon::pieChart, AppColors::defaultBlue(), QStringLiteral("Top Category"), QStringLiteral("—"), std::nullopt,
        QStringLiteral("no sales in this period")};
    if (!data.categories.isEmpty()) {
        // The first category is taken as the top one without comparing amounts, so the list must
        // come with the largest first.
        top.value = data.categories.first().name;
        qint64 sum = 0;
        for (const CategorySale& c : data.categories) {
            sum += c.amountMinor;
        }
        // A sum of zero would make the division meaningless, so the subtitle then stays as it was.
        // Otherwise 4500 out of 12000 is 37.5, which llround() takes to "38% of total sales".
        if (sum != 0) {
            const double share = double(data.categories.first().amountMinor) * 100.0 / double(sum);
            top.subtitle = QString::number(std::llround(share)) + QStringLiteral("% of total sales");
        }
    }
    tiles.append(top);
    return tiles;
}

QStringList trendLabels(const QList<TrendPoint>& trend, bool hourly)
{
    const int n = int(trend.size());
    // Beyond eight points the step is n / 8 rounded up: 30 days give 37 / 8 = 4, which labels
    // indexes 29, 25 and so on down to 1, eight in all. Up to eight days are all labelled.
    const int step = hourly ? 3 : (n > 8 ? (n + 7) / 8 : 1);
    const QString pattern = hourly ? QStringLiteral("h AP") : QStringLiteral("d MMM");
    // A fixed locale keeps the month names and AM/PM in English whatever the till's own language
    // is.
    const QLocale english(QLocale::English, QLocale::India);
    QStringList labels;
    labels.reserve(n);
    for (int i = 0; i < n; ++i) {
        // Counting back from the end means the last point is always labelled. Skipped points get
        // an empty string, so the labels stay in step with trendValues().
        labels.append((n - 1 - i) % step == 0 ? english.toString(trend[i].start, pattern) : QString());
    }
    return labels;
}

QList<double> trendValues(const QList<TrendPoint>& trend)
{
    QList<double> values;
    values.reserve(trend.size());
    for (const TrendPoint& p : trend) {
        values.append(reportRupees(p.salesMinor));
    }
    return values;
}

QList<DonutSlice> categorySlices(const QList<CategorySale>& categories)
{
    // The length of this list sets how many categories get a slice of their own; one more colour
    // means one more named slice.
    const QList<QColor> colors{AppColors::defaultBlue(), AppColors::positive(), AppColors::amber(), AppColors::violet()};
    QList<DonutSlice> slices;
    qint64 rest = 0;
    for (int i = 0; i < categories.size(); ++i) {
        if (i < colors.size()) {
            slices.append({categories[i].name, colors[i], reportRupees(categories[i].amountMinor)});
        } else {
            rest += categories[i].amountMinor;
        }
    }
    // With six categories the fifth and sixth are added together here. A rest of zero or less gets
    // no slice.
    if (rest > 0) {
        slices.append({QStringLiteral("Other"), AppColors::border(), reportRupees(rest)});
    }
    return slices;
}

QList<DonutSlice> paymentSlices(const ReportData& data)
{
    QList<DonutSlice> slices;
    for (const auto& [method, amount] : data.paymentModes) {
        slices.append({label(method), QColor(QRgb(color(method).value())), reportRupees(amount)});
    }
    return slices;
}

QString channelLabel(const QString& code, const QString& branchName)
{
    if (code == QLatin1String("pos")) {
        return branchName + QStringLiteral(" (Counter)");
    }
    if (code == QLatin1String("online")) {
        return QStringLiteral("Website (Online Orders)");
    }
    if (code == QLatin1String("whatsapp")) {
        return QStringLiteral("WhatsApp Orders");
    }
    // A code not known here is shown as it came, so a new channel still gets a row.
    return code;
}

AppIcon channelIcon(const QString& code)
{
    if (code == QLatin1String("pos")) {
        return AppIcon::store;
    }
    // Every code other than the first two gets the chat bubble, unknown ones included.
    return code == QLatin1String("online") ? AppIcon::globe : AppIcon::chatBubble;
}

QList<ChannelSales> channelRows(const ReportData& data)
{
    QList<ChannelSales> rows;
    for (const ChannelRow& c : data.channels) {
        // The net is worked out from these by the card, not taken from the answer.
        rows.append({channelLabel(c.channel, data.branchName), appIcon(channelIcon(c.channel)), c.orders, c.items,
            reportRupees(c.subtotalMinor), reportRupees(c.discountMinor), reportRupees(c.taxMinor)});
    }
    return rows;
}

// Each row adds 44 to a fixed 186: three rows make 318, and no rows leave 186.
int channelCardHeight(int rows) { return rows * 44 + 186; }

QString rangeText(QDate from, QDate to)
{
    const QLocale english(QLocale::English, QLocale::India);
    const QString day = QStringLiteral("dd MMM yyyy");
    return english.toString(from, day) + QStringLiteral("  -  ") + english.toString(to, day);
}

int kpiColumns(int width)
{
    // Tested from the widest down, each limit included: 1100 gives five, 1099 gives three, 759
    // gives two and 519 gives one.
    if (width >= 1100) {
        return 5;
    }
    if (width >= 760) {
        return 3;
    }
    return width >= 520 ? 2 : 1;
}

// Both sides must be large enough: 1400 by 800 still scrolls.
bool fitsOneScreen(QSize size) { return size.width() >= 1150 && size.height() >= 900; }

bool headerInOneRow(int width) { return width >= 1250; }

QString failureText(const std::exception_ptr& failure) { return listFailureText(failure, QStringLiteral("Reports")); }

} // namespace pos::reportview
