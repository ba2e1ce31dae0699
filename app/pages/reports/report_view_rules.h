#pragma once

#include "features/reports/report_data.h"
#include "theme/app_icons.h"
#include "widgets/cards/breakdown_donut_card.h"
#include "widgets/cards/channel_sales_card.h"

#include <QColor>
#include <QSize>
#include <QStringList>
#include <exception>
#include <optional>

namespace pos {

// One KPI tile of the reports page.
struct ReportKpi {
    AppIcon icon;
    QColor accent;
    QString label;
    QString value;
    std::optional<QString> change;
    QString subtitle;
};

// What the page shows of one report: plain values from the report, tested
// as tables; the widgets only show them.
namespace reportview {

QList<ReportKpi> kpis(const ReportData& data);
// An x-axis label for every step-th point counted back from the last one:
// hourly every third hour ("2 PM"), daily about eight of them ("7 Mar").
QStringList trendLabels(const QList<TrendPoint>& trend, bool hourly);
QList<double> trendValues(const QList<TrendPoint>& trend);
// The first four categories in their colours, the rest as "Other".
QList<DonutSlice> categorySlices(const QList<CategorySale>& categories);
QList<DonutSlice> paymentSlices(const ReportData& data);
QString channelLabel(const QString& code, const QString& branchName);
AppIcon channelIcon(const QString& code);
QList<ChannelSales> channelRows(const ReportData& data);
int channelCardHeight(int rows);

// "01 Mar 2025  -  31 Mar 2025".
QString rangeText(QDate from, QDate to);
// Tiles per row by the row's width: 5, 3, 2 or 1.
int kpiColumns(int width);
// The whole report on one screen from 1150 by 900; below, a scrolling column.
bool fitsOneScreen(QSize size);
// The header in one row from 1250 wide.
bool headerInOneRow(int width);
// The sentence while there is no report yet: none while loading.
QString failureText(const std::exception_ptr& failure);

} // namespace reportview

} // namespace pos
