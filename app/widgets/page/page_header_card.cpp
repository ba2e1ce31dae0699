/*
 * Builds a card whose heading (icon, title, subtitle) and action widgets share one box layout that
 * turns between a row and a column. The constructor assembles the parts, sets them as the card's
 * child and calls arrange() once; each later resize calls it again. arrange() checks the content
 * width against besideFrom and touches the layout when the answer differs from the last one. The
 * icon's pixmap is set in the brand callback, from the untinted icon kept in m_icon.
 */
#include "widgets/page/page_header_card.h"

#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "theme/brand_x.h"
#include "theme/text_style.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/controls/elided_label.h"
#include "widgets/controls/flow_layout.h"

#include <QBoxLayout>
#include <QLabel>

namespace pos {

PageHeaderCard::PageHeaderCard(
    const QIcon& icon, const QString& title, const QString& subtitle, const QList<QWidget*>& actions, QWidget* parent) :
    AppCard(nullptr, {20, 20, 20, 20}, AppColors::card(), AppColors::border(), parent),
    m_icon(icon),
    m_iconLabel(new QLabel),
    m_heading(new QWidget),
    m_actions(new QWidget)
{
    setObjectName(QStringLiteral("pageHeaderCard"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    auto* heading = bareRow(m_heading, 14);
    m_heading->setObjectName(QStringLiteral("pageHeaderHeading"));
    m_iconLabel->setFixedSize(36, 36);
    m_iconLabel->setObjectName(QStringLiteral("pageHeaderIcon"));
    heading->addWidget(m_iconLabel, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* titleLabel = new ElidedLabel(title);
    titleLabel->setObjectName(QStringLiteral("pageHeaderTitle"));
    AppTextStyles::figure().withSize(24).applyTo(titleLabel);
    auto* subtitleLabel = new ElidedLabel(subtitle);
    m_subtitle = subtitleLabel;
    subtitleLabel->setObjectName(QStringLiteral("pageHeaderSubtitle"));
    AppTextStyles::muted().withSize(14).applyTo(subtitleLabel);
    texts->addWidget(titleLabel);
    texts->addWidget(subtitleLabel);
    heading->addLayout(texts, 1);

    m_actions->setObjectName(QStringLiteral("pageHeaderActions"));
    auto* flow = new FlowLayout(12, 10, m_actions);
    for (QWidget* action : actions) {
        flow->addWidget(action);
    }
    // Hidden when empty, and otherwise left to its layout: shown now, while
    // it has no parent, it would open as a window of its own for a moment
    // and take the till's window out of focus.
    if (actions.isEmpty()) {
        // A box layout skips a hidden widget along with the spacing before it, so a card without
        // actions has no gap after its heading.
        m_actions->hide();
    }
    m_actions->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);

    auto* content = new QWidget;
    m_layout = new QBoxLayout(QBoxLayout::TopToBottom, content);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->addWidget(m_heading);
    m_layout->addWidget(m_actions);
    setChild(content);
    arrange();

    followBrand(this, [this](const BrandColors& b) { m_iconLabel->setPixmap(tinted(m_icon, b.primary, 36)); });
}

void PageHeaderCard::resizeEvent(QResizeEvent* event)
{
    AppCard::resizeEvent(event);
    arrange();
}

void PageHeaderCard::arrange()
{
    const bool beside = actionsBeside(contentWidth());
    // m_beside starts false, so without m_arranged a card that begins narrow would return here and
    // never get its spacing and alignment. Later, going from 900 to 870 changes nothing, while 870
    // to 850 falls below 860 and stacks the parts.
    if (m_arranged && beside == m_beside) {
        return;
    }
    m_arranged = true;
    m_beside = beside;
    m_layout->setDirection(beside ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    m_layout->setSpacing(14);
    // In a row the heading takes the spare width, which keeps the actions at the right edge.
    m_layout->setStretchFactor(m_heading, beside ? 1 : 0);
    m_layout->setAlignment(m_actions, beside ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignTop);
    // Stacked, the actions wrap within the card's width.
    m_actions->setSizePolicy(beside ? QSizePolicy::Fixed : QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The card's vertical policy is Fixed, so its height comes from its size hint, which the turn
    // can change; this makes the parent layout ask for it again.
    updateGeometry();
}

void PageHeaderCard::setSubtitle(const QString& subtitle) { m_subtitle->setFullText(subtitle); }

} // namespace pos
