#include "pages/purchases/receive_goods_dialog.h"

#include "core/api/backend_api.h"
#include "features/backoffice/back_office_kit.h"
#include "features/labels/label_requests.h"
#include "features/purchases/goods_in_booking.h"
#include "features/purchases/purchases_providers.h"
#include "theme/text_style.h"
#include "utils/user_facing_exception.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/controls/busy_button.h"
#include "widgets/dialogs/await_dialog.h"
#include "widgets/form/form_field.h"
#include "widgets/form/money_field.h"
#include "widgets/seams/action_runner.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace pos {

namespace {

QString receivePath(const Json& purchaseOrder)
{
    const QString id = detail::goodsInText(purchaseOrder, "id");
    return QStringLiteral("/purchases/") + BackendApi::pathSegment(id) + QStringLiteral("/receive");
}

} // namespace

ReceiveGoodsDialog::ReceiveGoodsDialog(ProviderContainer& container, const Json& purchaseOrder, QWidget* parent) :
    OfficeWriteDialog(container, KeyedBoSend("POST", receivePath(purchaseOrder)),
        QStringLiteral("Receive goods: ") + detail::goodsInText(purchaseOrder, "po_number"), QString(), QStringLiteral("Receive"),
        parent),
    m_container(container),
    m_items(receivableLines(purchaseOrder))
{
    setObjectName(QStringLiteral("receiveGoodsDialog"));
    setContentWidth(600);
    primaryButton()->setObjectName(QStringLiteral("save-receipt"));

    for (const ReceiveLine& line : m_items) {
        auto* block = new QWidget;
        auto* column = bareColumn(block, 6);
        auto* row = new QHBoxLayout;
        row->setSpacing(12);
        auto* name = new QLabel(line.name + QLatin1Char('\n') + QStringLiteral("%1 still to come").arg(line.remaining));
        name->setTextFormat(Qt::PlainText);
        name->setWordWrap(true);
        AppTextStyles::body().withSize(14).applyTo(name);
        auto* qty = new QLineEdit(QString::number(line.remaining));
        qty->setObjectName(QStringLiteral("recv-") + line.id);
        qty->setFixedWidth(90);
        qty->setAlignment(Qt::AlignCenter);
        qty->setInputMethodHints(Qt::ImhDigitsOnly);
        m_qty.insert(line.id, qty);
        row->addWidget(name, 1);
        row->addWidget(new FormField(labelled(QStringLiteral("Qty")), qty));
        column->addLayout(row);
        if (line.serialised) {
            auto* serials = new QPlainTextEdit;
            serials->setObjectName(QStringLiteral("recv-serials-") + line.id);
            serials->setTabChangesFocus(true);
            serials->setFixedHeight(serials->fontMetrics().lineSpacing() * 2 + 16);
            m_serials.insert(line.id, serials);
            column->addWidget(new FormField(labelled(QStringLiteral("Serial numbers / IMEIs"),
                                                QStringLiteral("One per piece, separated by spaces or commas")),
                serials));
        }
        addContent(block);
    }

    auto* costs = new QWidget;
    auto* costRow = bareRow(costs, 12);
    m_invoice = new QLineEdit;
    m_invoice->setObjectName(QStringLiteral("recv-invoice"));
    m_freight = new MoneyField;
    m_freight->setObjectName(QStringLiteral("recv-freight"));
    costRow->addWidget(new FormField(labelled(QStringLiteral("Supplier's bill number")), m_invoice), 1);
    costRow->addWidget(new FormField(labelled(QStringLiteral("Freight / duty")), m_freight), 1);
    addContent(costs);

    auto* note = new QLabel(QStringLiteral(
        "The stock goes on this branch's shelf now, and this delivery becomes the supplier's bill (what we owe for it)."));
    note->setWordWrap(true);
    AppTextStyles::muted().withSize(12).applyTo(note);
    addContent(note);
    if (const std::optional<QString> problem = receiveLinesProblem(m_items)) {
        setError(*problem);
    }

    connect(runner(), &ActionRunner::busyChanged, this,
        [this](bool busy) { primaryButton()->setLabel(busy ? QStringLiteral("Saving…") : QStringLiteral("Receive")); });
    // Holds no widget: the booking runs on if the dialog goes.
    setPrimaryWork([self = QPointer<ReceiveGoodsDialog>(this)](
                       KeyedBoSend send) { return book(self, &self->m_container, send, self->plan()); });
}

GoodsInPlan ReceiveGoodsDialog::plan() const
{
    QMap<QString, ReceiveEntry> typed;
    for (const ReceiveLine& line : m_items) {
        ReceiveEntry entry;
        entry.quantity = m_qty.value(line.id)->text();
        if (QPlainTextEdit* serials = m_serials.value(line.id)) {
            entry.serials = serials->toPlainText();
        }
        typed.insert(line.id, entry);
    }
    return receiveGoodsPlan(m_items, typed, m_invoice->text(), m_freight->text());
}

QCoro::Task<void> ReceiveGoodsDialog::book(
    QPointer<ReceiveGoodsDialog> self, ProviderContainer* container, KeyedBoSend send, GoodsInPlan plan)
{
    QCoro::Task<Json> sending = bookGoodsIn(*container, std::move(send), std::move(plan));
    const Json answer = co_await std::move(sending);
    // The delivery may bring items that wait for labels: the list is read
    // again where it is kept (it is made on first read anyway).
    if (container->exists(labelRequestsProvider)) {
        container->read(labelRequestsProvider)->refresh();
    }
    if (self) {
        self->setBooked(bookedValue(answer, "purchase"));
    }
}

QCoro::Task<std::optional<Json>> ReceiveGoodsDialog::open(QWidget* context, ProviderContainer& container, Json purchaseOrder)
{
    const QString id = detail::goodsInText(purchaseOrder, "id");
    QCoro::Task<std::optional<Json>> closing = awaitOutcome(new ReceiveGoodsDialog(container, purchaseOrder, context));
    std::optional<Json> result = co_await std::move(closing);
    if (result) {
        readPurchasesAgain(container, id);
    }
    co_return result;
}

} // namespace pos
