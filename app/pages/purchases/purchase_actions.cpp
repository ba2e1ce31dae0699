/*
 * Draws the step buttons and the bills of one purchase order, and carries out what the buttons
 * start. A click first opens a question or a dialog through m_asking. An answered question goes on
 * to step(), which sends the request through m_stepping, while the receive, pay and return dialogs
 * report back with a result of their own. Both ways end in changed(), which tells the owner; the
 * order held here is not altered after construction.
 */
#include "pages/purchases/purchase_actions.h"

#include "core/providers/clock_provider.h"
#include "features/auth/session_controller_provider.h"
#include "features/backoffice/back_office_kit.h"
#include "features/purchases/goods_in_plan.h"
#include "pages/purchases/pay_bills_dialog.h"
#include "pages/purchases/receive_goods_dialog.h"
#include "pages/purchases/return_goods_dialog.h"
#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "theme/brand_x.h"
#include "theme/text_style.h"
#include "theme/tone_colors.h"
#include "utils/fmt.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/controls/flow_layout.h"
#include "widgets/controls/header_button.h"
#include "widgets/controls/message_bar.h"
#include "widgets/controls/tinted_pill.h"
#include "widgets/controls/title_over_detail.h"
#include "widgets/dialogs/ask_reason.h"
#include "widgets/dialogs/confirm_step.h"
#include "widgets/seams/action_runner.h"
#include "widgets/seams/binding.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace pos {

namespace {

// None when the step was done.
QCoro::Task<std::optional<StepFailure>> sendPurchaseStep(ProviderContainer* container, QString path, Json body)
{
    // Turns an exception into a value, so that step() can tell a step that surely failed from one
    // that may have been done.
    std::optional<StepFailure> failed;
    try {
        QCoro::Task<void> sending = boStep(*container, std::move(path), std::move(body));
        co_await std::move(sending);
    } catch (...) {
        failed = boStepFailure(std::current_exception());
    }
    co_return failed;
}

// One billing figure: the label over the amount.
QFrame* billingTile(const QString& name, const QString& label, qint64 minor, std::optional<QColor> danger = std::nullopt)
{
    // `danger` colours the amount alone, not the caption. The amount is named after its tile:
    // purchaseOwed holds purchaseOwedAmount.
    auto* tile = new QFrame;
    tile->setObjectName(name);
    tile->setProperty("role", "detailBox");
    auto* column = new QVBoxLayout(tile);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(4);
    auto* caption = new QLabel(label);
    AppTextStyles::muted().withSize(12).applyTo(caption);
    auto* amount = new QLabel(Fmt::minor(minor));
    amount->setObjectName(name + QStringLiteral("Amount"));
    AppTextStyles::bodyStrong().withSize(15).applyTo(amount);
    if (danger) {
        amount->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(*danger)));
    }
    column->addWidget(caption);
    column->addWidget(amount);
    return tile;
}

} // namespace

// Two runners, because a question may stay open for long: m_asking carries the questions and
// dialogs, m_stepping the requests, and only the latter disables the buttons.
PurchaseActions::PurchaseActions(
    ProviderContainer& container, Json purchaseOrder, std::function<void()> onChanged, QWidget* parent) :
    QWidget(parent),
    m_container(container),
    m_po(std::move(purchaseOrder)),
    m_onChanged(std::move(onChanged)),
    m_stepping(new ActionRunner(this)),
    m_asking(new ActionRunner(this)),
    m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("purchaseActions"));
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    // Rebuilt for another cashier or other permissions.
    bindState(this, container, sessionControllerProvider, [this](const SessionState&) { rebuild(); });
}

// True only while a step's request runs; an open question or dialog does not count.
bool PurchaseActions::isBusy() const { return m_stepping->isBusy(); }

QString PurchaseActions::poNumber() const { return detail::goodsInText(m_po, "po_number"); }

