/*
 * Builds a card from one set of parameters: a top row of icon, title and badge, then a headline, a
 * message and a grid of tiles that takes the remaining height. The content is made once in the
 * constructor; afterwards the tiles react to brand colour changes and the grid to its width. The
 * grid has no layout object: its size hint and its tile positions both come from
 * InsightCard::featureTileRect, so they agree. The moc include at the end is needed because
 * classes with Q_OBJECT are defined in this source file.
 */
#include "widgets/cards/insight_card.h"

#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "theme/brand_x.h"
#include "theme/text_style.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/controls/elided_label.h"
#include "widgets/controls/tinted_pill.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace pos {

namespace {

class Badge : public TintedPill {
    Q_OBJECT
public:
    Badge(const QString& text, QWidget* parent) : TintedPill(text, AppColors::positive(), 20, parent)
    {
        setObjectName(QStringLiteral("insightBadge"));
        TextStyle{AppColors::positive(), 12, 600}.applyTo(this);
    }
};

// A fact with its icon, two texts and a check mark. The tile paints its own rounded background,
// and the labels are children drawn over it.
class FeatureTile : public QWidget {
    Q_OBJECT
public:
    FeatureTile(const InsightFeature& feature, QWidget* parent) : QWidget(parent), m_icon(feature.icon)
    {
        setObjectName(QStringLiteral("insightFeatureTile"));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(10, 6, 10, 6);
        row->setSpacing(0);
        m_iconLabel = new QLabel(this);
        m_iconLabel->setFixedSize(22, 22);
        row->addWidget(m_iconLabel, 0, Qt::AlignVCenter);
        row->addSpacing(8);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(0);
        // With the stretch below the detail, this keeps the two texts centred in the tile's
        // height.
        texts->addStretch(1);
        auto* title = new ElidedLabel(feature.title, this);
        title->setObjectName(QStringLiteral("insightFeatureTitle"));
        AppTextStyles::bodyStrong().withSize(12).applyTo(title);
        texts->addWidget(title);
        auto* detail = new QLabel(feature.detail, this);
        detail->setObjectName(QStringLiteral("insightFeatureDetail"));
        // Plain text shows markup characters as they are; a QLabel would otherwise guess the
        // format from the content.
        detail->setTextFormat(Qt::PlainText);
        detail->setWordWrap(true);
        TextStyle{AppColors::secondaryText(), 10, 400}.applyTo(detail);
        // At most two lines; a longer detail is cut at the tile's edge.
        detail->setMaximumHeight(2 * detail->fontMetrics().lineSpacing());
        // The text's natural width is ignored, so a long detail wraps in the space the row leaves
        // instead of asking for more.
        detail->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        texts->addWidget(detail);
        texts->addStretch(1);
        row->addLayout(texts, 1);
        auto* check = new QLabel(this);
        check->setObjectName(QStringLiteral("insightFeatureCheck"));
        check->setFixedSize(14, 14);
        check->setPixmap(tinted(appIcon(AppIcon::checkFilled), AppColors::positive(), 14));
        row->addWidget(check, 0, Qt::AlignVCenter);
        // The icon is tinted afresh from m_icon, which stays as it was given, so a new brand
        // colour replaces the old tint instead of being laid over it. The update repaints the
        // background, which uses m_primary.
        followBrand(this, [this](const BrandColors& b) {
            m_primary = b.primary;
            m_iconLabel->setPixmap(tinted(m_icon, b.primary, 22));
            update();
        });
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(AppColors::withAlpha(m_primary, 0.05));
        p.drawRoundedRect(QRectF(rect()), 10, 10);
    }

private:
    QIcon m_icon;
    QLabel* m_iconLabel;
    // Gives paintEvent a valid colour from the start, whenever the brand callback first runs.
    QColor m_primary = BrandColors::defaults().primary;
};

// Places the tiles by featureTileRect; tiles past the bottom are cut off
// (the dashboard's four fit in two rows).
class FeatureGrid : public QWidget {
    Q_OBJECT
public:
    FeatureGrid(const QList<InsightFeature>& features, QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("insightFeatures"));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        for (const InsightFeature& f : features) {
            m_tiles << new FeatureTile(f, this);
        }
    }

