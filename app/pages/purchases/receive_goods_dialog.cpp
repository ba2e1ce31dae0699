/*
 * Builds a form from a purchase order's receivable lines and books what was typed as one receipt.
 * The constructor makes the boxes and files them by line id; on a press plan() reads them into a
 * body or an error, and book() sends that and then refreshes the label requests. open() wraps the
 * dialog for callers that wait for its outcome. The lines are fixed at construction, and plan()
 * counts on a quantity box for each of them.
 */
#include "pages/purchases/receive_goods_dialog.h"

#include "core/api/backend_api.h"
#include "features/backoffice/back_office_kit.h"
#include "features/labels/label_requests.h"
#include "features/purchases/purchases_providers.h"
#include "theme/text_style.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/controls/busy_button.h"
#include "widgets/dialogs/await_dialog.h"
#include "widgets/form/count_line.h"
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

// Takes the order's JSON, not a member, as it is called for the base class, before the dialog's
// own members exist.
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

    // Boxes are filed under line.id, the key plan() looks them up by. A line with 4 pieces
    // remaining opens at 4 and says "4 still to come", so a full delivery needs no change of
    // quantities.
    for (const ReceiveLine& line : m_items) {
        auto* block = new QWidget;
        auto* column = bareColumn(block, 6);
        QLineEdit* qty = countBox(QStringLiteral("recv-") + line.id, QString::number(line.remaining));
        m_qty.insert(line.id, qty);
        column->addLayout(countLineRow(countLineName(line.name, QStringLiteral("%1 still to come").arg(line.remaining)), qty));
        if (line.serialised) {
            auto* serials = new QPlainTextEdit;
            serials->setObjectName(QStringLiteral("recv-serials-") + line.id);
            // Without this, Tab would type a tab character instead of moving to the next field.
            serials->setTabChangesFocus(true);
            // Room for two lines of text: a line spacing of 17 gives 17 * 2 + 16 = 50 pixels.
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
    // Relies on the constructor having put a box in m_qty for every line; an id without one would
    // give a null pointer here.
    const auto quantity = [this](const QString& id) { return m_qty.value(id)->text(); };
    const auto serials = [this](const QString& id) {
        // Null for a line that is not serialised, which then counts as having no serial text.
        const QPlainTextEdit* box = m_serials.value(id);
        return box ? box->toPlainText() : QString();
    };
    return receiveGoodsPlan(m_items, goodsInTyped(m_items, quantity, serials), m_invoice->text(), m_freight->text());
}

QCoro::Task<void> ReceiveGoodsDialog::book(
    QPointer<ReceiveGoodsDialog> self, ProviderContainer* container, KeyedBoSend send, GoodsInPlan plan)
{
    // The dialog is looked up only here, before the wait; what follows uses the container alone,
    // which must outlive the booking.
    QCoro::Task<void> keeping
        = keepBooked(self.data(), send.bookForm(*container, plan.error, std::move(plan.body), boFallback()), "purchase");
    co_await std::move(keeping);
    // The delivery may bring items that wait for labels: the list is read
    // again where it is kept (it is made on first read anyway).
    if (container->exists(labelRequestsProvider)) {
        container->read(labelRequestsProvider)->refresh();
    }
}

// The order is taken by value, so the coroutine owns its copy while the dialog is open; the
// container is a reference and has to last until the end.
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
