#pragma once

#include "core/providers/provider_container.h"
#include "pages/billing/checkout_rules.h"
#include "utils/price_bill.h"
#include "widgets/cards/app_card.h"

#include <array>
#include <memory>
#include <optional>

class QComboBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace pos {

class FormError;

class ActionRunner;
class BusyButton;
class CartController;
class CheckoutMethodButton;
class CheckoutCustomerSection;
class ElidedLabel;

// The checkout card of the billing screen: whom the bill is for, the bill's
// summary, how it is paid, and Pay, which saves the sale and opens the
// receipt form. Pay stays busy until that form is closed.
class CheckoutCard : public AppCard {
    Q_OBJECT
public:
    explicit CheckoutCard(ProviderContainer& container, QWidget* parent = nullptr);
    ~CheckoutCard() override;

    CheckoutMethod method() const { return m_method; }
    std::optional<QString> error() const { return m_error; }
    bool isBusy() const;

    // The total, the payment choice and its inputs, the error line and Pay.
    // The billing page pins them, compacted, below its scrolling column
    // when the cards are stacked; they come back to the foot of the card
    // when they stand side by side.
    QWidget* takeFooter();
    void restoreFooter();
    // Side by side on a low page: the headings give their height to the
    // customer's fields.
    void setCompact(bool compact);

private:
    struct SplitRowWidgets {
        QComboBox* method;
        QLineEdit* amount;
        QLineEdit* reference;
        QString code;
    };

    QWidget* buildSummary();
    QWidget* buildTotal();
    void setCompactFooter(bool compact);
    QWidget* buildMethods();
    QWidget* buildInputs();
    void select(CheckoutMethod method);
    void setError(std::optional<QString> error);
    // The input the error asks for, brought into view and focused.
    void revealErrorField();
    QLineEdit* fieldFor(CheckoutField field) const;
    void refresh();
    void refreshSplitChoices();
    QList<CheckoutSplitRow> splitRows() const;
    qint64 total() const;
    void pay();
    void resetPaymentFields();

    ProviderContainer& m_container;
    std::shared_ptr<CartController> m_cart;
    ActionRunner* m_runner;
    PricedBill m_bill;
    bool m_includesTax = false;
    bool m_accountAllowed = false;
    bool m_cartEmpty = true;
    CheckoutMethod m_method = CheckoutMethod::cash;
    std::optional<QString> m_error;

    QVBoxLayout* m_body;
    QWidget* m_footer;
    QVBoxLayout* m_foot;
    QHBoxLayout* m_payRow;
    QHBoxLayout* m_methodsRow;
    QWidget* m_totalBox;
    QFrame* m_totalRule;
    QLabel* m_heading;
    bool m_compact = false;
    bool m_low = false;
    CheckoutCustomerSection* m_customer;
    ElidedLabel* m_subtotalLabel;
    QLabel* m_subtotal;
    QLabel* m_discount;
    QLabel* m_tax;
    QLabel* m_total;
    QLabel* m_taxNote;
    std::array<CheckoutMethodButton*, 5> m_methodButtons{};
    QWidget* m_cashPanel;
    QLineEdit* m_cashReceived;
    QLabel* m_change;
    QWidget* m_referencePanel;
    QLineEdit* m_reference;
    QLabel* m_accountNote;
    QWidget* m_splitPanel;
    QList<SplitRowWidgets> m_splitRows;
    QLabel* m_splitBalance;
    FormError* m_errorLabel;
    BusyButton* m_pay;
};

} // namespace pos
