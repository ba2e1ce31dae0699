/*
 * Lays out one sales order as a DetailCard. partsOf builds the title, the status pill and the
 * children from top to bottom, and the constructor hands the result to the base class. The
 * children appear in the order they are appended, so moving a block moves it on the card. The card
 * keeps no copy of the order, so a changed order needs a new card.
 */
#include "pages/sales_orders/sales_order_detail_card.h"

#include "features/sales_orders/sales_order_status.h"
#include "pages/sales_orders/sales_orders_rules.h"
#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "theme/brand_x.h"
#include "theme/text_style.h"
#include "theme/tone_colors.h"
#include "utils/fmt.h"
#include "widgets/controls/busy_button.h"
#include "widgets/controls/tinted_pill.h"
#include "widgets/controls/title_over_detail.h"
#include "widgets/page/key_value_row.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace pos {

namespace {

// The card's children are a plain list of widgets, so extra space between two of them has to be a
// widget as well.
QWidget* salesOrderGap(int height)
{
    auto* gap = new QWidget;
    gap->setFixedHeight(height);
    return gap;
}

// The rule and the text share one box, so a heading takes one place in the children and its
// margins move with it.
QWidget* salesOrderHeading(const QString& text)
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 12, 0, 6);
    column->setSpacing(10);
    auto* rule = new QFrame;
    rule->setFrameShape(QFrame::HLine);
    rule->setProperty("role", "divider");
    auto* heading = new QLabel(text);
    AppTextStyles::bodyStrong().withSize(14).applyTo(heading);
    column->addWidget(rule);
    column->addWidget(heading);
    return box;
}

// The row carries the line's id in its object name, which tells apart two lines with the same
// product name. Name over price gets three parts of the width and the handover state two, and both
// the name and the state can wrap.
QWidget* salesOrderItemRow(const SalesOrderItem& item)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("so-item-") + item.id);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 4, 0, 4);
    line->setSpacing(12);
    auto* name = new QLabel(item.name);
    name->setTextFormat(Qt::PlainText);
    name->setWordWrap(true);
    auto* price = new QLabel(salesorders::itemPriceLine(item));
    price->setTextFormat(Qt::PlainText);
    auto* state = new QLabel(salesorders::itemHandoverText(item));
    state->setObjectName(QStringLiteral("soItemState"));
    state->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    state->setWordWrap(true);
    TextStyle style = AppTextStyles::body().withSize(13);
    // Only the state text changes colour when the line is short; name and price keep their normal
    // look.
    if (salesorders::itemShort(item)) {
        style = style.withColor(toneColor(Tone::attention, BrandColors::defaults()));
    }
    style.applyTo(state);
    line->addLayout(titleOverDetail(name, price), 3);
    line->addWidget(state, 2);
    return row;
}

} // namespace

// Static because it runs while the base class is still being constructed, when no member of the
// card may be used yet. For the same reason the colours come from BrandColors::defaults() and not
// from a widget.
DetailCard::Params SalesOrderDetailCard::partsOf(
    const SalesOrderDetail& order, const std::function<void()>& onHandOver, const QList<QWidget*>& actions)
{
    const SalesOrderRow& row = order.row;
    Params p;
    p.title = row.number;
    auto* pill
        = new TintedPill(salesOrderStatusLabel(row.status), toneColor(salesOrderStatusTone(row.status), BrandColors::defaults()));
    pill->setObjectName(QStringLiteral("soStatusPill"));
    p.titleAside = pill;
    p.actions = actions;

    p.children << new KeyValueRow(QStringLiteral("Customer"), row.legalName);
    // The row is there even without a number, since being unregistered is worth reading. The
    // customer's order number below is left out altogether when there is none.
    p.children << new KeyValueRow(QStringLiteral("GSTIN"), row.gstin.value_or(QStringLiteral("Unregistered")));
    if (row.customerPoRef) {
        p.children << new KeyValueRow(QStringLiteral("Their PO"), *row.customerPoRef);
    }
    p.children << new KeyValueRow(QStringLiteral("Order value"), Fmt::minor(row.totalMinor));
    p.children << new KeyValueRow(QStringLiteral("Terms"), salesorders::termsText(order));
    p.children << new KeyValueRow(QStringLiteral("They owe now"), Fmt::minor(order.credit.outstandingMinor));
    // creditLine decides whether there is anything to say; without a result the row is missing. A
    // warning colours the value and leaves the label as it is.
    if (const std::optional<salesorders::CreditLine> credit = salesorders::creditLine(order)) {
        auto* line = new KeyValueRow(credit->label, credit->value);
        line->setObjectName(QStringLiteral("soCreditLine"));
        if (credit->warning) {
            AppTextStyles::body()
                .withSize(14)
                .withColor(toneColor(Tone::attention, BrandColors::defaults()))
                .applyTo(line->valuePart());
        }
        p.children << line;
    }

    p.children << salesOrderHeading(QStringLiteral("Items"));
    for (const SalesOrderItem& item : order.items) {
        p.children << salesOrderItemRow(item);
    }
    // The heading is tied to the list, so an order without a handover shows no empty "Invoices"
    // section.
    if (!order.dispatches.isEmpty()) {
        p.children << salesOrderHeading(QStringLiteral("Invoices"));
        for (const SalesOrderDispatch& dispatch : order.dispatches) {
            p.children << new KeyValueRow(dispatch.number, salesorders::invoiceValue(dispatch));
        }
    }
    // An order that is no longer open gets neither the button nor the sentence about permission.
    if (row.open()) {
        p.children << salesOrderGap(16);
        auto* handOver = new BusyButton(QStringLiteral("Hand over goods"), true);
        handOver->setObjectName(QStringLiteral("hand-over"));
        handOver->setIcon(tintedIcon(appIcon(AppIcon::lorry), Qt::white, 20));
        handOver->setFixedHeight(50);
        // An empty onHandOver means the user may not do this. The button then stays visible but
        // disabled, and the reason is added below it.
        handOver->setEnabled(bool(onHandOver));
        if (onHandOver) {
            // The lambda keeps its own copy of the callback and drops the checked flag that
            // clicked carries. With the button as context, the connection ends when the button is
            // destroyed.
            QObject::connect(handOver, &QPushButton::clicked, handOver, [onHandOver] { onHandOver(); });
        }
        p.children << handOver;
        if (!onHandOver) {
            auto* why = new QLabel(QStringLiteral("You may not hand over sales orders. Ask a manager."));
            why->setObjectName(QStringLiteral("handOverRefused"));
            why->setAlignment(Qt::AlignCenter);
            why->setWordWrap(true);
            AppTextStyles::muted().withSize(13).applyTo(why);
            p.children << salesOrderGap(6) << why;
        }
    }
    return p;
}

// onHandOver is only read here; the button's connection holds the copy that lives on, so the card
// needs no member for it.
SalesOrderDetailCard::SalesOrderDetailCard(
    const SalesOrderDetail& order, std::function<void()> onHandOver, const QList<QWidget*>& actions, QWidget* parent) :
    DetailCard(partsOf(order, onHandOver, actions), parent)
{
    setObjectName(QStringLiteral("salesOrderDetail"));
}

} // namespace pos
