/*
 * Places the cart card and the checkout card in the area above the status bar and keeps that bar's
 * item count and total current. The constructor only builds the widgets; resize events of the main
 * area, caught in eventFilter(), call arrange(), which moves the cards between parents when the
 * arrangement changes and sets the geometry on every call. Stacked, the checkout's footer is taken
 * out into a pinned card, and a wide arrangement puts it back.
 */
#include "pages/billing/billing_page.h"

#include "features/cart/cart_providers.h"
#include "pages/billing/cart_card.h"
#include "pages/billing/checkout_card.h"
#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "widgets/cards/app_card.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/controls/focus_in_sight.h"
#include "widgets/page/page_status_bar.h"
#include "widgets/page/page_status_bar_sync.h"
#include "widgets/page/wide_or_stacked.h"
#include "widgets/seams/binding.h"

#include <QEvent>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

namespace pos {

namespace {

constexpr int kMargin = 16;
constexpr int kCompactMargin = 8;
// The stacked cards keep these heights whatever the window's size; with the margins and the gap
// the column is 620 + 880 + 3 * 16 = 1548 pixels high.
constexpr int kStackedCartHeight = 620;
constexpr int kStackedCheckoutHeight = 880;
// What the scrolling column keeps of a low page: the cart's search and a line.
constexpr int kLeastColumn = 160;

} // namespace

BillingPage::Arrangement BillingPage::arrangementFor(QSize mainArea)
{
    // Width and height must both fit. An area of 1200 x 500 is too low for sideBySideFrom and
    // becomes compact; 700 x 900 is too narrow for compactFrom and is stacked.
    const auto atLeast = [mainArea](QSize from) {
        return mainArea.width() >= from.width() && mainArea.height() >= from.height();
    };
    return atLeast(sideBySideFrom) ? Arrangement::sideBySide
        : atLeast(compactFrom)     ? Arrangement::compact
                                   : Arrangement::stacked;
}

bool BillingPage::sideBySide(QSize mainArea) { return arrangementFor(mainArea) == Arrangement::sideBySide; }

int BillingPage::pinnedHeight(int wanted, int mainHeight)
{
    // At a main height of 600 the limit is max(300, 440) = 440, which leaves the column its 160.
    // At 300 it is max(150, 140) = 150, so on such a low page half the height wins and the column
    // gets less than kLeastColumn.
    return std::min(wanted, std::max(mainHeight / 2, mainHeight - kLeastColumn));
}

QString BillingPage::itemCountLabel(qint64 itemCount)
{
    return QString::number(itemCount) + (itemCount == 1 ? QStringLiteral(" item in cart") : QStringLiteral(" items in cart"));
}

BillingPage::BillingPage(ProviderContainer& container, QWidget* parent) : QWidget(parent), m_container(container)
{
    setObjectName(QStringLiteral("billingPage"));
    setProperty("role", "page");
    setAttribute(Qt::WA_StyledBackground);
    auto* column = bareColumn(this, 0);

    m_main = new QWidget(this);
    m_main->setObjectName(QStringLiteral("billingMain"));
    // m_main has no layout, so this filter is what brings its size changes to arrange().
    m_main->installEventFilter(this);
    m_scroll = new QScrollArea(m_main);
    m_scroll->setObjectName(QStringLiteral("billingScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_stack = new QWidget;
    auto* stack = new QVBoxLayout(m_stack);
    stack->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    stack->setSpacing(kMargin);
    m_scroll->setWidget(m_stack);
    keepFocusInSight(m_scroll);
    m_scroll->hide();

    auto* pinnedInner = new QWidget;
    m_pinnedColumn = bareColumn(pinnedInner);
    m_pinned = new AppCard(pinnedInner, {16, 6, 16, 12}, AppColors::card(), AppColors::border(), m_main);
    m_pinned->setObjectName(QStringLiteral("billingPinned"));
    m_pinned->installEventFilter(this);
    m_pinned->hide();

    m_cartCard = makeCartCard();
    m_cartCard->setParent(m_main);
    m_checkoutCard = new CheckoutCard(container, m_main);

    m_statusBar = new PageStatusBar(appIcon(AppIcon::cart), itemCountLabel(0), 0, this);
    followSyncState(m_statusBar, container);
    column->addWidget(m_main, 1);
    column->addWidget(m_statusBar);

    bindState(this, container, cartControllerProvider,
        [this](const CartState& cart) { m_statusBar->setLabel(itemCountLabel(cart.itemCount())); });
    bindState(this, container, cartBillProvider, [this](const AsyncState<PricedBill>& bill) {
        // While the bill has no value, the last total stays on the bar.
        if (bill.value) {
            // Display only: the status bar shows rupees.
            m_statusBar->setTotal(double(bill.value->totalMinor) / 100.0);
        }
    });
}

QWidget* BillingPage::makeCartCard() { return new CartCard(m_container); }

bool BillingPage::eventFilter(QObject* watched, QEvent* event)
{
    // The filter is installed before the cards are made, so a resize during construction must not
    // reach arrange().
    if (watched == m_main && event->type() == QEvent::Resize && m_checkoutCard) {
        arrange();
    }
    // An error line shown or hidden changes the pinned part's height.
    if ((watched == m_pinned || watched == m_main) && event->type() == QEvent::LayoutRequest
        && m_arrangement == Arrangement::stacked && m_arranged) {
        arrange();
    }
    return QWidget::eventFilter(watched, event);
}

void BillingPage::arrange()
{
    const Arrangement next = arrangementFor(m_main->size());
    const bool wide = next != Arrangement::stacked;
    // m_arrangement already starts as stacked; without m_arranged a first stacked layout would not
    // count as a change and the cards would never enter the column.
    if (next != m_arrangement || !m_arranged) {
        const bool wasWide = m_arranged && m_arrangement != Arrangement::stacked;
        m_arranged = true;
        m_arrangement = next;
        m_checkoutCard->setCompact(next == Arrangement::compact);
        // Between side by side and compact the cards already stand in m_main, so setCompact() and
        // the new geometry are enough.
        if (wide && !wasWide) {
            // A new parent also takes a card out of the stacked column's layout. It hides the card
            // as well, hence the show() calls below.
            m_cartCard->setParent(m_main);
            m_checkoutCard->setParent(m_main);
            // Stacking fixes the cards' heights, and setGeometry() stays within a widget's minimum
            // and maximum size, so the heights must be freed before the cards can fill the area.
            WideOrStacked::freeHeight(m_cartCard);
            WideOrStacked::freeHeight(m_checkoutCard);
            // This also runs on a first wide layout, with no takeFooter() before it.
            m_checkoutCard->restoreFooter();
            m_pinned->hide();
            m_scroll->hide();
            m_cartCard->show();
            m_checkoutCard->show();
        } else if (!wide) {
            auto* stack = static_cast<QVBoxLayout*>(m_stack->layout());
            // Adding a card to this layout moves it from m_main into m_stack.
            stack->addWidget(m_cartCard);
            stack->addWidget(m_checkoutCard);
            m_cartCard->setFixedHeight(kStackedCartHeight);
            m_checkoutCard->setFixedHeight(kStackedCheckoutHeight);
            m_cartCard->show();
            m_checkoutCard->show();
            QWidget* footer = m_checkoutCard->takeFooter();
            m_pinnedColumn->addWidget(footer);
            footer->show();
            m_pinned->show();
            m_scroll->show();
        }
    }
    if (wide) {
        // Compacted: thinner margins, and the checkout a little wider, so
        // its fields and tiles keep their texts.
        const bool compact = m_arrangement == Arrangement::compact;
        const int margin = compact ? kCompactMargin : kMargin;
        const QRect inner = m_main->rect().adjusted(margin, margin, -margin, -margin);
        const int shared = inner.width() - margin;
        // An area 1000 wide gives inner 968, shared 952, cart 952 * 62 / 100 = 590 and checkout
        // 362. Compact at 760 gives 744, 736, 426 and 310. The checkout takes what the integer
        // division drops, so the two cards and the gap fill the inner width exactly.
        const int cartWidth = shared * (compact ? 58 : 62) / 100;
        m_cartCard->setGeometry(inner.x(), inner.y(), cartWidth, inner.height());
        m_checkoutCard->setGeometry(inner.x() + cartWidth + margin, inner.y(), shared - cartWidth, inner.height());
    } else {
        const QRect all = m_main->rect();
        // The height follows the footer's current size hint, which is why layout requests arrange
        // the stacked page again.
        const int pinned = pinnedHeight(m_pinned->sizeHint().height(), all.height());
        // The scroll area ends where the pinned card begins, and half a margin stays free below:
        // with a height of 600 and 200 pinned, both meet at 392.
        m_pinned->setGeometry(kMargin, all.height() - pinned - kMargin / 2, all.width() - 2 * kMargin, pinned);
        m_scroll->setGeometry(0, 0, all.width(), all.height() - pinned - kMargin / 2);
    }
}

} // namespace pos
