/*
 * Builds the full view of one counter return from small functions, one for each block, and passes
 * the finished list to DetailCard. returnChildren sets the order of the blocks, and the bordered
 * ones all start from the shared borderedBox and fill its column. Data goes one way, from the
 * TillReturn into labels and pixmaps, and nothing here updates them afterwards. Wording that
 * depends on the return's state comes from the returnspage rules.
 */
#include "pages/returns/return_detail_card.h"

#include "models/return_labels.h"
#include "pages/returns/return_detail_parts.h"
#include "pages/returns/returns_rules.h"
#include "theme/app_colors.h"
#include "theme/brand_x.h"
#include "theme/text_style.h"
#include "utils/fmt.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/controls/dashed_box.h"
#include "widgets/controls/tinted_pill.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace pos {

namespace {

namespace parts = returnsparts;

// The number and the time take the stretch at the left, which leaves the status pill its own width
// at the top right.
QWidget* returnHead(const TillReturn& r)
{
    auto* head = new QWidget;
    auto* row = bareRow(head);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* number = new QLabel(QStringLiteral("Return # ") + r.returnNumber);
    number->setObjectName(QStringLiteral("returnDetailNumber"));
    AppTextStyles::bodyStrong().withSize(14).applyTo(number);
    texts->addWidget(number);
    texts->addWidget(parts::greyLine(returnspage::whenText(r.createdAt)));
    row->addLayout(texts, 1);
    const StatusLook look = r.look();
    // QColor made from a QRgb drops the alpha part, so the pill's colour is always opaque.
    row->addWidget(new TintedPill(look.label, QColor(QRgb(look.color().value()))), 0, Qt::AlignTop);
    return head;
}

// The grid has three columns: the icon fills column 0 over both rows, the invoice number spans
// columns 1 and 2 in the first row, and the date and the amount share the second.
QWidget* originalBill(const TillReturn& r, const QColor& brand)
{
    QWidget* box = parts::borderedBox();
    // The invoice number on a line of its own: beside the date and the
    // amount it did not fit the detail pane of a 1366 px screen.
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(8);
    auto* icon = new QLabel;
    icon->setPixmap(tinted(appIcon(AppIcon::receipt), brand, 24));
    grid->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(parts::caption(QStringLiteral("Invoice No."), r.billNumber, brand), 0, 1, 1, 2);
    grid->addWidget(parts::caption(QStringLiteral("Bill Date"), returnspage::dayText(r.orderPlacedAt)), 1, 1);
    grid->addWidget(parts::caption(QStringLiteral("Total Amount"), Fmt::minor(r.orderTotalMinor)), 1, 2);
    // Columns 1 and 2 share the spare width equally, while column 0 stays as wide as the icon.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    // The cast relies on borderedBox installing a QVBoxLayout. Adding the grid to it also makes
    // the box the parent of the labels, which had none while the grid stood alone.
    static_cast<QVBoxLayout*>(box->layout())->addLayout(grid);
    return box;
}

// customerText supplies the name line, so whatever it returns for a return without a named
// customer is shown as it stands.
QWidget* customerRow(const TillReturn& r, const QColor& brand)
{
    auto* row = new QWidget;
    auto* line = bareRow(row);
    auto* icon = new QLabel;
    icon->setPixmap(tinted(appIcon(AppIcon::person), brand, 22));
    line->addWidget(icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addWidget(parts::greyLine(QStringLiteral("Customer")));
    auto* who = new QLabel(returnspage::customerText(r));
    who->setObjectName(QStringLiteral("returnDetailCustomer"));
    AppTextStyles::bodyStrong().withSize(13).applyTo(who);
    texts->addWidget(who);
    line->addLayout(texts, 1);
    return row;
}

// Makes one box for one returned item: name, note, then quantity and total side by side at equal
// widths. The item's fields are formatted here, but the wording of the note is left to
// returnedLineNote.
QWidget* returnedLine(const ReturnedLine& item)
{
    QWidget* box = parts::borderedBox();
    auto* column = static_cast<QVBoxLayout*>(box->layout());
    auto* name = new QLabel(item.name);
    AppTextStyles::bodyStrong().withSize(13).applyTo(name);
    column->addWidget(name);
    column->addWidget(parts::greyLine(returnspage::returnedLineNote(item)));
    auto* captions = new QHBoxLayout;
    captions->addWidget(parts::caption(QStringLiteral("Qty Returned"), QString::number(item.quantity)), 1);
    captions->addWidget(parts::caption(QStringLiteral("Total"), Fmt::minor(item.amountMinor)), 1);
    column->addLayout(captions);
    return box;
}

// Gives one of two boxes: a dashed one with a grey note when nothing was exchanged, or a bordered
// one with a line for each item. The section is therefore never blank, also for a plain return.
QWidget* exchangeItems(const TillReturn& r)
{
    if (r.exchangeItems.isEmpty()) {
        auto* inner = new QWidget;
        auto* line = bareRow(inner);
        auto* icon = new QLabel;
        icon->setPixmap(tinted(appIcon(AppIcon::box), AppColors::secondaryText(), 20));
        line->addWidget(icon);
        line->addWidget(parts::greyLine(QStringLiteral("No exchange item"), "returnDetailNoExchange"));
        auto* box = new DashedBox(inner, 56);
        return box;
    }
    QWidget* box = parts::borderedBox();
    auto* column = static_cast<QVBoxLayout*>(box->layout());
    for (const ExchangeLine& item : r.exchangeItems) {
        column->addWidget(parts::amountLine(
            item.name + QStringLiteral(" × ") + QString::number(item.quantity), Fmt::minor(item.lineTotalMinor)));
    }
    // The replacement bill's number is optional and comes below the items. It cannot appear in the
    // dashed box, as that branch has already returned.
    if (r.exchangeOrderNumber) {
        column->addWidget(parts::greyLine(QStringLiteral("Replacement bill ") + *r.exchangeOrderNumber));
    }
    return box;
}

// Shows the amounts in one row, then the refund mode, then any further refund lines and the credit
// note. All figures are taken as stored; nothing is added up or checked against the rest here.
QWidget* refundSummary(const TillReturn& r)
{
    QWidget* box = parts::borderedBox();
    auto* column = static_cast<QVBoxLayout*>(box->layout());
    auto* captions = new QHBoxLayout;
    captions->addWidget(parts::caption(QStringLiteral("Item Amount"), Fmt::minor(r.itemsValueMinor)), 1);
    // The pair holds a label and an amount. Without a difference the row has two captions of equal
    // stretch, with one it has three, and the difference stands between the item amount and the
    // refund.
    if (const auto difference = returnspage::differenceCaption(r)) {
        captions->addWidget(parts::caption(difference->first, Fmt::minor(difference->second)), 1);
    }
    captions->addWidget(parts::caption(QStringLiteral("Refund Amount"), Fmt::minor(r.refundMinor)), 1);
    column->addLayout(captions);
    column->addWidget(parts::greyLine(QStringLiteral("Refund Mode")));
    auto* mode = new QHBoxLayout;
    auto* icon = new QLabel;
    icon->setPixmap(tinted(appIcon(AppIcon::payments), AppColors::text(), 18));
    auto* modeText = new QLabel(r.modeLabel());
    modeText->setObjectName(QStringLiteral("returnDetailMode"));
    AppTextStyles::bodyStrong().withSize(13).applyTo(modeText);
    mode->addWidget(icon);
    mode->addWidget(modeText, 1);
    column->addLayout(mode);
    // An empty list adds nothing, so the mode is then followed directly by the credit note or the
    // end of the box.
    for (const QString& line : returnspage::refundLines(r)) {
        column->addWidget(parts::greyLine(line, "returnDetailRefund"));
    }
    if (r.creditNoteNumber) {
        column->addWidget(parts::greyLine(QStringLiteral("Credit note ") + *r.creditNoteNumber));
    }
    return box;
}

// The brand colour comes in as an argument because this runs before the card exists, when there is
// no widget to ask for it.
QList<QWidget*> returnChildren(const TillReturn& r, const QColor& brand)
{
    QList<QWidget*> children{returnHead(r)};
    children.append(parts::section(AppIcon::document, brand, QStringLiteral("Original Bill")));
    children.append(originalBill(r, brand));
    children.append(customerRow(r, brand));
    children.append(parts::divider());
    children.append(parts::section(AppIcon::clipboardReturn, AppColors::negative(), returnspage::returnedHeading(r)));
    // Each returned item gets a box of its own, unlike the exchanged items, which share one.
    for (const ReturnedLine& item : r.items) {
        children.append(returnedLine(item));
    }
    children.append(parts::greyLine(QStringLiteral("Reason")));
    auto* reason = new QLabel(returnspage::reasonText(r));
    reason->setObjectName(QStringLiteral("returnDetailReason"));
    reason->setWordWrap(true);
    AppTextStyles::body().withSize(13).applyTo(reason);
    children.append(reason);
    children.append(
        parts::section(AppIcon::cloudSync, AppColors::violet(), QStringLiteral("Exchange Item"), QStringLiteral(" (Optional)")));
    children.append(exchangeItems(r));
    // The empty suffix is passed only to reach the last argument, which puts the icon in a filled
    // circle; the other sections leave it plain.
    children.append(parts::section(AppIcon::payments, AppColors::positive(), QStringLiteral("Refund Summary"), {}, true));
    children.append(refundSummary(r));
    children.append(parts::greyLine(returnspage::footer(r), "returnDetailFooter"));
    return children;
}

} // namespace

// The icons are coloured once with the given brand, so a card in another brand colour has to be
// built anew.
ReturnDetailCard::ReturnDetailCard(const TillReturn& ret, const QColor& brand, QWidget* parent) :
    DetailCard({.title = QStringLiteral("Return Details"), .children = returnChildren(ret, brand)}, parent)
{
    setObjectName(QStringLiteral("returnDetailCard"));
    setProperty("returnId", ret.id);
}

} // namespace pos