// Builds the whole content anew from the order and the session's permissions instead of patching
// it, so no button outlives the permission it was shown for.
void PurchaseActions::rebuild()
{
    // Deleted at once, which also takes it out of the layout, so the old and the new content never
    // stand there together.
    delete m_content;
    m_content = new QWidget(this);
    auto* column = bareColumn(m_content, 12);
    // Those of the five permissions that the session holds. Together with the order's status they
    // decide the steps; pay and return are looked up again for the bills.
    QStringList held;
    for (const char* permission :
        {"procurement:approve", "procurement:create", "procurement:receive", "procurement:pay", "procurement:return"}) {
        if (canDo(m_container, QLatin1String(permission))) {
            held << QLatin1String(permission);
        }
    }
    const QList<PurchaseStep> steps = purchaseSteps(detail::goodsInText(m_po, "status"), held);
    // With no step to offer, neither the row nor its spacing is added.
    if (!steps.isEmpty()) {
        column->addWidget(stepsRow(steps));
        column->addSpacing(4);
    }
    // The bills are shown without either permission too; the flags only decide about the Pay and
    // return buttons.
    column->addWidget(
        billsPart(held.contains(QStringLiteral("procurement:pay")), held.contains(QStringLiteral("procurement:return"))));
    m_column->addWidget(m_content);
}

QWidget* PurchaseActions::stepsRow(const QList<PurchaseStep>& steps)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("purchaseSteps"));
    auto* flow = new FlowLayout(8, 8, row);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const PurchaseStep s : steps) {
        // A new step needs a case of its own that sets this, as it is used right after the switch.
        // The base type is there because cancel is a plain tool button and the others are header
        // buttons.
        QAbstractButton* button = nullptr;
        switch (s) {
        case PurchaseStep::approve:
            button
                = new HeaderButton(appIcon(AppIcon::checkCircleOutline), QStringLiteral("Approve"), true, [this] { approve(); });
            button->setObjectName(QStringLiteral("po-approve"));
            break;
        case PurchaseStep::receive:
            button = new HeaderButton(appIcon(AppIcon::inventory), QStringLiteral("Receive goods"), true, [this] { receive(); });
            button->setObjectName(QStringLiteral("po-receive"));
            break;
        case PurchaseStep::closeShort:
            button = new HeaderButton(QIcon(), QStringLiteral("Close short"), false, [this] { closeShort(); });
            button->setObjectName(QStringLiteral("po-close-short"));
            break;
        case PurchaseStep::cancel: {
            auto* text = new QToolButton;
            text->setProperty("role", "textButton");
            text->setText(QStringLiteral("Cancel order"));
            text->setCursor(Qt::PointingHandCursor);
            // The colour holds for the enabled state only, so the button does not stay in the
            // danger colour while a step has it disabled.
            text->setStyleSheet(QStringLiteral("QToolButton:enabled { color: %1; }")
                                    .arg(AppColors::css(toneColor(Tone::danger, BrandX::brand(this)))));
            text->setObjectName(QStringLiteral("po-cancel"));
            connect(text, &QToolButton::clicked, this, [this] { cancel(); });
            button = text;
            break;
        }
        }
        // A running step turns off the whole row, so a second step cannot be clicked meanwhile.
        m_stepping->disableWhileBusy(button);
        flow->addWidget(button);
    }
    return row;
}

