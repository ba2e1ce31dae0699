/*
 * Builds the whole sales table once, in the card's constructor; nothing here changes the rows
 * later. The totals are summed first because each row's share bar needs the total sales. Header,
 * channel and total lines all pass through channelLine(), which applies one list of column
 * weights, and that is what keeps the columns aligned without a grid layout. Icons, share bars and
 * the total row's background register with followBrand() so that they take the brand's colours.
 */
#include "widgets/cards/channel_sales_card.h"

#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "theme/brand_x.h"
#include "theme/text_style.h"
#include "utils/fmt.h"
#include "widgets/cards/card_header.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/controls/elided_label.h"
#include "widgets/controls/share_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cmath>

namespace pos {

namespace {

// Each column's part of the table's width.
constexpr int channelColumnStretch[] = {1, 6, 2, 2, 3, 3, 3, 3, 4};

// A bar filled to the share in the brand colour, and the share in percent.
class ChannelShareBar : public QWidget {
    Q_OBJECT
public:
    // The bar starts in the default blue and followBrand() gives it the brand's colour. The
    // percent text has a fixed width, so bars in different rows end at the same place.
    ChannelShareBar(double share, QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("channelShareBar"));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 8, 0);
        row->setSpacing(8);
        auto* bar = new ShareBar(share, AppColors::defaultBlue(), AppColors::border(), this);
        row->addWidget(bar, 1);
        // The text is held to 0% to 100%, even when a negative amount puts the share outside that
        // range.
        auto* text = new QLabel(ChannelSalesCard::shareText(qBound(0.0, share, 1.0)), this);
        text->setObjectName(QStringLiteral("channelShareText"));
        text->setFixedWidth(40);
        text->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        AppTextStyles::label().applyTo(text);
        row->addWidget(text);
        followBrand(this, [bar](const BrandColors& b) { bar->setColors(b.primary, AppColors::border()); });
    }
};

QLabel* channelCell(const QString& text, QWidget* parent, bool strong = false, Qt::Alignment align = Qt::AlignLeft)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(align | Qt::AlignVCenter);
    (strong ? AppTextStyles::bodyStrong() : AppTextStyles::body()).applyTo(label);
    // The text's own width must not influence the column, otherwise a long amount would shift the
    // cells of its row away from the header.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

// One line of the table: the cells share the width by their columns' parts.
QWidget* channelLine(const QList<QWidget*>& cells, int height, const QString& name, QWidget* parent)
{
    auto* line = new QWidget(parent);
    line->setObjectName(name);
    line->setFixedHeight(height);
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(8);
    for (int i = 0; i < cells.size(); ++i) {
        cells[i]->setParent(line);
        // Repeated here because header labels, name cells and share bars do not come from
        // channelCell().
        cells[i]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row->addWidget(cells[i], channelColumnStretch[i]);
    }
    return line;
}

QWidget* channelRule(QWidget* parent)
{
    auto* rule = new QWidget(parent);
    rule->setFixedHeight(1);
    rule->setAttribute(Qt::WA_StyledBackground);
    rule->setStyleSheet(QStringLiteral("background: %1").arg(AppColors::css(AppColors::border())));
    return rule;
}

} // namespace

ChannelTotals ChannelSalesCard::totalsOf(const QList<ChannelSales>& rows)
{
    ChannelTotals t;
    for (const ChannelSales& r : rows) {
        t.orders += r.orders;
        t.items += r.items;
        t.sales += r.sales;
        t.discount += r.discount;
        t.tax += r.tax;
        // Net is summed from the rows' own net(): sales of 1000, discount 100 and tax 45 add 945.
        t.net += r.net();
    }
    return t;
}

// The check keeps a period without sales from dividing by zero.
double ChannelSalesCard::shareOf(double sales, double totalSales) { return totalSales == 0 ? 0 : sales / totalSales; }

// Halves round away from zero, so 0.375 gives 38%. Rows are rounded separately and may not add up
// to 100%.
QString ChannelSalesCard::shareText(double share) { return QString::number(std::llround(share * 100)) + u'%'; }

