/*
 * Shows a goods receipt's returnable lines and books the quantities typed as a return. The
 * constructor puts up a progress bar and loads the receipt, or takes one given to it; either way
 * showReceipt() fills the form, and refreshPrimary() decides whether the button may be pressed. A
 * press has plan() turn the boxes into a body or an error, which book() sends. Loading and sending
 * have separate runners, m_loader and runner(), so the button's label follows only the sending.
 */
#include "pages/purchases/return_goods_dialog.h"

#include "core/api/backend_api.h"
#include "features/backoffice/back_office_kit.h"
#include "features/purchases/purchases_providers.h"
#include "theme/text_style.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/controls/busy_button.h"
#include "widgets/dialogs/await_dialog.h"
#include "widgets/form/count_line.h"
#include "widgets/form/form_field.h"
#include "widgets/seams/action_runner.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QVBoxLayout>

namespace pos {

ReturnGoodsDialog::ReturnGoodsDialog(
    ProviderContainer& container, const QString& grnId, QWidget* parent, const std::optional<Json>& receipt) :
    OfficeWriteDialog(container,
        KeyedBoSend("POST", QStringLiteral("/goods-receipts/") + BackendApi::pathSegment(grnId) + QStringLiteral("/returns")),
        QStringLiteral("Return goods"), QString(), QStringLiteral("Return to supplier"), parent),
    m_container(container),
    m_loader(new ActionRunner(this))
{
    setObjectName(QStringLiteral("returnGoodsDialog"));
    setContentWidth(560);
    primaryButton()->setObjectName(QStringLiteral("save-return"));

    auto* form = new QWidget;
    m_form = bareColumn(form, 8);
    auto* loading = new QProgressBar;
    loading->setObjectName(QStringLiteral("returnGoodsLoading"));
    // An empty range turns the bar into a busy indicator, as the load reports no progress to show.
    loading->setRange(0, 0);
    loading->setTextVisible(false);
    loading->setFixedHeight(6);
    m_loading = new QWidget;
    m_loading->setFixedHeight(80);
    auto* loadingLayout = new QVBoxLayout(m_loading);
    loadingLayout->addWidget(loading, 0, Qt::AlignVCenter);
    m_form->addWidget(m_loading);
    addContent(form);

    connect(runner(), &ActionRunner::busyChanged, this, [this](bool busy) {
        primaryButton()->setLabel(busy ? QStringLiteral("Saving…") : QStringLiteral("Return to supplier"));
        refreshPrimary();
    });
    setPrimaryWork([self = QPointer<ReturnGoodsDialog>(this)](
                       KeyedBoSend send) { return book(self, &self->m_container, send, self->plan()); });
    // With nothing loaded yet, this turns the button off until showReceipt() has found a line to
    // return.
    refreshPrimary();

    if (receipt) {
        showReceipt(*receipt);
        return;
    }
    // Captures the container and the id but not the dialog, so the request itself needs no widget.
    const auto loadIt = [c = &container, grnId] {
        return boWorded(boGet(*c, QStringLiteral("/goods-receipts/") + BackendApi::pathSegment(grnId)));
    };
    m_loader->run(
        loadIt, [this](Json receipt) { showReceipt(receipt); },
        [this](const UserError& failure) {
            // m_loaded stays false here, so the button stays off beside the message.
            m_loading->hide();
            setError(failure.message);
        });
}

void ReturnGoodsDialog::showReceipt(const Json& receipt)
{
    // Set before the refreshPrimary() at the end, which tests it through canReturn().
    m_loaded = true;
    m_loading->hide();
    const QString title = QStringLiteral("Return goods from ") + detail::goodsInText(receipt, "grn_number");
    setWindowTitle(title);
    // The heading is found by its object name; should that name change, the window title alone is
    // updated.
    if (auto* heading = findChild<QLabel*>(QStringLiteral("appDialogTitle"))) {
        heading->setText(title);
    }
    m_lines = returnableLines(receipt);
    if (const std::optional<QString> problem = returnLinesProblem(m_lines)) {
        setError(*problem);
    }
    // With no lines the reason box and the note still appear, but canReturn() is false and keeps
    // the button off.
    if (m_lines.isEmpty()) {
        auto* none = new QLabel(QStringLiteral("Everything on this receipt has gone back already."));
        none->setObjectName(QStringLiteral("returnGoodsNone"));
        none->setWordWrap(true);
        AppTextStyles::muted().withSize(14).applyTo(none);
        m_form->addWidget(none);
    }
    for (const ReturnLine& line : m_lines) {
        // Kept when present, so a redraw never loses what was typed.
        QLineEdit* qty = m_qty.value(line.id);
        if (!qty) {
            // Starts at 0, where the receiving dialog starts at the remaining count, so a line
            // goes back only when a number is typed.
            qty = countBox(QStringLiteral("ret-") + line.id, QStringLiteral("0"));
            m_qty.insert(line.id, qty);
        }
        m_form->addLayout(countLineRow(countLineName(line.name, returnLineNote(line)), qty));
        if (line.serialised && !m_serials.contains(line.id)) {
            auto* serials = new QLineEdit;
            serials->setObjectName(QStringLiteral("ret-serials-") + line.id);
            m_serials.insert(line.id, serials);
            m_form->addWidget(new FormField(labelled(QStringLiteral("Serial numbers / IMEIs going back")), serials));
        }
    }
    m_reason = new QLineEdit;
    m_reason->setObjectName(QStringLiteral("ret-reason"));
    m_reason->setMaxLength(300);
    m_form->addWidget(new FormField(labelled(QStringLiteral("Reason (damaged, wrong item …)")), m_reason));
    auto* note = new QLabel(QStringLiteral("The stock leaves this branch and what we owe the supplier goes down by its value."));
    note->setWordWrap(true);
    AppTextStyles::muted().withSize(12).applyTo(note);
    m_form->addWidget(note);
    setContentWidth(560);
    refreshPrimary();
}

// A loaded receipt with two lines gives an enabled button while idle and a disabled one while
// sending; with no lines it is disabled, unless the outcome of a send is unknown.
void ReturnGoodsDialog::refreshPrimary()
{
    // Unknown, a press sends what went, whatever is shown.
    primaryButton()->setEnabled((canReturn() || outcomeUnknown()) && !isBusy());
}

GoodsInPlan ReturnGoodsDialog::plan() const
{
    const auto quantity = [this](const QString& id) { return m_qty.value(id)->text(); };
    const auto serials = [this](const QString& id) {
        // A line without serials has no box and yields empty text; m_qty above has one for every
        // line, made by showReceipt().
        const QLineEdit* box = m_serials.value(id);
        return box ? box->text() : QString();
    };
    return returnGoodsPlan(m_lines, goodsInTyped(m_lines, quantity, serials), m_reason ? m_reason->text() : QString());
}

// What the send needs comes by value or through the container, so the booking can go on after the
// dialog has gone; self is read once, before the wait.
QCoro::Task<void> ReturnGoodsDialog::book(
    QPointer<ReturnGoodsDialog> self, ProviderContainer* container, KeyedBoSend send, GoodsInPlan plan)
{
    QCoro::Task<void> keeping
        = keepBooked(self.data(), send.bookForm(*container, plan.error, std::move(plan.body), boFallback()), "purchase");
    co_await std::move(keeping);
}

QCoro::Task<std::optional<Json>> ReturnGoodsDialog::open(QWidget* context, ProviderContainer& container, QString grnId)
{
    QCoro::Task<std::optional<Json>> closing = awaitOutcome(new ReturnGoodsDialog(container, grnId, context));
    std::optional<Json> result = co_await std::move(closing);
    if (result) {
        // grnId names a receipt, not an order, so no order id is passed on.
        readPurchasesAgain(container, std::nullopt);
    }
    co_return result;
}

} // namespace pos
