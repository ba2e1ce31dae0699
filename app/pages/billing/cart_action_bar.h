#pragma once

#include <QCoroTask>
#include <QWidget>
#include <memory>

class QPushButton;

namespace pos {

class ActionRunner;
class CartController;
class ProviderContainer;

// The bill-level actions at the foot of the cart card. It keeps no state:
// each action reads the cart, the held bills and the cashier when it runs.
// A chip that cannot run says why in a message; only while the cart is
// being paid, held or recalled are Hold Bill and Clear Cart disabled, so
// they cannot park or empty a bill in flight.
class CartActionBar final : public QWidget {
    Q_OBJECT
public:
    explicit CartActionBar(ProviderContainer& container, QWidget* parent = nullptr);

    // "Held bills", with the count in brackets when it is not 0.
    static QString heldBillsLabel(qsizetype count);
    // Narrower than this, the chips are smaller, so the first four stand on
    // one or two rows and the bill keeps lines in sight (a 1024-wide till).
    static constexpr int compactBelow = 520;
    static bool compactChips(int width) { return width < compactBelow; }

signals:
    // A short message for the cashier, also shown for 2 seconds at the
    // foot of the window.
    void message(const QString& text);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void say(const QString& text);
    void fitHeldBills();

    void hold();
    void heldBills();
    void returnOrExchange(bool exchange);
    void lastBill();
    void discount();
    void removeItem();
    void clearCart();
    void refreshEnabled();

    ProviderContainer& m_container;
    std::shared_ptr<CartController> m_cart;
    ActionRunner* m_holding;
    // The chips that ask in a dialog first: one question at a time.
    ActionRunner* m_asking;
    QPushButton* m_hold = nullptr;
    QPushButton* m_heldBills = nullptr;
    QPushButton* m_clear = nullptr;
    bool m_compact = false;
};

// Asks "Clear the bill?"; true only for Clear. Escape, Cancel or the
// window going are no.
QCoro::Task<bool> confirmClearBill(QWidget* parent);

} // namespace pos
