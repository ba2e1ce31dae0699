/*
 * Turns one purchase return row into a flat list of widgets, top to bottom, and hands it to
 * DetailCard as the card's children. The row is read only during construction, so a changed return
 * needs a new card.
 */
#include "pages/returns/purchase_return_detail_card.h"

#include "pages/returns/return_detail_parts.h"
#include "pages/returns/returns_rules.h"
#include "theme/text_style.h"
#include "utils/fmt.h"
#include "widgets/controls/bare_layout.h"

#include <QHBoxLayout>
#include <QLabel>

namespace pos {

namespace {

// The order of the list is the order handed to the card. The widgets are made without a parent and
// are passed on through DetailCard's parameters.
QList<QWidget*> purchaseReturnChildren(const PurchaseReturnRow& row)
{
    namespace parts = returnsparts;
    auto* number = new QLabel(row.returnNumber);
    number->setObjectName(QStringLiteral("purchaseReturnNumber"));
    AppTextStyles::bodyStrong().withSize(14).applyTo(number);
    QList<QWidget*> children{number, parts::greyLine(returnspage::whenText(row.createdAt))};
    auto* captions = new QWidget;
    auto* line = bareRow(captions);
    line->addWidget(parts::caption(QStringLiteral("Supplier"), row.supplierName), 1);
    line->addWidget(parts::caption(QStringLiteral("Goods Receipt"), row.grnNumber), 1);
    line->addWidget(parts::caption(QStringLiteral("Total"), Fmt::minor(row.totalMinor)), 1);
    children.append(captions);
    children.append(parts::divider());
    // An item named "Rice" with quantity 3 reads "Rice × 3". With no items, the reason follows the
    // divider directly.
    for (const PurchaseReturnItem& item : row.items) {
        children.append(
            parts::amountLine(item.name + QStringLiteral(" × ") + QString::number(item.quantity), Fmt::minor(item.totalMinor)));
    }
    children.append(parts::greyLine(QStringLiteral("Reason")));
    auto* reason = new QLabel(row.reason);
    reason->setWordWrap(true);
    AppTextStyles::body().withSize(13).applyTo(reason);
    children.append(reason);
    children.append(parts::greyLine(returnspage::purchaseFooter(row), "purchaseReturnFooter"));
    return children;
}

} // namespace

// The children are built while the base class is being initialised, before this object exists, so
// the builder is a free function that needs only the row.
PurchaseReturnDetailCard::PurchaseReturnDetailCard(const PurchaseReturnRow& row, QWidget* parent) :
    DetailCard({.title = QStringLiteral("Purchase Return"), .children = purchaseReturnChildren(row)}, parent)
{
    setObjectName(QStringLiteral("purchaseReturnDetailCard"));
    // The id is kept as a dynamic property, so the return on show can be read from the widget
    // without a getter.
    setProperty("returnId", row.id);
}

} // namespace pos