// The heading comes first, with Pay if it is offered, then either a note that nothing was received
// or the three figures and a row for each receipt.
QWidget* PurchaseActions::billsPart(bool mayPay, bool mayReturn)
{
    auto* part = new QWidget;
    auto* column = bareColumn(part, 10);

    const PurchaseBilling billing = purchaseBilling(m_po);
    auto* heading = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("Bills & payments"));
    AppTextStyles::bodyStrong().withSize(15).applyTo(title);
    heading->addWidget(title, 1);
    // Depends on both the billing and the permission, and is settled before the receipts are
    // looked at.
    if (offersPay(billing, mayPay)) {
        auto* payButton = new HeaderButton(appIcon(AppIcon::payments), QStringLiteral("Pay"), true, [this] { pay(); });
        payButton->setObjectName(QStringLiteral("po-pay"));
        m_stepping->disableWhileBusy(payButton);
        heading->addWidget(payButton);
    }
    column->addLayout(heading);

    const QList<Json> receipts = purchaseReceipts(m_po);
    // Ends the part early: without receipts there are neither figures nor rows.
    if (receipts.isEmpty()) {
        auto* none = new QLabel(QStringLiteral("Nothing received yet. Each delivery becomes the supplier's bill."));
        none->setObjectName(QStringLiteral("purchaseNoBills"));
        none->setWordWrap(true);
        AppTextStyles::muted().withSize(13).applyTo(none);
        column->addWidget(none);
        return part;
    }
    auto* tiles = new QHBoxLayout;
    tiles->setSpacing(8);
    // The same stretch of 1 for each tile shares the width evenly. The amounts go in as minor
    // units and billingTile() formats them.
    tiles->addWidget(billingTile(QStringLiteral("purchaseBilled"), QStringLiteral("Billed"), billing.netBilledMinor()), 1);
    tiles->addWidget(billingTile(QStringLiteral("purchasePaid"), QStringLiteral("Paid"), billing.paidMinor), 1);
    tiles->addWidget(billingTile(QStringLiteral("purchaseOwed"), QStringLiteral("We owe"), billing.owedMinor,
                         billing.overdue ? std::optional<QColor>(toneColor(Tone::danger, BrandX::brand(this))) : std::nullopt),
        1);
    column->addLayout(tiles);

    for (const Json& receipt : receipts) {
        const PurchaseReceiptRow r = purchaseReceiptRow(receipt);
        auto* row = new QWidget;
        // The receipt's id in the name tells the rows apart, as it does for the return buttons
        // below.
        row->setObjectName(QStringLiteral("purchaseBill-") + r.id);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 4, 0, 4);
        line->setSpacing(10);
        auto* first = new QLabel(r.title);
        first->setObjectName(QStringLiteral("purchaseBillTitle"));
        // Plain text here and for the detail, so markup in the order's data is shown as written.
        first->setTextFormat(Qt::PlainText);
        first->setWordWrap(true);
        auto* second = new QLabel(r.detail);
        second->setObjectName(QStringLiteral("purchaseBillDetail"));
        second->setTextFormat(Qt::PlainText);
        second->setWordWrap(true);
        line->addLayout(titleOverDetail(first, second), 1);
        // A receipt without a state gets no pill, and the texts take the room.
        if (r.state) {
            auto* pill = new TintedPill(r.state->label, toneColor(r.state->tone, BrandX::brand(this)));
            pill->setObjectName(QStringLiteral("purchaseBillState"));
            line->addWidget(pill, 0, Qt::AlignVCenter);
        }
        // The permission alone decides: the button appears on each receipt, whatever its state.
        if (mayReturn) {
            auto* back = new QToolButton;
            back->setObjectName(QStringLiteral("po-return-") + r.id);
            back->setIcon(tintedIcon(appIcon(AppIcon::undo), AppColors::secondaryText(), 20));
            back->setIconSize(QSize(20, 20));
            back->setAutoRaise(true);
            back->setToolTip(QStringLiteral("Return goods to the supplier"));
            back->setCursor(Qt::PointingHandCursor);
            // Copied for the click, which comes long after this turn of the loop and its `r` are
            // gone.
            const QString grnId = r.id;
            connect(back, &QToolButton::clicked, this, [this, grnId] { returnGoods(grnId); });
            m_stepping->disableWhileBusy(back);
            line->addWidget(back, 0, Qt::AlignVCenter);
        }
        column->addWidget(row);
    }
    return part;
}

// Asks first and sends only on yes. The function that opens the question captures the window and
// the title but not `this`, since a refresh may replace the panel while the question is open.
void PurchaseActions::approve()
{
    // The buttons are disabled during a step as well; this check covers the method itself, however
    // it is called.
    if (m_stepping->isBusy()) {
        return;
    }
    const QString title = QStringLiteral("Approve ") + poNumber() + QLatin1Char('?');
    m_asking->run(
        [ctx = dialogContext(), title] {
            return confirmStep(ctx, title, QStringLiteral("The supplier can then deliver, and goods can be received against it."),
                QStringLiteral("Approve"));
        },
        [this](bool yes) {
            if (yes) {
                step(QStringLiteral("approve"));
            }
        });
}

