#pragma once

#include <QCoroTask>
#include <QWidget>
#include <memory>

class QPushButton;

namespace pos {

class CartController;
class ProviderContainer;

// The bill-level actions at the foot of the cart card. It keeps no state:
// each action reads the cart, the held bills and the cashier when it runs.
// Every chip stays enabled; an action that cannot run says why in a
// message.
class CartActionBar final : public QWidget {
    Q_OBJECT
public:
    explicit CartActionBar(ProviderContainer& container, QWidget* parent = nullptr);

    // "Held bills", with the count in brackets when it is not 0.
    static QString heldBillsLabel(qsizetype count);

signals:
    // A short message for the cashier, also shown for 2 seconds at the
    // foot of the window.
    void message(const QString& text);

private:
    void say(const QString& text);

    void hold();
    void heldBills();
    void returnOrExchange(bool exchange);
    void lastBill();
    void discount();
    void removeItem();
    void clearCart();

    ProviderContainer& m_container;
    std::shared_ptr<CartController> m_cart;
    QPushButton* m_heldBills = nullptr;
};

// Asks "Clear the bill?"; true only for Clear. Escape, Cancel or the
// window going are no.
QCoro::Task<bool> confirmClearBill(QWidget* parent);

} // namespace pos
