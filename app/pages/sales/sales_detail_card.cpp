/*
 * Builds the read-only detail card of one order as a flat list of widgets: head, facts, item
 * table, amounts and payments. The helpers run from top to bottom of the card and hand back
 * widgets without a parent. The constructor passes the finished list to the `DetailCard` base and
 * keeps no copy of the order. Another order, or a change in this one, therefore needs a new card.
 * Rows from the sales rules are recognised by their label text, which ties this code to that
 * wording.
 */
#include "pages/sales/sales_detail_card.h"

#include "models/sales_looks.h"
#include "pages/sales/sales_rules.h"
#include "theme/app_colors.h"
#include "theme/brand_x.h"
#include "theme/text_style.h"
#include "utils/fmt.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/controls/fit_label.h"
#include "widgets/controls/tinted_pill.h"
#include "widgets/page/key_value_row.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace pos {

namespace {

// A QColor made from a QRgb ignores the alpha bits, so the pill colour comes out opaque whatever
// the look holds there.
QColor salesDetailColor(const StatusLook& look) { return QColor(QRgb(look.color().value())); }

QWidget* salesDivider()
{
    // Made without a parent, so it belongs to nobody until the receiver of the list adopts it.
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::border())));
    return line;
}

QLabel* salesHeading(const QString& text, const char* name)
{
    auto* label = new QLabel(text);
    label->setObjectName(QString::fromLatin1(name));
    AppTextStyles::bodyStrong().withSize(15).applyTo(label);
    return label;
}

QWidget* orderHead(const OrderDetail& d)
{
    auto* head = new QWidget;
    auto* row = bareRow(head);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* caption = new QLabel(QStringLiteral("Order"));
    AppTextStyles::muted().withSize(12).applyTo(caption);
    auto* number = new FitLabel(d.number);
    number->setObjectName(QStringLiteral("salesDetailNumber"));
    AppTextStyles::bodyStrong().withSize(20).applyTo(number);
    texts->addWidget(caption);
    texts->addWidget(number);
    // The texts take the spare width through their stretch of 1, while the pill has none and stays
    // at the top edge.
    row->addLayout(texts, 1);
    const StatusLook look = orderStatusLook(d.status);
    row->addWidget(new TintedPill(look.label, salesDetailColor(look)), 0, Qt::AlignTop);
    return head;
}

