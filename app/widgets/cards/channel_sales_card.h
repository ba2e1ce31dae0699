#pragma once

#include "widgets/cards/app_card.h"

#include <QIcon>
#include <QList>
#include <QString>

namespace pos {

struct ChannelSales {
    QString label;
    QIcon icon;
    qint64 orders = 0;
    qint64 items = 0;
    double sales = 0; // rupees
    double discount = 0;
    double tax = 0;

    double net() const { return sales - discount + tax; }
};

// The sums of all channels, net being each channel's sales less discount
// plus tax.
struct ChannelTotals {
    qint64 orders = 0;
    qint64 items = 0;
    double sales = 0;
    double discount = 0;
    double tax = 0;
    double net = 0;
};

// Sales by channel as a table with each channel's share of the sales and a
// total row. The table keeps 900 of width and scrolls sideways below it.
class ChannelSalesCard : public AppCard {
    Q_OBJECT
public:
    explicit ChannelSalesCard(const QList<ChannelSales>& rows, QWidget* parent = nullptr);

    static ChannelTotals totalsOf(const QList<ChannelSales>& rows);
    // A channel's part of the total sales, 0 to 1; 0 of a zero total.
    static double shareOf(double sales, double totalSales);
    // "37%".
    static QString shareText(double share);
    static constexpr int minTableWidth = 900;
};

} // namespace pos
