/*
 * Lays out the bill's action chips and runs what each one starts, reading the cart at the moment
 * of the press. Two runners split the work: one holds the bill, and its busy state greys Hold Bill
 * and Clear Cart, while the other runs the chips that open a dialog and greys nothing. Dialog
 * tasks hold the bar through a QPointer, and answers that change the bill go to the shared cart,
 * not through the bar. Messages that arrive after a wait are spoken only if the bar is still
 * visible.
 */
#include "pages/billing/cart_action_bar.h"

#include "features/auth/permitted.h"
#include "features/auth/session_controller_provider.h"
#include "features/cart/cart_providers.h"
#include "features/sales/bill_lookup.h"
#include "pages/billing/discount_dialog.h"
#include "pages/billing/held_bills_dialog.h"
#include "pages/billing/new_return_dialog.h"
#include "pages/billing/receipt_dialog.h"
#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "theme/brand_x.h"
#include "theme/tone_colors.h"
#include "widgets/seams/action_runner.h"
#include "widgets/seams/binding.h"
#include "widgets/dialogs/await_dialog.h"
#include "widgets/controls/flow_layout.h"
#include "widgets/controls/message_bar.h"
#include "widgets/seams/user_error.h"

#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStyle>

namespace pos {

namespace {

// Builds a chip without a parent; the caller must add it to the bar's layout, since resizeEvent
// finds chips as direct children of the bar. A colour in fixed stays whatever the brand is, and an
// empty one follows the brand's primary. Icon and style are set inside the brand callback, so both
// change together.
QPushButton* chip(const QString& name, AppIcon art, const QString& label, const std::optional<QColor>& fixed,
    const QString& tooltip, QWidget* owner)
{
    auto* button = new QPushButton(label);
    button->setObjectName(name);
    button->setFixedHeight(48);
    button->setCursor(Qt::PointingHandCursor);
    // A press leaves the keyboard focus where it was, so typing can go on in the field that had
    // it.
    button->setFocusPolicy(Qt::NoFocus);
    if (!tooltip.isEmpty()) {
        button->setToolTip(tooltip);
    }
    QFont font = button->font();
    font.setPointSize(14);
    font.setWeight(QFont::Medium);
    button->setFont(font);
    button->setIconSize(QSize(20, 20));
    followBrand(owner, [button, art, fixed](const BrandColors& brand) {
        const QColor color = fixed.value_or(brand.primary);
        button->setIcon(tintedIcon(appIcon(art), color, 20));
        // Disabled (a bill in flight): greyed, so the cashier sees it waits.
        const QColor grey = AppColors::secondaryText();
        button->setStyleSheet(
            QStringLiteral("QPushButton { color: %1; background: %2; border: 1px solid %3; border-radius: 10px;"
                           " padding: 0 14px; }"
                           " QPushButton[compact=\"true\"] { padding: 0 9px; }"
                           " QPushButton:disabled { color: %4; background: %5; border-color: %6; }")
                .arg(color.name(), AppColors::css(tintOf(color, TintLevel::Wash)), AppColors::css(tintOf(color, TintLevel::Pill)),
                    AppColors::css(AppColors::withAlpha(grey, 0.6)), AppColors::css(tintOf(grey, TintLevel::Row)),
                    AppColors::css(tintOf(grey, TintLevel::Pill))));
    });
    return button;
}

// Gives a copy of the selected line, or nothing when no line is selected or the selected id is no
// longer in the cart. A copy stays usable while a dialog is open and the cart changes underneath.
std::optional<CartItem> selectedLine(const CartState& cart)
{
    if (!cart.selectedId) {
        return std::nullopt;
    }
    const qsizetype at = cart.indexOf(*cart.selectedId);
    return at >= 0 ? std::optional<CartItem>(cart.items[at]) : std::nullopt;
}

} // namespace

CartActionBar::CartActionBar(ProviderContainer& container, QWidget* parent) :
    QWidget(parent),
    m_container(container),
    m_cart(container.read(cartControllerProvider)),
    m_holding(new ActionRunner(this)),
    m_asking(new ActionRunner(this))
{
    setObjectName(QStringLiteral("cartActionBar"));
    const QString needsConnection = QStringLiteral("Needs a connection: the server books it at once.");
    auto* flow = new FlowLayout(8, 8, this);
    flow->setContentsMargins(0, 0, 0, 0);
    // Serves the chips whose action takes no argument. Return and Exchange share one method with a
    // flag, so they are connected by hand below.
    const auto add = [this, flow](QPushButton* button, void (CartActionBar::*action)()) {
        connect(button, &QPushButton::clicked, this, action);
        flow->addWidget(button);
        return button;
    };
    m_hold = add(
        chip(QStringLiteral("cartHold"), AppIcon::holdBill, QStringLiteral("Hold Bill"), {}, {}, this), &CartActionBar::hold);
    m_heldBills = add(
        chip(QStringLiteral("cartHeldBills"), AppIcon::heldBills, heldBillsLabel(0), {}, {}, this), &CartActionBar::heldBills);
    auto* ret = chip(QStringLiteral("cartReturn"), AppIcon::undo, QStringLiteral("Return"), {}, needsConnection, this);
    connect(ret, &QPushButton::clicked, this, [this] { returnOrExchange(false); });
    flow->addWidget(ret);
    auto* exchange = chip(QStringLiteral("cartExchange"), AppIcon::exchange, QStringLiteral("Exchange"), AppColors::violet(),
        needsConnection, this);
    connect(exchange, &QPushButton::clicked, this, [this] { returnOrExchange(true); });
    flow->addWidget(exchange);
    add(chip(QStringLiteral("cartLastBill"), AppIcon::receipt, QStringLiteral("Last bill"), {},
            QStringLiteral("See and print the last bill again."), this),
        &CartActionBar::lastBill);
    add(chip(QStringLiteral("cartDiscount"), AppIcon::percent, QStringLiteral("Discount"), AppColors::offline(), {}, this),
        &CartActionBar::discount);
    add(chip(QStringLiteral("cartRemoveItem"), AppIcon::bin, QStringLiteral("Remove Item"), AppColors::negative(), {}, this),
        &CartActionBar::removeItem);
    m_clear = add(chip(QStringLiteral("cartClear"), AppIcon::sweep, QStringLiteral("Clear Cart"), AppColors::text(), {}, this),
        &CartActionBar::clearCart);

    // Hold Bill and Clear Cart depend on two things, this bar's own hold and the cart's work, so a
    // change in either one has to refresh them.
    connect(m_holding, &ActionRunner::busyChanged, this, [this] { refreshEnabled(); });
    bindState(this, m_cart->work(), [this](const CartWork&) { refreshEnabled(); });

    // Wide enough for a count from the start: a bill held moves no other
    // chip. Followed on the chip itself, so its style is set by then.
    followBrand(m_heldBills, [this](const BrandColors&) { fitHeldBills(); });
    bindState(this, container, heldBillsProvider, [this](const AsyncState<std::vector<HeldBillRow>>& state) {
        m_heldBills->setText(heldBillsLabel(state.value ? qsizetype(state.value->size()) : 0));
    });
}

// Measures the chip with the text "Held bills (99)", makes that width its minimum, then puts the
// shown text back. Counts up to two digits then fit without moving the other chips. It has to run
// again whenever font or padding changes, as resizeEvent does.
void CartActionBar::fitHeldBills()
{
    const QString shown = m_heldBills->text();
    m_heldBills->setMinimumWidth(0);
    m_heldBills->setText(heldBillsLabel(99));
    m_heldBills->setMinimumWidth(m_heldBills->sizeHint().width());
    m_heldBills->setText(shown);
}

void CartActionBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool compact = compactChips(width());
    // Acts only when the width crosses the limit: 519 is compact, 520 is not, and going from 600
    // to 700 restyles nothing.
    if (compact == m_compact) {
        return;
    }
    m_compact = compact;
    for (QPushButton* chip : findChildren<QPushButton*>(QString(), Qt::FindDirectChildrenOnly)) {
        chip->setProperty("compact", compact);
        chip->setFixedHeight(compact ? 40 : 48);
        QFont font = chip->font();
        font.setPointSize(compact ? 13 : 14);
        chip->setFont(font);
        // Qt does not apply a style sheet's property selector again when the property changes, so
        // the chip is unpolished and polished to take up the compact padding.
        chip->style()->unpolish(chip);
        chip->style()->polish(chip);
    }
    fitHeldBills();
}