    // The height that all tiles need at a width of 320. Four tiles end in row 1, at y 68 and 60
    // tall, so bottom() is 127 and the hint 128; QRect::bottom is the last row inside, hence the
    // 1. Without tiles the null rectangle's bottom is -1, which gives 0.
    QSize sizeHint() const override
    {
        const QRect last = m_tiles.isEmpty() ? QRect() : InsightCard::featureTileRect(int(m_tiles.size()) - 1, 320);
        return {320, last.bottom() + 1};
    }
    // Lets the card become smaller than the tiles need.
    QSize minimumSizeHint() const override { return {0, 0}; }

protected:
    // Positions follow from the width alone; the height given to the grid moves no tile.
    void resizeEvent(QResizeEvent*) override
    {
        for (int i = 0; i < m_tiles.size(); ++i) {
            m_tiles[i]->setGeometry(InsightCard::featureTileRect(i, width()));
        }
    }

private:
    QList<QWidget*> m_tiles;
};

} // namespace

InsightCard::InsightCard(const Params& params, QWidget* parent) :
    AppCard(nullptr, {16, 16, 16, 16}, AppColors::card(), AppColors::border(), parent)
{
    setObjectName(QStringLiteral("insightCard"));
    auto* content = new QWidget;
    auto* column = bareColumn(content, 0);

    auto* top = new QHBoxLayout;
    top->setSpacing(0);
    auto* icon = new QLabel(content);
    icon->setObjectName(QStringLiteral("insightIcon"));
    icon->setFixedSize(24, 24);
    icon->setPixmap(tinted(params.icon, AppColors::positive(), 24));
    top->addWidget(icon);
    top->addSpacing(8);
    auto* title = new ElidedLabel(params.title, content);
    title->setObjectName(QStringLiteral("insightTitle"));
    AppTextStyles::cardTitle().applyTo(title);
    // The title takes the spare width and is the part that shortens, which keeps the badge at the
    // right edge.
    top->addWidget(title, 1);
    top->addWidget(new Badge(params.badge, content));
    column->addLayout(top);

    column->addSpacing(12);
    auto* headline = new QLabel(params.headline, content);
    headline->setObjectName(QStringLiteral("insightHeadline"));
    headline->setTextFormat(Qt::PlainText);
    headline->setWordWrap(true);
    AppTextStyles::bodyStrong().applyTo(headline);
    column->addWidget(headline);
    column->addSpacing(2);
    auto* message = new QLabel(params.message, content);
    message->setObjectName(QStringLiteral("insightMessage"));
    message->setTextFormat(Qt::PlainText);
    message->setWordWrap(true);
    AppTextStyles::caption().applyTo(message);
    column->addWidget(message);
    column->addSpacing(10);
    column->addWidget(new FeatureGrid(params.features, content), 1);
    setChild(content);
}

// Indexes count from 0, left to right and then down. Index 3 at width 320 has tiles of (320 - 8) /
// 2 = 156 by 156 / 2.6 = 60 and stands in row 1, column 1, at (164, 68). An odd width leaves one
// pixel free at the right, and a width below the gap gives empty tiles rather than negative ones.
QRect InsightCard::featureTileRect(int index, int width)
{
    constexpr int gap = 8;
    const int tileWidth = qMax(0, (width - gap) / 2);
    const int tileHeight = qRound(tileWidth / 2.6);
    const int row = index / 2;
    const int col = index % 2;
    return {col * (tileWidth + gap), row * (tileHeight + gap), tileWidth, tileHeight};
}

} // namespace pos

#include "insight_card.moc"
