#include "pages/purchases/return_goods_dialog.h"

#include "core/api/backend_api.h"
#include "features/backoffice/back_office_kit.h"
#include "features/purchases/goods_in_booking.h"
#include "features/purchases/purchases_providers.h"
#include "theme/text_style.h"
#include "utils/user_facing_exception.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/controls/busy_button.h"
#include "widgets/dialogs/await_dialog.h"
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
    refreshPrimary();

    if (receipt) {
        showReceipt(*receipt);
        return;
    }
    const auto loadIt = [c = &container, grnId] { return load(c, grnId); };
    m_loader->run(
        loadIt, [this](Json receipt) { showReceipt(receipt); },
        [this](const UserError& failure) {
            m_loading->hide();
            setError(failure.message);
        });
}

QCoro::Task<Json> ReturnGoodsDialog::load(ProviderContainer* container, QString grnId)
{
    std::exception_ptr failure;
    try {
        QCoro::Task<Json> reading = boGet(*container, QStringLiteral("/goods-receipts/") + BackendApi::pathSegment(grnId));
        Json receipt = co_await std::move(reading);
        co_return receipt;
    } catch (...) {
        failure = std::current_exception();
    }
    throw UserFacingException(boError(failure));
}

void ReturnGoodsDialog::showReceipt(const Json& receipt)
{
    m_loaded = true;
    m_loading->hide();
    const QString title = QStringLiteral("Return goods from ") + detail::goodsInText(receipt, "grn_number");
    setWindowTitle(title);
    if (auto* heading = findChild<QLabel*>(QStringLiteral("appDialogTitle"))) {
        heading->setText(title);
    }
    m_lines = returnableLines(receipt);
    if (const std::optional<QString> problem = returnLinesProblem(m_lines)) {
        setError(*problem);
    }
    if (m_lines.isEmpty()) {
        auto* none = new QLabel(QStringLiteral("Everything on this receipt has gone back already."));
        none->setObjectName(QStringLiteral("returnGoodsNone"));
        none->setWordWrap(true);
        AppTextStyles::muted().withSize(14).applyTo(none);
        m_form->addWidget(none);
    }
    for (const ReturnLine& line : m_lines) {
        auto* row = new QHBoxLayout;
        row->setSpacing(12);
        auto* name = new QLabel(line.name + QLatin1Char('\n') + returnLineNote(line));
        name->setTextFormat(Qt::PlainText);
        name->setWordWrap(true);
        AppTextStyles::body().withSize(14).applyTo(name);
        // Kept when present, so a redraw never loses what was typed.
        QLineEdit* qty = m_qty.value(line.id);
        if (!qty) {
            qty = new QLineEdit(QStringLiteral("0"));
            qty->setObjectName(QStringLiteral("ret-") + line.id);
            qty->setFixedWidth(90);
            qty->setAlignment(Qt::AlignCenter);
            qty->setInputMethodHints(Qt::ImhDigitsOnly);
            m_qty.insert(line.id, qty);
        }
        row->addWidget(name, 1);
        row->addWidget(new FormField(labelled(QStringLiteral("Qty")), qty));
        m_form->addLayout(row);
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

void ReturnGoodsDialog::refreshPrimary()
{
    // Unknown, a press sends what went, whatever is shown.
    primaryButton()->setEnabled((canReturn() || outcomeUnknown()) && !isBusy());
}

GoodsInPlan ReturnGoodsDialog::plan() const
{
    QMap<QString, ReturnEntry> typed;
    for (const ReturnLine& line : m_lines) {
        ReturnEntry entry;
        entry.quantity = m_qty.value(line.id)->text();
        if (QLineEdit* serials = m_serials.value(line.id)) {
            entry.serials = serials->text();
        }
        typed.insert(line.id, entry);
    }
    return returnGoodsPlan(m_lines, typed, m_reason ? m_reason->text() : QString());
}

QCoro::Task<void> ReturnGoodsDialog::book(
    QPointer<ReturnGoodsDialog> self, ProviderContainer* container, KeyedBoSend send, GoodsInPlan plan)
{
    QCoro::Task<Json> sending = bookGoodsIn(*container, std::move(send), std::move(plan));
    const Json answer = co_await std::move(sending);
    if (self) {
        self->setBooked(bookedValue(answer, "purchase"));
    }
}

QCoro::Task<std::optional<Json>> ReturnGoodsDialog::open(QWidget* context, ProviderContainer& container, QString grnId)
{
    QCoro::Task<std::optional<Json>> closing = awaitOutcome(new ReturnGoodsDialog(container, grnId, context));
    std::optional<Json> result = co_await std::move(closing);
    if (result) {
        readPurchasesAgain(container, std::nullopt);
    }
    co_return result;
}

} // namespace pos
