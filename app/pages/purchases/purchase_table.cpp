/*
 * Sets up a record table for purchase orders: which text each column reads, how the columns share
 * the width and which cells are painted in a special way. The model holds the orders; painting and
 * taps look an order up there by its row. Column order is fixed in three places that must agree:
 * the index enum, the list of heads and the list of column styles.
 */
#include "pages/purchases/purchase_table.h"

#include "theme/tone_colors.h"
#include "utils/fmt.h"

namespace pos {

namespace {

// Starts at 1 because column 0 is the "#" column, which needs no name here. The order must follow
// purchaseColumns(), or amounts and pills would be painted in the wrong columns.
enum PurchaseColumnIndex { pNumber = 1, pSupplier, pDate, pTotal, pPayment, pStock };

QColor purchaseInk(Rgb rgb) { return QColor(QRgb(rgb.value())); }

std::vector<ListColumn<Purchase>> purchaseColumns()
{
    std::vector<ListColumn<Purchase>> columns;
    // Turns a reader of any type into one that returns a QVariant, so that the lines below name
    // only the field or label they want.
    const auto text = [](auto read) { return [read](const Purchase& p) { return QVariant(read(p)); }; };
    // Empty, as in "Actions": these two columns carry no text of the order, and the constructor
    // gives them cell kinds of their own.
    columns.emplace_back(QStringLiteral("#"), [](const Purchase&) { return QVariant(); });
    columns.emplace_back(QStringLiteral("PO Number"), text([](const Purchase& p) { return p.poNumber; }));
    columns.emplace_back(QStringLiteral("Supplier"), text([](const Purchase& p) { return p.supplierName; }));
    columns.emplace_back(QStringLiteral("Order Date"), text([](const Purchase& p) { return p.orderDate; }));
    columns.emplace_back(QStringLiteral("Total Amount"), text([](const Purchase& p) { return Fmt::rupees(p.total()); }));
    columns.emplace_back(QStringLiteral("Payment Status"), text([](const Purchase& p) { return label(p.payment); }));
    columns.emplace_back(QStringLiteral("Stock Received"), text([](const Purchase& p) { return label(p.stock); }));
    columns.emplace_back(QStringLiteral("Actions"), [](const Purchase&) { return QVariant(); });
    return columns;
}

} // namespace

// The model is created inside the call to the base constructor, before m_model exists, and is
// fetched back through model() afterwards. The select and paint functions capture this and read
// m_model only when they are called, so they must not run during base construction. The flex
// values add up to 65: at 1300 pixels a unit is 20, which gives the supplier about 320 and "#"
// about 60.
PurchaseTable::PurchaseTable(std::function<void(const Purchase&)> onTap, QWidget* parent) :
    RecordTable(new ListModel<Purchase, QString>(purchaseColumns(), [](const Purchase& p) { return p.id; }),
        // Beside the detail on a narrower page, "#", the order date and the
        // row menu (the detail has them) give way to the money and status.
        // Every head keeps its width; what is left goes mostly to the
        // supplier, whose name wraps onto a second line when long.
        {.columns = {{.kind = CellKind::number, .flex = 3, .giveWay = 3}, {.flex = 8}, {.flex = 16, .lines = 2},
             {.flex = 9, .giveWay = 2, .lines = 2}, {.flex = 8}, {.flex = 8}, {.flex = 8},
             {.kind = CellKind::more, .flex = 5, .align = Qt::AlignHCenter, .giveWay = 1}},
            .onSelect = [this, onTap = std::move(onTap)](int row) { onTap(m_model->at(row)); },
            .rowHeight = 56,
            .minWidth = 800,
            .selectedTint = 0.04,
            .headerBand = 46,
            .choosable = false,
            .messageName = QStringLiteral("purchasesListMessage"),
            .paintCell =
                [this](const RecordCellPaint& c) {
                    const Purchase& p = m_model->at(c.row());
                    switch (c.column()) {
                    case pNumber:
                    case pTotal:
                        c.text(c.index.data().toString(), true);
                        break;
                    // Wording and colour both come from the order's state, not from the cell's
                    // text, so the two cannot disagree.
                    case pPayment:
                        c.pill(label(p.payment), purchaseInk(color(p.payment)));
                        break;
                    case pStock:
                        c.pill(label(p.stock), purchaseInk(color(p.stock)));
                        break;
                    default:
                        c.shown();
                        break;
                    }
                }},
        parent),
    m_model(static_cast<ListModel<Purchase, QString>*>(model()))
{
    // The model was made without a parent because the table did not exist yet. This ties its life
    // to the table's.
    m_model->setParent(this);
    setObjectName(QStringLiteral("purchasesTable"));
}

// The items go in before the row is looked up: the id has to be found among the new orders, since
// the same order may now stand in another row.
void PurchaseTable::setPurchases(const QList<Purchase>& purchases, const std::optional<QString>& shownId)
{
    m_shownId = shownId;
    m_model->setItems(purchases);
    showMarked(m_model->rowOfKey(shownId));
}

} // namespace pos
