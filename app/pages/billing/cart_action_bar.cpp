#include "pages/billing/cart_action_bar.h"

#include "features/auth/session_controller_provider.h"
#include "features/auth/session_permissions.h"
#include "features/cart/cart_providers.h"
#include "features/sales/bill_lookup.h"
#include "pages/billing/discount_dialog.h"
#include "pages/billing/held_bills_dialog.h"
#include "pages/billing/new_return_dialog.h"
#include "pages/billing/receipt_dialog.h"
#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "theme/brand_x.h"
#include "widgets/controls/flow_layout.h"
#include "widgets/controls/message_bar.h"
#include "widgets/seams/action_runner.h"
#include "widgets/seams/binding.h"
#include "widgets/seams/user_error.h"

#include <QCoroSignal>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QPushButton>

namespace pos {

namespace {

enum class ChipArt { hold, held, undo, exchange, receipt, percent, bin, sweep };

// The chips' line art, drawn like the till's other icons.
QIcon chipIcon(ChipArt art, const QColor& color)
{
    if (art == ChipArt::receipt) {
        return tintedIcon(appIcon(AppIcon::receipt), color, 20);
    }
    QPixmap pm(40, 40);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(2, 2);
    p.setPen(QPen(color, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    switch (art) {
    case ChipArt::hold: {
        QPolygonF mark{{5, 3}, {15, 3}, {15, 17}, {10, 13}, {5, 17}};
        p.drawPolygon(mark);
        break;
    }
    case ChipArt::held:
        p.drawEllipse(QRectF(2.5, 2.5, 15, 15));
        p.drawLine(QPointF(8, 7), QPointF(8, 13));
        p.drawLine(QPointF(12, 7), QPointF(12, 13));
        break;
    case ChipArt::undo:
        p.drawArc(QRectF(4, 5, 13, 11), 90 * 16, -200 * 16);
        p.drawLine(QPointF(4, 7), QPointF(8, 4));
        p.drawLine(QPointF(4, 7), QPointF(8, 10));
        break;
    case ChipArt::exchange:
        p.drawLine(QPointF(3, 7), QPointF(17, 7));
        p.drawLine(QPointF(17, 7), QPointF(13, 4));
        p.drawLine(QPointF(3, 13), QPointF(17, 13));
        p.drawLine(QPointF(3, 13), QPointF(7, 16));
        break;
    case ChipArt::percent:
        p.drawEllipse(QRectF(3.5, 3.5, 4, 4));
        p.drawEllipse(QRectF(12.5, 12.5, 4, 4));
        p.drawLine(QPointF(15, 4), QPointF(5, 16));
        break;
    case ChipArt::bin:
    case ChipArt::sweep:
        p.drawLine(QPointF(4, 5), QPointF(16, 5));
        p.drawLine(QPointF(8, 3), QPointF(12, 3));
        p.drawRoundedRect(QRectF(5.5, 6, 9, 11), 1.5, 1.5);
        if (art == ChipArt::sweep) {
            p.drawLine(QPointF(8, 9), QPointF(12, 14));
        }
        break;
    case ChipArt::receipt:
        break;
    }
    return QIcon(pm);
}

QPushButton* chip(const QString& name, ChipArt art, const QString& label, const std::optional<QColor>& fixed,
    const QString& tooltip, QWidget* owner)
{
    auto* button = new QPushButton(label);
    button->setObjectName(name);
    button->setFixedHeight(48);
    button->setCursor(Qt::PointingHandCursor);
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
        button->setIcon(chipIcon(art, color));
        // Disabled (a bill in flight): greyed, so the cashier sees it waits.
        const QColor grey = AppColors::secondaryText();
        button->setStyleSheet(
            QStringLiteral("QPushButton { color: %1; background: %2; border: 1px solid %3; border-radius: 10px;"
                           " padding: 0 14px; }"
                           " QPushButton:disabled { color: %4; background: %5; border-color: %6; }")
                .arg(color.name(), AppColors::withAlpha(color, 0.08).name(QColor::HexArgb),
                    AppColors::withAlpha(color, 0.12).name(QColor::HexArgb),
                    AppColors::withAlpha(grey, 0.6).name(QColor::HexArgb), AppColors::withAlpha(grey, 0.06).name(QColor::HexArgb),
                    AppColors::withAlpha(grey, 0.12).name(QColor::HexArgb)));
    });
    return button;
}

std::optional<CartItem> selectedLine(const CartState& cart)
{
    if (!cart.selectedId) {
        return std::nullopt;
    }
    const qsizetype at = cart.indexOf(*cart.selectedId);
    return at >= 0 ? std::optional<CartItem>(cart.items[at]) : std::nullopt;
}

bool may(ProviderContainer& container, Permission permission)
{
    const std::shared_ptr<const Session> session = container.read(sessionControllerProvider)->state().session;
    return session && SessionPermissions::can(*session, permission);
}

} // namespace

CartActionBar::CartActionBar(ProviderContainer& container, QWidget* parent) :
    QWidget(parent), m_container(container), m_cart(container.read(cartControllerProvider)), m_holding(new ActionRunner(this))
{
    setObjectName(QStringLiteral("cartActionBar"));
    const QString needsConnection = QStringLiteral("Needs a connection: the server books it at once.");
    auto* flow = new FlowLayout(8, 8, this);
    flow->setContentsMargins(0, 0, 0, 0);
    const auto add = [this, flow](QPushButton* button, void (CartActionBar::*action)()) {
        connect(button, &QPushButton::clicked, this, action);
        flow->addWidget(button);
        return button;
    };
    m_hold
        = add(chip(QStringLiteral("cartHold"), ChipArt::hold, QStringLiteral("Hold Bill"), {}, {}, this), &CartActionBar::hold);
    m_heldBills
        = add(chip(QStringLiteral("cartHeldBills"), ChipArt::held, heldBillsLabel(0), {}, {}, this), &CartActionBar::heldBills);
    auto* ret = chip(QStringLiteral("cartReturn"), ChipArt::undo, QStringLiteral("Return"), {}, needsConnection, this);
    connect(ret, &QPushButton::clicked, this, [this] { returnOrExchange(false); });
    flow->addWidget(ret);
    auto* exchange = chip(QStringLiteral("cartExchange"), ChipArt::exchange, QStringLiteral("Exchange"), AppColors::violet(),
        needsConnection, this);
    connect(exchange, &QPushButton::clicked, this, [this] { returnOrExchange(true); });
    flow->addWidget(exchange);
    add(chip(QStringLiteral("cartLastBill"), ChipArt::receipt, QStringLiteral("Last bill"), {},
            QStringLiteral("See and print the last bill again."), this),
        &CartActionBar::lastBill);
    add(chip(QStringLiteral("cartDiscount"), ChipArt::percent, QStringLiteral("Discount"), AppColors::offline(), {}, this),
        &CartActionBar::discount);
    add(chip(QStringLiteral("cartRemoveItem"), ChipArt::bin, QStringLiteral("Remove Item"), AppColors::negative(), {}, this),
        &CartActionBar::removeItem);
    m_clear = add(chip(QStringLiteral("cartClear"), ChipArt::sweep, QStringLiteral("Clear Cart"), AppColors::text(), {}, this),
        &CartActionBar::clearCart);

    connect(m_holding, &ActionRunner::busyChanged, this, [this] { refreshEnabled(); });
    bindState(this, m_cart->work(), [this](const CartWork&) { refreshEnabled(); });

    bindState(this, container, heldBillsProvider, [this](const AsyncState<std::vector<HeldBillRow>>& state) {
        m_heldBills->setText(heldBillsLabel(state.value ? qsizetype(state.value->size()) : 0));
    });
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

void CartActionBar::refreshEnabled()
{
    const bool free = m_cart->work().state() == CartWork::none && !m_holding->isBusy();
    m_hold->setEnabled(free);
    m_clear->setEnabled(free);
}

void CartActionBar::hold()
{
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

void CartActionBar::heldBills() { showHeldBillsDialog(this, m_container); }

void CartActionBar::returnOrExchange(bool exchange)
{
    if (!may(m_container, Permission::takeReturns)) {
        say(QStringLiteral("Your role cannot take returns."));
        return;
    }
    const auto run = [](QPointer<CartActionBar> bar, ProviderContainer* container, bool isExchange) -> QCoro::Task<void> {
        QCoro::Task<std::optional<TillReturn>> booking = showNewReturnDialog(bar, *container, isExchange);
        const std::optional<TillReturn> booked = co_await booking;
        if (booked && bar && bar->isVisible()) {
            bar->say(booked->returnNumber + QStringLiteral(" booked."));
        }
    };
    run(QPointer<CartActionBar>(this), &m_container, exchange);
}

void CartActionBar::lastBill()
{
    const auto run
        = [](QPointer<CartActionBar> bar, ProviderContainer* container) -> QCoro::Task<void> {
        std::optional<QString> number;
        try {
            QCoro::Task<std::optional<QString>> reading = latestBillNumber(*container);
            number = co_await reading;
        } catch (...) {
            const UserError error = userErrorFrom(std::current_exception());
            if (bar && bar->isVisible()) {
                bar->say(error.message);
            }
            co_return;
        }
        if (!bar || !bar->isVisible()) {
            co_return;
        }
        if (!number) {
            bar->say(QStringLiteral("No bill has been made on this till yet."));
            co_return;
        }
        QCoro::Task<void> reprint = showBillReprint(bar, *container, *number);
        co_await reprint;
    };
    run(QPointer<CartActionBar>(this), &m_container);
}

void CartActionBar::discount()
{
    if (!may(m_container, Permission::discount)) {
        say(QStringLiteral("Your role cannot give discounts."));
        return;
    }
    const std::optional<CartItem> line = selectedLine(m_cart->state());
    if (!line) {
        say(QStringLiteral("Tap a line in the bill first."));
        return;
    }
    const auto run = [](QPointer<CartActionBar> bar, std::shared_ptr<CartController> cart, CartItem item) -> QCoro::Task<void> {
        QCoro::Task<std::optional<qint64>> asking = showDiscountDialog(bar, item);
        const std::optional<qint64> amount = co_await asking;
        if (amount) {
            cart->setDiscount(item.variantId, *amount);
        }
    };
    run(QPointer<CartActionBar>(this), m_cart, *line);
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
    if (!m_clear->isEnabled() || m_cart->state().isEmpty()) {
        return;
    }
    const auto run = [](QPointer<CartActionBar> bar, std::shared_ptr<CartController> cart) -> QCoro::Task<void> {
        QCoro::Task<bool> asking = confirmClearBill(bar);
        // A payment started while the question was open keeps its bill.
        if (co_await asking && cart->work().state() == CartWork::none) {
            cart->clear();
        }
    };
    run(QPointer<CartActionBar>(this), m_cart);
}

QCoro::Task<bool> confirmClearBill(QWidget* parent)
{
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
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    bool yes = false;
    Notifier closed;
    QMessageBox* raw = box;
    QObject::connect(box, &QDialog::finished, &closed, [&yes, raw, clear] { yes = raw->clickedButton() == clear; });
    QObject::connect(box, &QDialog::finished, &closed, &Notifier::changed);
    QObject::connect(box, &QObject::destroyed, &closed, &Notifier::changed);
    box->open();
    co_await qCoro(&closed, &Notifier::changed);
    const bool answer = yes;
    co_return answer;
}

} // namespace pos