QString CartActionBar::heldBillsLabel(qsizetype count)
{
    return count == 0 ? QStringLiteral("Held bills") : QStringLiteral("Held bills (%1)").arg(count);
}

void CartActionBar::say(const QString& text)
{
    MessageBar::showIn(MessageBar::hostOf(this), text);
    emit message(text);
}

// Both must be idle: a bill being paid or recalled shows in the cart's work, a hold started here
// also in the runner.
void CartActionBar::refreshEnabled()
{
    const bool free = m_cart->work().state() == CartWork::none && !m_holding->isBusy();
    m_hold->setEnabled(free);
    m_clear->setEnabled(free);
}

void CartActionBar::hold()
{
    // Checked again here, so the rule holds however the method is reached and not only for a mouse
    // click.
    if (!m_hold->isEnabled()) {
        return;
    }
    if (m_cart->state().isEmpty()) {
        say(QStringLiteral("There is nothing to hold."));
        return;
    }
    const auto action = [cart = m_cart]() -> QCoro::Task<void> {
        QCoro::Task<void> holding = cart->hold();
        co_await holding;
    };
    m_holding->run(
        action,
        [this] {
            // The hold ends some time after the press. If the cashier has left the page by then,
            // the bill is still held but nothing is said.
            if (isVisible()) {
                say(QStringLiteral("Bill held. Recall it from Held bills."));
            }
        },
        [this](const UserError& error) {
            if (isVisible()) {
                say(error.message);
            }
        });
}

