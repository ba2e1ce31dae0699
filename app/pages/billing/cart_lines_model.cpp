/*
 * Maps each bill line to one table row by giving every column a header text, a function for its
 * display value and further functions for extra roles. The constructor hands these columns to
 * ListModel together with the variant id as the row key, and the view's delegate then reads all it
 * paints through roles. The order in which the columns are pushed has to agree with the Column
 * enum and with the flex weights, since all three are matched by position alone.
 */
#include "pages/billing/cart_lines_model.h"

#include "pages/billing/cart_rules.h"
#include "utils/fmt.h"

namespace pos {

namespace {

using Col = ListColumn<CartLineView>;

std::vector<Col> columns()
{
    // The view reads the variant id and the selection from whichever cell is tapped or painted, so
    // each column has to answer both roles.
    const auto common = [](Col c) {
        c.with(CartLinesModel::variantIdRole, [](const CartLineView& l) { return l.item.variantId; });
        c.with(CartLinesModel::selectedRole, [](const CartLineView& l) { return l.selected; });
        return c;
    };
    const auto left = [](const CartLineView&) { return QVariant(int(Qt::AlignLeft | Qt::AlignVCenter)); };
    std::vector<Col> out;
    out.push_back(common(Col(QStringLiteral("#"), [](const CartLineView& l) { return l.position; })
            .with(Qt::TextAlignmentRole, left)));
    out.push_back(common(Col(QStringLiteral("Product"), [](const CartLineView& l) { return l.item.name; })
            .with(Qt::TextAlignmentRole, left)
            .with(CartLinesModel::skuRole, [](const CartLineView& l) { return QStringLiteral("SKU: ") + l.item.sku; })
            .with(CartLinesModel::stockTextRole,
                [](const CartLineView& l) {
                    const auto t = cart_rules::lineStockText(l.item.qty, l.stockLeft);
                    // Without stock tracking the role is an invalid QVariant, which the delegate
                    // reads as an empty string and so draws two text lines instead of three.
                    return t ? QVariant(t->text) : QVariant();
                })
            .with(CartLinesModel::stockWarnsRole, [](const CartLineView& l) {
                const auto t = cart_rules::lineStockText(l.item.qty, l.stockLeft);
                return t && t->warns;
            })));
    // Minus is enabled from quantity 2 up; at 1 it is dimmed and a tap on it emits nothing.
    out.push_back(common(Col(QStringLiteral("Qty"), [](const CartLineView& l) { return l.item.qty; })
            .with(Qt::TextAlignmentRole, [](const CartLineView&) { return QVariant(int(Qt::AlignCenter)); })
            .with(CartLinesModel::minusEnabledRole, [](const CartLineView& l) { return l.item.qty >= 2; })));
    out.push_back(common(Col(QStringLiteral("Price"), [](const CartLineView& l) { return Fmt::minor(l.item.unitPriceMinor); })
            .with(Qt::TextAlignmentRole, left)));
    out.push_back(
        common(Col(QStringLiteral("Discount"), [](const CartLineView& l) { return Fmt::minor(l.item.discountMinor); })
                .with(Qt::TextAlignmentRole, left)));
    out.push_back(common(Col(QStringLiteral("Total"), [](const CartLineView& l) { return Fmt::minor(l.lineTotalMinor); })
            .with(Qt::TextAlignmentRole, left)));
    out.push_back(common(Col(QString(), [](const CartLineView&) { return QVariant(); })
            .with(Qt::ToolTipRole, [](const CartLineView&) { return QStringLiteral("Line actions"); })
            .with(Qt::TextAlignmentRole, [](const CartLineView&) { return QVariant(int(Qt::AlignCenter)); })));
    return out;
}

} // namespace

CartLinesModel::CartLinesModel(QObject* parent) :
    ListModel<CartLineView, QString>(columns(), [](const CartLineView& l) { return l.item.variantId; }, parent)
{
}

int CartLinesModel::flex(int column)
{
    // One weight per column in enum order, 22 in total, so product holds 7 of 22 shares; the bound
    // below must change with the array's length, and a column outside it weighs 1.
    static constexpr int weights[] = {1, 7, 4, 3, 3, 3, 1};
    return column >= 0 && column < 7 ? weights[column] : 1;
}

} // namespace pos