// Runs like approve(), with its own wording. The action text becomes part of the request's path,
// so it must stay as the backend spells it.
void PurchaseActions::closeShort()
{
    if (m_stepping->isBusy()) {
        return;
    }
    const QString title = QStringLiteral("Close ") + poNumber() + QStringLiteral(" short?");
    m_asking->run(
        [ctx = dialogContext(), title] {
            return confirmStep(ctx, title, QStringLiteral("The supplier will not send the rest: stop expecting it."),
                QStringLiteral("Close short"));
        },
        [this](bool yes) {
            if (yes) {
                step(QStringLiteral("close-short"));
            }
        });
}

// No reason at all means the question was given up, and nothing is sent. Only its presence is
// tested here, so an empty reason that came back would still be sent.
void PurchaseActions::cancel()
{
    if (m_stepping->isBusy()) {
        return;
    }
    const QString title = QStringLiteral("Cancel ") + poNumber() + QLatin1Char('?');
    m_asking->run([ctx = dialogContext(), title] { return askReason(ctx, title); },
        [this](std::optional<QString> reason) {
            if (reason) {
                step(QStringLiteral("cancel"), reason);
            }
        });
}

// The dialog gets a copy of the whole order and does its own sending, so step() is not involved; a
// result means there is something new to read.
void PurchaseActions::receive()
{
    if (m_stepping->isBusy()) {
        return;
    }
    m_asking->run([ctx = dialogContext(), container = &m_container,
                      po = m_po] { return ReceiveGoodsDialog::open(ctx, *container, po); },
        [this](std::optional<Json> result) {
            if (result) {
                changed();
            }
        });
}

// The id, the number and the bills are taken when the button is pressed. All receipts are handed
// over, and the dialog itself picks out the open ones.
void PurchaseActions::pay()
{
    if (m_stepping->isBusy()) {
        return;
    }
    m_asking->run(
        [ctx = dialogContext(), container = &m_container, id = detail::goodsInText(m_po, "id"), number = poNumber(),
            bills = purchaseReceipts(m_po)] { return PayBillsDialog::open(ctx, *container, id, number, bills); },
        [this](std::optional<Json> result) {
            if (result) {
                changed();
            }
        });
}

// The id is a reference parameter, so the function that opens the dialog captures a copy. The
// dialog is given only this id, not the order.
void PurchaseActions::returnGoods(const QString& grnId)
{
    if (m_stepping->isBusy()) {
        return;
    }
    m_asking->run([ctx = dialogContext(), container = &m_container,
                      grnId] { return ReturnGoodsDialog::open(ctx, *container, grnId); },
        [this](std::optional<Json> result) {
            if (result) {
                changed();
            }
        });
}

// Sends one step and settles three outcomes. Done: changed() alone. Failed but perhaps done: the
// sentence, then changed(). Surely failed: the sentence alone, and the panel stays as it is.
// `reason` comes from cancel(); approve and close-short leave it out.
void PurchaseActions::step(const QString& action, const std::optional<QString>& reason)
{
    const QString path = purchaseStepPath(detail::goodsInText(m_po, "id"), action);
    const Json body = purchaseStepBody(reason);
    m_stepping->run([container = &m_container, path, body] { return sendPurchaseStep(container, path, body); },
        [this](const std::optional<StepFailure>& failed) {
            // Said before changed(), because the owner may replace this panel there and say()
            // finds its message bar's host through the panel.
            if (failed) {
                say(failed->sentence);
            }
            // Read again unless the office surely left it as shown.
            if (!failed || failed->mayBeDone) {
                changed();
            }
        },
        [this](const UserError& error) { say(error.message); });
}

// Shows the text in the host found from this widget, with the clock read from the container at
// each call.
void PurchaseActions::say(const QString& text)
{
    const std::shared_ptr<Clock> clock = m_container.read(clockProvider);
    MessageBar::showIn(MessageBar::hostOf(this), text, *clock);
}

// A guarded pointer, so it turns null if the window is destroyed before the question is opened.
QPointer<QWidget> PurchaseActions::dialogContext()
{
    // The page's window: a refresh replaces this panel (and would take a
    // dialog of its own with it, and what was typed there).
    return QPointer<QWidget>(window());
}

// Callers do this last, since the owner may replace the panel from inside the callback. Without a
// callback nothing happens.
void PurchaseActions::changed()
{
    if (m_onChanged) {
        m_onChanged();
    }
}

} // namespace pos