void CartActionBar::heldBills()
{
    // The bar may go while the dialog is open, so it is held by a QPointer. The container is a
    // plain pointer and must outlive the dialog.
    const auto showing
        = [bar = QPointer<QWidget>(this), container = &m_container] { return showHeldBillsDialog(bar, *container); };
    m_asking->run(showing);
}

void CartActionBar::returnOrExchange(bool exchange)
{
    // The role is checked before the dialog opens, so a cashier without the permission never fills
    // in a return that cannot be booked.
    if (!permitted(m_container, Permission::takeReturns)) {
        say(QStringLiteral("Your role cannot take returns."));
        return;
    }
    const auto action = [bar = QPointer<QWidget>(this), container = &m_container, exchange] {
        return showNewReturnDialog(bar, *container, exchange);
    };
    m_asking->run(action, [this](const std::optional<TillReturn>& booked) {
        // An empty result means no return was booked, and then nothing is said.
        if (booked && isVisible()) {
            say(booked->returnNumber + QStringLiteral(" booked."));
        }
    });
}

void CartActionBar::lastBill()
{
    const auto action
        = [bar = QPointer<QWidget>(this), container = &m_container]() -> QCoro::Task<bool> {
        QCoro::Task<std::optional<QString>> reading = latestBillNumber(*container);
        const std::optional<QString> number = co_await std::move(reading);
        // The result only says whether a bill exists. With a number found but the bar gone or
        // hidden this gives true, so no reprint opens and the "No bill" message stays away too.
        if (!number || !bar || !bar->isVisible()) {
            co_return number.has_value();
        }
        QCoro::Task<void> reprint = showBillReprint(bar, *container, *number);
        co_await std::move(reprint);
        co_return true;
    };
    const auto shown = [this](bool found) {
        if (!found && isVisible()) {
            say(QStringLiteral("No bill has been made on this till yet."));
        }
    };
    m_asking->run(action, shown, [this](const UserError& error) {
        if (isVisible()) {
            say(error.message);
        }
    });
}

void CartActionBar::discount()
{
    if (!permitted(m_container, Permission::discount)) {
        say(QStringLiteral("Your role cannot give discounts."));
        return;
    }
    const std::optional<CartItem> line = selectedLine(m_cart->state());
    if (!line) {
        say(QStringLiteral("Tap a line in the bill first."));
        return;
    }
    // The dialog works on a copy of the line and the answer is applied by its variant id, so
    // selecting another line meanwhile does not move the discount.
    const auto action = [bar = QPointer<QWidget>(this), item = *line] { return showDiscountDialog(bar, item); };
    m_asking->run(action, [cart = m_cart, id = line->variantId](const std::optional<qint64>& amount) {
        // Tests whether an amount was given, not its value: 0 is passed on to the cart, while an
        // empty answer leaves the line as it was.
        if (amount) {
            cart->setDiscount(id, *amount);
        }
    });
}

void CartActionBar::removeItem()
{
    const std::optional<CartItem> line = selectedLine(m_cart->state());
    if (!line) {
        say(QStringLiteral("Tap a line in the bill first."));
        return;
    }
    m_cart->remove(line->variantId);
}

void CartActionBar::clearCart()
{
    // An empty bill is passed over without a message or a question, as there is nothing to lose.
    if (!m_clear->isEnabled() || m_cart->state().isEmpty()) {
        return;
    }
    const auto action = [bar = QPointer<QWidget>(this)] { return confirmClearBill(bar); };
    m_asking->run(action, [cart = m_cart](bool yes) {
        // A payment started while the question was open keeps its bill.
        if (yes && cart->work().state() == CartWork::none) {
            cart->clear();
        }
    });
}

QCoro::Task<bool> confirmClearBill(QWidget* parent)
{
    // The box deletes itself on close and can also go with its parent, so it is held by a
    // QPointer.
    QPointer<QMessageBox> box = new QMessageBox(parent);
    box->setObjectName(QStringLiteral("clearBillDialog"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowTitle(QStringLiteral("Clear the bill?"));
    box->setText(QStringLiteral("Clear the bill?"));
    box->setInformativeText(QStringLiteral("Every line is removed. Use Hold Bill to keep it for later."));
    QPushButton* cancel = box->addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    cancel->setObjectName(QStringLiteral("clearBillCancel"));
    QPushButton* clear = box->addButton(QStringLiteral("Clear"), QMessageBox::AcceptRole);
    clear->setObjectName(QStringLiteral("clearBillClear"));
    // Enter and Escape both land on Cancel, so a key pressed without reading the question keeps
    // the bill.
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    const auto cleared = [clear](const QMessageBox& b) { return b.clickedButton() == clear; };
    QCoro::Task<bool> asking = awaitDialog(box.data(), cleared);
    const bool answer = co_await std::move(asking);
    co_return answer;
}

} // namespace pos
