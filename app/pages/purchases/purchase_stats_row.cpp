/*
 * Shows four purchase figures as tiles and spreads them over one or more lines to suit the width.
 * The tile class is private to this code, so the row keeps its tiles as plain widgets and casts
 * them back when setStats() fills them. Amounts arrive in hundredths of a rupee, and the captions
 * are worked out from order counts. arrange() places the tiles and also fixes the row's height,
 * because the number of lines decides it.
 */
#include "pages/purchases/purchase_stats_row.h"

#include "pages/purchases/purchases_page_rules.h"
#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "theme/brand_x.h"
#include "theme/text_style.h"
#include "utils/fmt.h"
#include "widgets/cards/app_card.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/controls/fit_label.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <functional>

namespace pos {

namespace {

// One figure: its icon in a tinted circle, the title, the amount and a caption.
class PurchaseTile : public AppCard {
    Q_OBJECT
public:
    // Takes a function for the colour instead of a colour, because the first tile's depends on the
    // brand and has to be asked for again when that changes.
    PurchaseTile(const QString& name, AppIcon icon, std::function<QColor(const QWidget*)> colorOf, const QString& title) :
        AppCard(nullptr, {14, 12, 14, 12}), m_icon(icon), m_colorOf(std::move(colorOf))
    {
        setObjectName(name);
        setFixedHeight(PurchaseStatsRow::tileHeight);
        auto* body = new QWidget;
        auto* row = bareRow(body, 12);
        m_badge = new QLabel;
        m_badge->setFixedSize(44, 44);
        m_badge->setAlignment(Qt::AlignCenter);
        row->addWidget(m_badge, 0, Qt::AlignVCenter);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto* heading = new QLabel(title);
        AppTextStyles::muted().withSize(13).applyTo(heading);
        m_value = new FitLabel(QString());
        m_value->setObjectName(name + QStringLiteral("Value"));
        AppTextStyles::bodyStrong().withSize(20).applyTo(m_value);
        m_caption = new QLabel;
        m_caption->setObjectName(name + QStringLiteral("Caption"));
        AppTextStyles::muted().withSize(12).applyTo(m_caption);
        texts->addWidget(heading);
        texts->addWidget(m_value);
        texts->addWidget(m_caption);
        row->addLayout(texts, 1);
        setChild(body);
        // paintBadge() runs only through this callback, so the badge must exist before the
        // callback is registered.
        followBrand(this, [this](const BrandColors&) { paintBadge(); });
    }

    void showFigure(const QString& value, const QString& caption)
    {
        m_value->setText(value);
        m_caption->setText(caption);
    }

private:
    // Icon and background are redone together so that they share one colour. The radius of 22 is
    // half the badge's 44 pixels, which makes it a circle.
    void paintBadge()
    {
        const QColor color = m_colorOf(this);
        m_badge->setPixmap(tinted(appIcon(m_icon), color, 22));
        m_badge->setStyleSheet(
            QStringLiteral("background: %1; border-radius: 22px;").arg(AppColors::css(AppColors::withAlpha(color, 0.12))));
    }

    AppIcon m_icon;
    std::function<QColor(const QWidget*)> m_colorOf;
    QLabel* m_badge;
    FitLabel* m_value;
    QLabel* m_caption;
};

// Gives a fixed colour the form the tile expects. The widget passed in is ignored, so a change of
// brand leaves these tiles as they are.
std::function<QColor(const QWidget*)> purchaseTileInk(QColor ink)
{
    return [ink](const QWidget*) { return ink; };
}

} // namespace

PurchaseStatsRow::PurchaseStatsRow(QWidget* parent) : QWidget(parent), m_grid(new QGridLayout(this))
{
    setObjectName(QStringLiteral("purchaseStats"));
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(gap);
    // The order of the tiles counts: setStats() fills them by index. They have no parent until
    // arrange() adds them to the grid.
    m_tiles[0] = new PurchaseTile(
        QStringLiteral("purchaseTileTotal"), AppIcon::document, [](const QWidget* w) { return BrandX::brand(w).primary; },
        QStringLiteral("Total Purchases"));
    m_tiles[1] = new PurchaseTile(QStringLiteral("purchaseTileReceived"), AppIcon::lorry, purchaseTileInk(AppColors::positive()),
        QStringLiteral("Stock Received"));
    m_tiles[2] = new PurchaseTile(QStringLiteral("purchaseTilePending"), AppIcon::clock, purchaseTileInk(AppColors::amber()),
        QStringLiteral("Pending Delivery"));
    m_tiles[3] = new PurchaseTile(QStringLiteral("purchaseTileInvoices"), AppIcon::longReceipt,
        purchaseTileInk(AppColors::violet()), QStringLiteral("Pending Invoices"));
    // Fills the tiles from empty stats, so that they have text before the first read arrives.
    setStats({});
    arrange();
}

// The casts hold because the constructor puts nothing but PurchaseTile objects into the array. The
// first caption gives the number of orders, the other three their share of that number, which may
// be 0 when it reaches shareText().
void PurchaseStatsRow::setStats(const PurchaseStats& stats)
{
    const qint64 total = stats.total.orders;
    // An amount of 250000 becomes 2500 rupees before it is formatted.
    const auto rupees = [](qint64 minor) { return Fmt::rupees(double(minor) / 100.0); };
    static_cast<PurchaseTile*>(m_tiles[0])->showFigure(rupees(stats.total.amountMinor), purchasespage::ordersText(total));
    static_cast<PurchaseTile*>(m_tiles[1])
        ->showFigure(rupees(stats.received.amountMinor), purchasespage::shareText(stats.received.orders, total));
    static_cast<PurchaseTile*>(m_tiles[2])
        ->showFigure(rupees(stats.pendingDelivery.amountMinor), purchasespage::shareText(stats.pendingDelivery.orders, total));
    static_cast<PurchaseTile*>(m_tiles[3])
        ->showFigure(rupees(stats.pendingInvoice.amountMinor), purchasespage::shareText(stats.pendingInvoice.orders, total));
}

void PurchaseStatsRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange();
}

void PurchaseStatsRow::arrange()
{
    // Used as a divisor below, so tilesPerLine() must not return 0.
    const int perLine = purchasespage::tilesPerLine(width());
    // Besides saving work, this ends the chain that setFixedHeight() starts: the new height causes
    // another resize, which finds the same count and stops here. m_perLine starts at 0, so the
    // first call gets through.
    if (perLine == m_perLine) {
        return;
    }
    m_perLine = perLine;
    for (QWidget* tile : m_tiles) {
        m_grid->removeWidget(tile);
    }
    for (int i = 0; i < 4; ++i) {
        // With two tiles a line, the tile at index 3 goes to row 1, column 1.
        m_grid->addWidget(m_tiles[i], i / perLine, i % perLine);
    }
    // Columns no longer in use go back to 0. Otherwise, after a change from four a line to two,
    // the empty ones would still claim half the width.
    for (int c = 0; c < 4; ++c) {
        m_grid->setColumnStretch(c, c < perLine ? 1 : 0);
    }
    // Divides rounding up, so four, two or one a line give 1, 2 or 4 lines. With the gaps between
    // them the heights are 96, 208 and 432.
    const int lines = (4 + perLine - 1) / perLine;
    setFixedHeight(lines * tileHeight + (lines - 1) * gap);
}

} // namespace pos

#include "purchase_stats_row.moc"
