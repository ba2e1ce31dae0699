#pragma once

#include "core/providers/provider_container.h"
#include "features/cart_state/cart_state.h"
#include "features/sync/sync_facts.h"
#include "features/sync/sync_status.h"
#include "pages/billing/checkout_rules.h"

#include <QFrame>
#include <QWidget>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QToolButton;

namespace pos {

class ActionRunner;
class CartController;
class CustomerLookupNotifier;
class TintedPill;

// The upload state of the till's bills; a tap opens the sync settings.
class CheckoutConnectionTile : public QFrame {
    Q_OBJECT
public:
    explicit CheckoutConnectionTile(ProviderContainer& container, QWidget* parent = nullptr);

    ConnectionTileText shown() const { return m_shown; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    ProviderContainer& m_container;
    SyncFactsState m_facts;
    ConnectionTileText m_shown;
    QLabel* m_icon;
    QLabel* m_text;
    TintedPill* m_pill = nullptr;
};

// Whom the bill is for (a retail customer by name and mobile, or a business
// account), its notes, and whether bills reach the server. Every edit goes
// straight into the cart; the fields follow the cart back.
class CheckoutCustomerSection : public QWidget {
    Q_OBJECT
public:
    explicit CheckoutCustomerSection(ProviderContainer& container, QWidget* parent = nullptr);
    ~CheckoutCustomerSection() override;

    // The field checkout's sentence about a missing number points at.
    QLineEdit* phoneField() const { return m_phone; }
    // Without its title, on a low page.
    void setCompact(bool compact);

private:
    void followCart(const CartState& cart);
    void followPhone(const CartState& cart);
    void followLookup();
    void refreshHint();
    void refreshBusinessButton();
    void showAccount(const CartState& cart);
    void pickBusiness();
    void clearAccount();

    ProviderContainer& m_container;
    std::shared_ptr<CartController> m_cart;
    ActionRunner* m_runner;
    std::optional<CartState> m_last;
    CustomerNameFill m_nameFill;
    std::shared_ptr<CustomerLookupNotifier> m_lookup;
    QString m_lookupPhone;
    bool m_wholesale = false;
    bool m_mayBillBusiness = false;

    QWidget* m_title;
    QWidget* m_retail;
    QLineEdit* m_name;
    QLineEdit* m_phone;
    QLabel* m_hint;
    QToolButton* m_pickBusiness;
    QWidget* m_business;
    QLabel* m_accountName;
    QLabel* m_accountDetails;
    QLabel* m_accountTerms;
    QLineEdit* m_poRef;
    QLineEdit* m_notes;
};

} // namespace pos