ChannelSalesCard::ChannelSalesCard(const QList<ChannelSales>& rows, QWidget* parent) :
    AppCard(nullptr, {20, 20, 20, 20}, AppColors::card(), AppColors::border(), parent)
{
    setObjectName(QStringLiteral("channelSalesCard"));
    auto* content = new QWidget;
    auto* column = bareColumn(content, 12);
    column->addWidget(new CardHeader(appIcon(AppIcon::store), QStringLiteral("Sales by Channel / Branch")));

    auto* scroll = new QScrollArea(content);
    scroll->setObjectName(QStringLiteral("channelTableScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > #channelTable { background: transparent; }"));
    auto* table = new QWidget;
    table->setObjectName(QStringLiteral("channelTable"));
    // A resizable scroll area still respects its widget's minimum width; this is what makes the
    // table scroll sideways instead of squeezing its columns.
    table->setMinimumWidth(minTableWidth);
    auto* lines = bareColumn(table, 0);

    QList<QWidget*> head;
    for (const char* title :
        {"#", "Branch / Channel", "Orders", "Items Sold", "Sales Amount", "Discount", "Tax (GST)", "Net Sales", "% of Total"}) {
        // Created without a parent; channelLine() makes each cell a child of its line, which then
        // owns it.
        auto* cell = new QLabel(QString::fromUtf8(title));
        AppTextStyles::label().applyTo(cell);
        head.append(cell);
    }
    lines->addWidget(channelLine(head, 40, QStringLiteral("channelHeaderRow"), table));
    lines->addWidget(channelRule(table));

    const ChannelTotals totals = totalsOf(rows);
    for (int i = 0; i < rows.size(); ++i) {
        const ChannelSales& r = rows[i];
        auto* name = new QWidget;
        auto* nameRow = bareRow(name, 8);
        auto* icon = new QLabel(name);
        icon->setFixedSize(18, 18);
        // The glyph is captured by value because the callback can run after the constructor, when
        // the reference to the row is no longer valid.
        followBrand(icon, [icon, glyph = r.icon](const BrandColors& b) { icon->setPixmap(tinted(glyph, b.primary, 18)); });
        nameRow->addWidget(icon);
        auto* label = new ElidedLabel(r.label, name);
        label->setObjectName(QStringLiteral("channelLabel"));
        AppTextStyles::bodyStrong().applyTo(label);
        nameRow->addWidget(label, 1);
        lines->addWidget(channelLine(
            {channelCell(QString::number(i + 1), nullptr), name, channelCell(QString::number(r.orders), nullptr),
                channelCell(QString::number(r.items), nullptr), channelCell(Fmt::rupees(r.sales), nullptr),
                channelCell(Fmt::rupees(r.discount), nullptr), channelCell(Fmt::rupees(r.tax), nullptr),
                channelCell(Fmt::rupees(r.net()), nullptr, true), new ChannelShareBar(shareOf(r.sales, totals.sales), nullptr)},
            44, QStringLiteral("channelRow"), table));
        lines->addWidget(channelRule(table));
    }

    // The empty first widget holds the place of the number column, so the other cells meet their
    // headings. The share is a fixed 1.0, which shows 100% even when there are no sales.
    QWidget* total = channelLine(
        {new QWidget, channelCell(QStringLiteral("Total"), nullptr, true),
            channelCell(QString::number(totals.orders), nullptr, true), channelCell(QString::number(totals.items), nullptr, true),
            channelCell(Fmt::rupees(totals.sales), nullptr, true), channelCell(Fmt::rupees(totals.discount), nullptr, true),
            channelCell(Fmt::rupees(totals.tax), nullptr, true), channelCell(Fmt::rupees(totals.net), nullptr, true),
            new ChannelShareBar(1.0, nullptr)},
        46, QStringLiteral("channelTotalRow"), table);
    total->setAttribute(Qt::WA_StyledBackground);
    followBrand(total, [total](const BrandColors& b) {
        // The id selector limits the tint to the row itself; a bare background rule would also
        // apply to the cells inside it.
        total->setStyleSheet(QStringLiteral("#channelTotalRow { background: %1; }").arg(AppColors::css(b.primaryTint)));
    });
    lines->addWidget(total);
    // Takes up spare height below the total, so the lines stay together at the top.
    lines->addStretch(1);
    scroll->setWidget(table);
    column->addWidget(scroll, 1);
    setChild(content);
}

} // namespace pos

#include "channel_sales_card.moc"
