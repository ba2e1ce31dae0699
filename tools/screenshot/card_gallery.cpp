/*
 * Builds the dashboard's cards from fixed sample values, each under a name the caller can ask for.
 * cardMakers maps the names to builder functions; cardGalleryNames lists its keys, and
 * makeCardGalleryWidget looks one up and runs it. Nothing is built until its name is requested,
 * and each request makes a new widget. The widgets come back without a parent, so the caller owns
 * them.
 */
#include "card_gallery.h"

#include "models/payment_share.h"
#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "utils/fmt.h"
#include "widgets/list/data_table_card.h"
#include "widgets/cards/donut_chart_card.h"
#include "widgets/cards/insight_card.h"
#include "widgets/cards/line_chart_card.h"
#include "widgets/cards/stat_card.h"

#include <QGridLayout>
#include <QLabel>
#include <QtMath>
#include <functional>
#include <map>

namespace pos {

namespace {

// Two rows of three cards. The samples differ in which optional texts they fill: a change with its
// caption, a note, a link, or a change together with a link.
QWidget* statCards()
{
    auto* out = new QWidget;
    // Passing out to the layout installs it there, so the cards added below become children of out
    // and are deleted with it.
    auto* grid = new QGridLayout(out);
    grid->setContentsMargins(16, 16, 16, 16);
    grid->setSpacing(12);
    grid->addWidget(
        new StatCard({appIcon(AppIcon::receipt), AppColors::defaultBlue(), QStringLiteral("Today's Sales"),
            Fmt::rupeesShort(48250), QStringLiteral("+12%"), QStringLiteral("vs yesterday"), std::nullopt, std::nullopt}),
        0, 0);
    grid->addWidget(new StatCard({appIcon(AppIcon::cart), AppColors::violet(), QStringLiteral("Orders"), QStringLiteral("64"),
                        QStringLiteral("-3"), QStringLiteral("vs yesterday"), std::nullopt, std::nullopt}),
        0, 1);
    grid->addWidget(new StatCard({appIcon(AppIcon::people), AppColors::amber(), QStringLiteral("Customers"), QStringLiteral("38"),
                        std::nullopt, std::nullopt, QStringLiteral("Same as yesterday"), std::nullopt}),
        0, 2);
    grid->addWidget(new StatCard({appIcon(AppIcon::store), AppColors::defaultBlue(), QStringLiteral("Inventory Value"),
                        Fmt::rupeesCompact(2450000), std::nullopt, std::nullopt, QStringLiteral("as on today"), std::nullopt}),
        1, 0);
    // The barest case with a link: no change, caption or note comes with the number.
    grid->addWidget(new StatCard({appIcon(AppIcon::receipt), AppColors::negative(), QStringLiteral("Pending Returns"),
                        QStringLiteral("2"), std::nullopt, std::nullopt, std::nullopt, QStringLiteral("View returns")}),
        1, 1);
    grid->addWidget(
        new StatCard({appIcon(AppIcon::store), AppColors::negative(), QStringLiteral("Low Stock Alerts"), QStringLiteral("7"),
            QStringLiteral("+2"), QStringLiteral("since last week"), std::nullopt, QStringLiteral("View products")}),
        1, 2);
    return out;
}

// The sync state and the counts are literal text and no real sync is asked, so the card reads the
// same on each run.
QWidget* insightCard()
{
    return new InsightCard({appIcon(AppIcon::cloudSync), QStringLiteral("Sync Insight"), QStringLiteral("Online"),
        QStringLiteral("Connected to the server"),
        QStringLiteral("Bills upload as they are made; the catalog refreshes every 15 minutes."),
        {{appIcon(AppIcon::cloudSync), QStringLiteral("Waiting to upload"), QStringLiteral("All bills uploaded")},
            {appIcon(AppIcon::checkCircleOutline), QStringLiteral("Last sync"), QStringLiteral("2 minutes ago")},
            {appIcon(AppIcon::barChartBase), QStringLiteral("Catalog"), QStringLiteral("1,204 products, refreshed today")},
            {appIcon(AppIcon::wallet), QStringLiteral("Offline grace"),
                QStringLiteral("72 hours of billing without a connection")}}});
}

// Gives n sample values around base without any randomness, so a shot can be repeated exactly. Two
// waves of different pace are added, the second at half height, which makes the curve look uneven.
// wave(7, 42000, 12000) starts at 42000 + 0 + 6000 = 48000 and goes on with 47791.
QList<double> wave(int n, double base, double swing)
{
    QList<double> out;
    for (int i = 0; i < n; ++i) {
        // The result stays within 1.5 times swing of base, so base must be larger than that to
        // keep sales above zero. The closest call here, wave(30, 38000, 15000), cannot fall below
        // 15500.
        out << qRound(base + swing * qSin(i * 0.7) + swing / 2 * qCos(i * 1.9));
    }
    return out;
}

QWidget* lineChart()
{
    QStringList week{"Tue", "Wed", "Thu", "Fri", "Sat", "Sun", "Mon"};
    QStringList month;
    for (int i = 1; i <= 30; ++i) {
        // Days 1, 6, 11, 16, 21 and 26 get a label and the others an empty string. The list thus
        // keeps 30 entries, one for each value, without crowding the axis.
        month << (i % 5 == 1 ? QStringLiteral("%1 Nov").arg(i) : QString());
    }
    // Labels belong to values by position, so the counts have to agree: 7 with 7, 30 with 30 and
    // 12 with 12. The 13 weekly values are given no labels at all.
    return new LineChartCard(QStringLiteral("Sales Trend"),
        {{QStringLiteral("7 Days"), QStringLiteral("Daily sales for the last 7 days"), wave(7, 42000, 12000), week},
            {QStringLiteral("30 Days"), QStringLiteral("Daily sales for the last 30 days"), wave(30, 38000, 15000), month},
            {QStringLiteral("3 Months"), QStringLiteral("Weekly sales for the last 3 months"), wave(13, 260000, 60000), {}},
            {QStringLiteral("1 Year"), QStringLiteral("Monthly sales for the last year"), wave(12, 1150000, 300000),
                {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"}}},
        appIcon(AppIcon::barChartBase), true);
}

// Shared by the combined page and the donut entries in cardMakers, which differ only in the shares
// they pass.
QWidget* donut(QList<PaymentShare> shares)
{
    return new DonutChartCard(
        QStringLiteral("Payment Method Breakdown"), QStringLiteral("Today's sales by payment method"), shares);
}

QLabel* cell(const QString& text)
{
    auto* label = new QLabel(text);
    // Left to itself, QLabel guesses the format and would show text that looks like markup as rich
    // text.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QWidget* dataTable()
{
    QList<QList<QWidget*>> rows;
    // The amounts are whole paise, so 124500 stands for 1245 rupees.
    const QList<std::tuple<const char*, const char*, qint64, const char*>> bills{
        {"INV-MG01-T1-000124", "Walk-in", 124500, "Cash"},
        {"INV-MG01-T1-000123", "Priya Sharma", 86000, "UPI"},
        {"INV-MG01-T1-000122", "Kiran Stores", 1520000, "Card"},
        {"INV-MG01-T1-000121", "Walk-in", 4500, "Cash"},
    };
    for (const auto& [number, customer, paise, method] : bills) {
        // The cells must come in the order of the columns declared below: bill, customer, amount,
        // method. fromLatin1 is enough while the samples are plain ASCII; UTF-8 text with other
        // letters would come out garbled.
        rows << QList<QWidget*>{cell(QString::fromLatin1(number)), cell(QString::fromLatin1(customer)), cell(Fmt::minor(paise)),
            cell(QString::fromLatin1(method))};
    }
    return new DataTableCard({appIcon(AppIcon::receipt), std::nullopt, QStringLiteral("Recent Bills"),
        {{QStringLiteral("Bill"), 3, Qt::AlignLeft}, {QStringLiteral("Customer"), 2, Qt::AlignLeft},
            {QStringLiteral("Amount"), 2, Qt::AlignRight}, {QStringLiteral("Method"), 1, Qt::AlignHCenter}},
        rows, 600});
}

// Every card on one page, roughly as the dashboard sets them out.
QWidget* allCards()
{
    auto* out = new QWidget;
    auto* grid = new QGridLayout(out);
    grid->setContentsMargins(16, 16, 16, 16);
    grid->setSpacing(16);
    // The stat cards span both columns, and the two rows below divide them.
    grid->addWidget(statCards(), 0, 0, 1, 2);
    grid->addWidget(lineChart(), 1, 0);
    grid->addWidget(donut({{PaymentMethod::cash, 2450000}, {PaymentMethod::card, 1210000}, {PaymentMethod::upi, 980000}}), 1, 1);
    grid->addWidget(dataTable(), 2, 0);
    grid->addWidget(insightCard(), 2, 1);
    // Spare width is shared 3 to 2: with 1000 pixels to divide and no minimum size in the way, the
    // left column gets 600 and the right one 400.
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);
    // The bound matches the three grid rows filled above; equal stretch shares the spare height
    // evenly among them.
    for (int r = 0; r < 3; ++r) {
        grid->setRowStretch(r, 1);
    }
    return out;
}

// One entry here makes a card both listed and buildable. The map sorts by key, so the names come
// out alphabetically and not as written: data-table-card stands last here but is listed second,
// after cards.
const std::map<QString, std::function<QWidget*()>>& cardMakers()
{
    static const std::map<QString, std::function<QWidget*()>> all{
        {QStringLiteral("cards"), allCards},
        {QStringLiteral("stat-cards"), statCards},
        {QStringLiteral("insight-card"), insightCard},
        {QStringLiteral("line-chart-card"), lineChart},
        {QStringLiteral("donut-chart-card"),
            [] {
                // Adds split payments, which the combined page leaves out. The four shares sum to
                // 4825000, a hundred times the 48250 given to the Today's Sales card.
                return donut({{PaymentMethod::cash, 2450000}, {PaymentMethod::card, 1210000}, {PaymentMethod::upi, 980000},
                    {PaymentMethod::split, 185000}});
            }},
        {QStringLiteral("donut-chart-card-empty"),
            [] {
                // The methods are present but sum to zero, the case where a share of the total
                // cannot be worked out by division.
                return donut({{PaymentMethod::cash, 0}, {PaymentMethod::card, 0}, {PaymentMethod::upi, 0}});
            }},
        {QStringLiteral("data-table-card"), dataTable},
    };
    return all;
}

} // namespace

QStringList cardGalleryNames()
{
    QStringList names;
    for (const auto& [name, make] : cardMakers()) {
        names << name;
    }
    return names;
}

QWidget* makeCardGalleryWidget(const QString& name)
{
    // Both calls return the same static map, so the iterator may be compared with the end() of the
    // later call. The name has to match exactly, including case.
    const auto it = cardMakers().find(name);
    return it == cardMakers().end() ? nullptr : it->second();
}

} // namespace pos