// The line's cells: "#", product with its SKU, qty, rate, amount.
QWidget* orderItems(const OrderDetail& d, const QColor& brand)
{
    auto* table = new QWidget;
    table->setObjectName(QStringLiteral("salesDetailItems"));
    auto* grid = new QGridLayout(table);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(0);
    // Stretch shares for the five columns, 16 in total: the product column asks for 6/16 of the
    // width and the position for 1/16. Cells with a larger minimum width can shift this. The loops
    // below count to 5, so another column means changing this array, the band's span, the headings
    // and the cells together.
    const std::array<int, 5> flex{1, 6, 2, 3, 4};
    for (int c = 0; c < 5; ++c) {
        grid->setColumnStretch(c, flex[c]);
    }
    auto* band = new QFrame;
    band->setStyleSheet(
        QStringLiteral("background: %1; border-radius: 6px;").arg(AppColors::css(AppColors::withAlpha(brand, 0.06))));
    // The band spans the heading row and goes in before the labels. Widgets added later to the
    // same parent stack above earlier ones, so the headings are drawn over the tint; adding it
    // last would cover them.
    grid->addWidget(band, 0, 0, 1, 5);
    const QStringList heads{
        QStringLiteral("#"), QStringLiteral("Product"), QStringLiteral("Qty"), QStringLiteral("Rate"), QStringLiteral("Amount")};
    for (int c = 0; c < 5; ++c) {
        auto* h = new QLabel(heads[c]);
        AppTextStyles::label().withSize(12).applyTo(h);
        // Headings 0 and 1 sit left over the position and product; 2 to 4 sit right, matching the
        // numbers beneath them.
        h->setAlignment((c < 2 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
        h->setContentsMargins(6, 8, 6, 8);
        grid->addWidget(h, 0, c);
    }
    for (int i = 0; i < d.lines.size(); ++i) {
        const OrderLine& line = d.lines[i];
        const int r = i + 1;
        grid->setRowMinimumHeight(r, 56);
        auto* pos = new QLabel(QString::number(r));
        auto* product = new QWidget;
        auto* productColumn = bareColumn(product, 0);
        auto* name = new QLabel(line.name);
        AppTextStyles::bodyStrong().withSize(13).applyTo(name);
        auto* sku = new QLabel(QStringLiteral("SKU: ") + line.sku);
        AppTextStyles::muted().withSize(12).applyTo(sku);
        // A long name wraps rather than widen the table past a narrow card.
        for (QLabel* l : {name, sku}) {
            l->setWordWrap(true);
        }
        productColumn->addWidget(name);
        productColumn->addWidget(sku);
        auto* qty = new QLabel(QString::number(line.quantity));
        auto* rate = new QLabel(Fmt::minor(line.unitPriceMinor));
        auto* amount = new QLabel(Fmt::minor(line.lineTotalMinor));
        AppTextStyles::bodyStrong().withSize(13).applyTo(amount);
        for (QLabel* l : {qty, rate, amount}) {
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
        grid->addWidget(pos, r, 0);
        grid->addWidget(product, r, 1);
        grid->addWidget(qty, r, 2);
        grid->addWidget(rate, r, 3);
        grid->addWidget(amount, r, 4);
    }
    return table;
}

QWidget* orderPayment(const OrderPayment& p)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("salesDetailPayment"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 4, 0, 4);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto* method = new QLabel(paymentMethodLabel(p.method));
    AppTextStyles::bodyStrong().withSize(13).applyTo(method);
    texts->addWidget(method);
    // An absent reference and an empty one are treated alike: no second line appears, rather than
    // a bare "Ref: ".
    if (p.reference && !p.reference->isEmpty()) {
        auto* ref = new QLabel(QStringLiteral("Ref: ") + *p.reference);
        AppTextStyles::muted().withSize(12).applyTo(ref);
        texts->addWidget(ref);
    }
    line->addLayout(texts, 1);
    const StatusLook look = paymentStatusLook(p.status);
    line->addWidget(new TintedPill(look.label, salesDetailColor(look)));
    auto* amount = new QLabel(Fmt::minor(p.amountMinor));
    AppTextStyles::bodyStrong().withSize(13).applyTo(amount);
    line->addWidget(amount);
    return row;
}

QList<QWidget*> orderChildren(const OrderDetail& d, const QColor& brand)
{
    QList<QWidget*> children{orderHead(d)};
    for (const auto& [label, value] : salespage::orderFacts(d)) {
        // The payment status gets a pill in place of a plain row, found by its exact label. If the
        // label in `orderFacts` changes, the row silently falls back to plain text. The pill's
        // words come from the fact's value but its colour from the order itself, so both must
        // describe the same status.
        if (label == QLatin1String("Payment Status")) {
            auto* row = new QWidget;
            auto* line = bareRow(row);
            auto* caption = new QLabel(label);
            AppTextStyles::muted().withSize(13).applyTo(caption);
            line->addWidget(caption, 1);
            line->addWidget(new TintedPill(QStringLiteral("● ") + value, salesDetailColor(paymentStatusLook(d.paymentStatus))));
            children.append(row);
            continue;
        }
        children.append(new KeyValueRow(label, value));
    }
    children.append(salesDivider());
    children.append(salesHeading(QStringLiteral("Items (%1)").arg(d.lines.size()), "salesDetailItemsHeading"));
    children.append(orderItems(d, brand));
    for (const auto& [label, value] : salespage::orderAmounts(d)) {
        // The last argument is true just for the row labelled "Total", another exact match on text
        // supplied by `orderAmounts`.
        auto* row = new KeyValueRow(label, value, label == QLatin1String("Total"));
        row->setObjectName(QStringLiteral("salesDetailAmount"));
        children.append(row);
    }
    children.append(salesDivider());
    children.append(salesHeading(QStringLiteral("Payments"), "salesDetailPaymentsHeading"));
    // With no payments the loop below adds nothing, so this line keeps the heading from standing
    // over an empty space.
    if (d.payments.isEmpty()) {
        auto* none = new QLabel(QStringLiteral("No payment recorded yet"));
        none->setObjectName(QStringLiteral("salesDetailNoPayment"));
        AppTextStyles::muted().withSize(13).applyTo(none);
        children.append(none);
    }
    for (const OrderPayment& p : d.payments) {
        children.append(orderPayment(p));
    }
    return children;
}

} // namespace

// The children are built before the base class is constructed, which works because `orderChildren`
// is a free function and touches no member. `brand` is used up during this call, so a later change
// of the shop's colour does not reach an existing card.
SalesDetailCard::SalesDetailCard(const OrderDetail& detail, const QColor& brand, QWidget* parent) :
    DetailCard({.title = QStringLiteral("Order Details"), .children = orderChildren(detail, brand)}, parent)
{
    setObjectName(QStringLiteral("salesDetailCard"));
    setProperty("orderNumber", detail.number);
}

} // namespace pos
