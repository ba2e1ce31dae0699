/*
 * Shows the bills on hold as rows rebuilt from a provider's state, and runs Recall and Discard on
 * them. The constructor builds the widgets first and binds last, because the bound callbacks write
 * into those widgets. Both actions pass the same gate, which looks at the cart's work state and at
 * this dialog's runner; the gate also drives whether the row buttons are enabled. A recall that
 * succeeds accepts the dialog, a discard leaves it open, and failures of either go to one error
 * label.
 */
#include "pages/billing/held_bills_dialog.h"

#include "features/cart/cart_providers.h"
#include "features/cart/held_bill_discard.h"
#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "theme/text_style.h"
#include "utils/fmt.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/seams/action_runner.h"
#include "widgets/seams/binding.h"
#include "widgets/dialogs/await_dialog.h"
#include "widgets/controls/elided_label.h"
#include "widgets/form/form_error.h"
#include "widgets/seams/user_error.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace pos {

HeldBillsDialog::HeldBillsDialog(ProviderContainer& container, QWidget* parent) :
    QDialog(parent), m_container(container), m_cart(container.read(cartControllerProvider)), m_runner(new ActionRunner(this))
{
    setObjectName(QStringLiteral("heldBillsDialog"));
    setWindowTitle(QStringLiteral("Held bills"));
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Held bills"));
    AppTextStyles::bodyStrong().withSize(18).applyTo(title);
    layout->addWidget(title);

    auto* content = new QWidget;
    content->setFixedWidth(460);
    auto* column = bareColumn(content);
    m_empty = new QLabel(QStringLiteral("No bills are on hold."));
    m_empty->setObjectName(QStringLiteral("heldBillsEmpty"));
    AppTextStyles::muted().applyTo(m_empty);
    column->addWidget(m_empty);
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("heldBillsList"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setMinimumHeight(240);
    auto* inner = new QWidget;
    m_rows = bareColumn(inner);
    // This stretch stays the last item of the column. showRows removes what stands before it and
    // inserts ahead of it, so a few rows sit at the top.
    m_rows->addStretch(1);
    scroll->setWidget(inner);
    m_list = scroll;
    column->addWidget(scroll);
    m_error = new FormError(QStringLiteral("heldBillsError"), content);
    m_error->setGap(0);
    column->addWidget(m_error);
    layout->addWidget(content);

    auto* buttons = new QDialogButtonBox;
    auto* close = buttons->addButton(QStringLiteral("Close"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("heldBillsClose"));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(buttons);

    bindState(this, container, heldBillsProvider, [this](const AsyncState<std::vector<HeldBillRow>>& state) {
        // Loading and an unreadable list read as empty.
        showRows(state.hasError() || !state.value ? std::vector<HeldBillRow>() : *state.value);
    });
    // The gate has two sources, so each needs its own trigger: the runner's busy flag here, the
    // cart's work state below.
    connect(m_runner, &ActionRunner::busyChanged, this, [this] { refreshEnabled(); });
    bindState(this, m_cart->work(), [this](const CartWork&) { refreshEnabled(); });
}

bool HeldBillsDialog::rowsFree() const { return m_cart->work().state() == CartWork::none && !m_runner->isBusy(); }

void HeldBillsDialog::refreshEnabled()
{
    const bool free = rowsFree();
    // Rows are found by object name, so one built without the name "heldBill" would keep its
    // buttons as they are.
    for (QWidget* row : findChildren<QWidget*>(QStringLiteral("heldBill"))) {
        for (QAbstractButton* button : row->findChildren<QAbstractButton*>()) {
            button->setEnabled(free);
        }
    }
}

QString HeldBillsDialog::heldAt(const QDateTime& createdAt)
{
    return Fmt::date(createdAt) + QStringLiteral(", ") + Fmt::time(createdAt);
}

void HeldBillsDialog::showRows(const std::vector<HeldBillRow>& rows)
{
    m_empty->setVisible(rows.empty());
    m_list->setVisible(!rows.empty());
    // Stops at one item, the stretch. takeAt gives up the layout item but doesn't delete its
    // widget, so the two are disposed of separately.
    while (m_rows->count() > 1) {
        QLayoutItem* item = m_rows->takeAt(0);
        if (QWidget* w = item->widget()) {
            w->hide();
            // Deletion waits for the event loop, so a row whose button is still handling a click
            // isn't destroyed under it.
            w->deleteLater();
        }
        delete item;
    }
    int at = 0;
    for (const HeldBillRow& held : rows) {
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("heldBill"));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 6, 0, 6);
        auto* texts = new QVBoxLayout;
        auto* label = new ElidedLabel(held.label);
        label->setObjectName(QStringLiteral("heldBillLabel"));
        AppTextStyles::bodyStrong().applyTo(label);
        texts->addWidget(label);
        auto* when = new QLabel(heldAt(held.createdAt));
        when->setObjectName(QStringLiteral("heldBillTime"));
        AppTextStyles::muted().applyTo(when);
        texts->addWidget(when);
        line->addLayout(texts, 1);
        auto* recall = new QPushButton(QStringLiteral("Recall"));
        recall->setObjectName(QStringLiteral("heldBillRecall"));
        recall->setFlat(true);
        // The row is captured by value, since the list behind the reference may be gone by the
        // time of the click.
        connect(recall, &QPushButton::clicked, this, [this, held] { this->recall(held); });
        line->addWidget(recall);
        auto* discard = new QToolButton;
        discard->setObjectName(QStringLiteral("heldBillDiscard"));
        discard->setToolTip(QStringLiteral("Discard"));
        discard->setIcon(tintedIcon(appIcon(AppIcon::discard), AppColors::negative(), 20));
        discard->setAutoRaise(true);
        connect(discard, &QToolButton::clicked, this, [this, id = held.id] { this->discard(id); });
        line->addWidget(discard);
        m_rows->insertWidget(at++, row);
    }
    // New buttons start enabled, so a list arriving during a recall would offer live buttons
    // without this.
    refreshEnabled();
}

void HeldBillsDialog::recall(const HeldBillRow& row)
{
    if (!rowsFree()) {
        return;
    }
    // The work uses the shared cart and a copy of the row, and doesn't touch the dialog. The
    // captures live in the lambda object, so that object must outlive the task it returns.
    const auto action = [cart = m_cart, held = row]() -> QCoro::Task<void> {
        QCoro::Task<void> recalling = cart->recall(held);
        co_await recalling;
    };
    m_error->setMessage(std::nullopt);
    m_runner->run(
        action, [this] { accept(); },
        [this](const UserError& error) {
            // The bill stays stored and the dialog open, saying why.
            m_error->setMessage(error.message);
        });
}

void HeldBillsDialog::discard(const QString& id)
{
    if (!rowsFree()) {
        return;
    }
    const auto action = [container = &m_container, heldId = id]() -> QCoro::Task<void> {
        QCoro::Task<void> deleting = discardHeldBill(*container, heldId);
        co_await deleting;
    };
    // The empty second argument means no step on success: the dialog stays open, and its rows
    // change when heldBillsProvider gives a new list.
    m_runner->run(action, {}, [this](const UserError& error) { m_error->setMessage(error.message); });
}

QCoro::Task<void> showHeldBillsDialog(QWidget* parent, ProviderContainer& container)
{
    QCoro::Task<void> closing = awaitDialog(new HeldBillsDialog(container, parent));
    co_await std::move(closing);
}

} // namespace pos
