#pragma once

#include "core/providers/provider_container.h"

#include <QSize>
#include <QWidget>

class QScrollArea;
class QVBoxLayout;

namespace pos {

class CheckoutCard;
class PageStatusBar;

// The till's billing screen: the cart card and the checkout card side by side
// on a wide window, one above the other (scrolling) on a small one, and the
// item count and bill total in the status bar below. The bill's total, the
// payment choice and Pay are never scrolled away: stacked, they are pinned
// below the column. On a low till screen (1024 x 600) the cards still stand
// side by side, compacted: the customer's mobile stays in sight with the
// total and Pay, and the bill's actions with the cart.
class BillingPage : public QWidget {
    Q_OBJECT
public:
    explicit BillingPage(ProviderContainer& container, QWidget* parent = nullptr);

    // The cards stand side by side when the space above the status bar is
    // at least this large; compacted from the smaller size on.
    static constexpr QSize sideBySideFrom{1000, 560};
    static constexpr QSize compactFrom{760, 440};
    enum class Arrangement { sideBySide, compact, stacked };
    static Arrangement arrangementFor(QSize mainArea);
    static bool sideBySide(QSize mainArea);
    // Stacked, the checkout's foot (total, payment choice, Pay) is pinned
    // under the scrolling column: whole, unless that leaves the column less
    // than its least height, and never held below half the main area.
    static int pinnedHeight(int wanted, int mainHeight);
    // "3 items in cart", "1 item in cart": the sum of the quantities.
    static QString itemCountLabel(qint64 itemCount);

    // Side by side, compacted or not.
    bool isSideBySide() const { return m_arrangement != Arrangement::stacked; }
    Arrangement arrangement() const { return m_arrangement; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* makeCartCard();
    void arrange();

    ProviderContainer& m_container;
    QWidget* m_main;
    QScrollArea* m_scroll;
    QWidget* m_stack;
    // Stacked, the checkout's total and Pay stand here, below the scroll.
    QWidget* m_pinned;
    QVBoxLayout* m_pinnedColumn;
    QWidget* m_cartCard = nullptr;
    CheckoutCard* m_checkoutCard = nullptr;
    PageStatusBar* m_statusBar;
    Arrangement m_arrangement = Arrangement::stacked;
    bool m_arranged = false;
};

} // namespace pos
