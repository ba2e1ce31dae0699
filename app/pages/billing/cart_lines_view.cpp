/*
 * Draws the bill table and turns a mouse release into a signal that carries the variant id of the
 * line; the cart itself is not changed here. The delegate paints each cell from the model's roles,
 * and the static rectangle functions serve both the painting and the hit test, so a drawn button
 * and its tap area cannot drift apart. On each resize the column weights decide which columns show
 * and how wide they are.
 */
#include "pages/billing/cart_lines_view.h"

#include "pages/billing/cart_lines_model.h"
#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "theme/brand_x.h"
#include "widgets/list/record_table.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyledItemDelegate>
#include <numeric>

namespace pos {

namespace {

// Sizes in pixels of the stepper: two buttons of 32 with 36 between them for the number, 100 in
// all. Painting and hit testing both derive from them.
constexpr int stepButton = 32;
constexpr int stepValue = 36;

QString variantAt(const QModelIndex& index) { return index.data(CartLinesModel::variantIdRole).toString(); }

class CartLineDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit CartLineDelegate(QWidget* view) : QStyledItemDelegate(view), m_view(view) { }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), CartLinesView::rowHeight};
    }

    // The base class is not called, so whatever a cell shows is drawn here. The painter is shared
    // between cells, hence the save and restore around the changes to pen, brush, font and render
    // hint.
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QColor brand = BrandX::brand(m_view).primary;
        const QRect r = option.rect;
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        // The tint comes from the model's role and not from the option's state, because the view
        // runs with NoSelection and Qt never marks a cell as selected.
        p->fillRect(r, index.data(CartLinesModel::selectedRole).toBool() ? AppColors::withAlpha(brand, 0.06) : AppColors::card());
        p->setPen(AppColors::border());
        p->drawLine(r.bottomLeft(), r.bottomRight());
        QFont font = option.font;
        switch (index.column()) {
        case CartLinesModel::productColumn:
            paintProduct(p, r.adjusted(4, 0, -4, 0), index, font);
            break;
        case CartLinesModel::qtyColumn:
            paintStepper(p, r, index, brand, font);
            break;
        case CartLinesModel::menuColumn: {
            p->setPen(Qt::NoPen);
            p->setBrush(AppColors::secondaryText());
            const QPoint c = CartLinesView::menuRect(r).center();
            for (int dy : {-6, 0, 6}) {
                // Three dots 6 pixels apart around the centre of the menu button; the added half
                // pixel puts each dot in the middle of a pixel.
                p->drawEllipse(QPointF(c.x() + 0.5, c.y() + dy + 0.5), 2, 2);
            }
            break;
        }
        default:
            p->setPen(AppColors::text());
            p->setFont(font);
            p->drawText(r.adjusted(6, 0, -6, 0), Qt::AlignLeft | Qt::AlignVCenter, index.data().toString());
        }
        p->restore();
    }

private:
    void paintProduct(QPainter* p, const QRect& r, const QModelIndex& index, QFont font) const
    {
        // The 56-high box is centred in the row: in an 84-high row starting at 0 the centre is 41,
        // so the box runs from 13 to 68.
        const QRect thumb(r.left(), r.center().y() - 28, 56, 56);
        p->setPen(AppColors::border());
        p->setBrush(AppColors::page());
        p->drawRoundedRect(thumb, 10, 10);
        if (m_thumbIcon.isNull()) {
            m_thumbIcon = tinted(appIcon(AppIcon::cart), AppColors::secondaryText(), 30);
        }
        p->drawPixmap(thumb.center() - QPoint(15, 15), m_thumbIcon);
        const int x = thumb.right() + 10;
        const int w = r.right() - x;
        const QString stock = index.data(CartLinesModel::stockTextRole).toString();
        QFontMetrics fm(font);
        // Centres the text block on the row: two lines start one line height above the centre,
        // three lines start one and a half above it. With a height of 16 and a centre of 41 that
        // is 25 without a stock line and 17 with one.
        int y = r.center().y() - (stock.isEmpty() ? fm.height() : fm.height() * 3 / 2);
        font.setWeight(QFont::DemiBold);
        p->setFont(font);
        p->setPen(AppColors::text());
        p->drawText(QRect(x, y, w, fm.height()), Qt::AlignLeft, fm.elidedText(index.data().toString(), Qt::ElideRight, w));
        y += fm.height();
        font.setWeight(QFont::Normal);
        p->setFont(font);
        p->setPen(AppColors::secondaryText());
        p->drawText(QRect(x, y, w, fm.height()), Qt::AlignLeft, index.data(CartLinesModel::skuRole).toString());
        if (!stock.isEmpty()) {
            y += fm.height();
            p->setPen(index.data(CartLinesModel::stockWarnsRole).toBool() ? AppColors::negative() : AppColors::secondaryText());
            p->drawText(QRect(x, y, w, fm.height()), Qt::AlignLeft, fm.elidedText(stock, Qt::ElideRight, w));
        }
    }

    void paintStepper(QPainter* p, const QRect& r, const QModelIndex& index, const QColor& brand, QFont font) const
    {
        const auto button = [&](const QRect& b, bool enabled, bool plus) {
            // Opacity applies to all that follows, so it is set back to 1.0 at the end; otherwise
            // a dimmed minus would dim the plus and the number too.
            p->setOpacity(enabled ? 1.0 : 0.4);
            p->setPen(Qt::NoPen);
            p->setBrush(AppColors::withAlpha(brand, 0.12));
            p->drawRoundedRect(b, 8, 8);
            p->setPen(QPen(brand, 2));
            const QPoint c = b.center();
            p->drawLine(c.x() - 6, c.y(), c.x() + 6, c.y());
            if (plus) {
                p->drawLine(c.x(), c.y() - 6, c.x(), c.y() + 6);
            }
            p->setOpacity(1.0);
        };
        button(CartLinesView::minusRect(r), index.data(CartLinesModel::minusEnabledRole).toBool(), false);
        button(CartLinesView::plusRect(r), true, true);
        font.setWeight(QFont::DemiBold);
        p->setFont(font);
        p->setPen(AppColors::text());
        const QRect minus = CartLinesView::minusRect(r);
        // QRect::right() is the last pixel inside the button, so the number's box starts one
        // further and ends just before the plus.
        p->drawText(QRect(minus.right() + 1, minus.top(), stepValue, stepButton), Qt::AlignCenter, index.data().toString());
    }

    QWidget* m_view;
    // Drawn once, not on every paint of every row.
    mutable QPixmap m_thumbIcon;
};

// The columns as the shared table rule sees them: their weights, and which
// give way on a narrow card (the discount shows in the line's total and
// the bill's summary, the price in the line's menu).
const QList<RecordColumn>& cartLineColumns()
{
    // Listed in the order of the model's columns, since fitColumns applies the results by index.
    // The giveWay values 3, 2 and 1 stand on "#", Discount and Price, the order in which they drop
    // out; a column without one stays.
    static const QList<RecordColumn> columns{{.flex = CartLinesModel::flex(0), .giveWay = 3}, {.flex = CartLinesModel::flex(1)},
        {.flex = CartLinesModel::flex(2)}, {.flex = CartLinesModel::flex(3), .giveWay = 1},
        {.flex = CartLinesModel::flex(4), .giveWay = 2}, {.flex = CartLinesModel::flex(5)}, {.flex = CartLinesModel::flex(6)}};
    return columns;
}


} // namespace

CartLinesView::CartLinesView(CartLinesModel* model, QWidget* parent) : QTableView(parent)
{
    setObjectName(QStringLiteral("cartLines"));
    setModel(model);
    // setItemDelegate takes no ownership, so it is the parent passed here that frees the delegate
    // with the view.
    setItemDelegate(new CartLineDelegate(this));
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(false);
    // A tap on the table leaves the keyboard focus where it was, so typing goes on in the same
    // widget.
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The least the key columns need, once the others have given way.
    const QList<int> least = RecordTable::columnWidths(cartLineColumns(), 0, minimumTableWidth);
    setMinimumWidth(std::accumulate(least.cbegin(), least.cend(), 0));
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(rowHeight);
    horizontalHeader()->setFixedHeight(headerHeight);
    // Fixed sections cannot be dragged by the user, which leaves the widths to fitColumns.
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    QFont headerFont = horizontalHeader()->font();
    headerFont.setPointSize(12);
    headerFont.setWeight(QFont::DemiBold);
    horizontalHeader()->setFont(headerFont);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setMouseTracking(false);
}

// Centres the whole stepper in the cell and returns its left button. A cell 140 wide starting at 0
// has its centre at 69, so minus covers 19 to 50, the number 51 to 86 and plus 87 to 118.
QRect CartLinesView::minusRect(const QRect& cell)
{
    const int width = 2 * stepButton + stepValue;
    const int left = cell.center().x() - width / 2;
    return {left, cell.center().y() - stepButton / 2, stepButton, stepButton};
}

QRect CartLinesView::plusRect(const QRect& cell) { return minusRect(cell).translated(stepButton + stepValue, 0); }

QRect CartLinesView::menuRect(const QRect& cell) { return {cell.center().x() - 16, cell.center().y() - 16, 32, 32}; }

void CartLinesView::showRow(int row)
{
    // The scroll range follows inserted rows only on the view's next
    // layout pass; bring it up to date first.
    executeDelayedItemsLayout();
    updateGeometries();
    scrollTo(model()->index(row, 0), QAbstractItemView::EnsureVisible);
}

void CartLinesView::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    fitColumns();
}


QList<bool> CartLinesView::shownColumns(int width)
{
    return RecordTable::shownColumns(cartLineColumns(), width, minimumTableWidth);
}

void CartLinesView::fitColumns()
{
    if (!model()) {
        return;
    }
    const int width = viewport()->width();
    const QList<bool> shown = shownColumns(width);
    const QList<int> widths = RecordTable::columnWidths(cartLineColumns(), width, minimumTableWidth);
    for (int c = 0; c < model()->columnCount() && c < widths.size(); ++c) {
        // True when the column's present state differs from the wanted one, as hidden equal to
        // shown means one of them must change. A resize that crosses no threshold therefore
        // toggles nothing and only sets widths.
        if (isColumnHidden(c) == shown[c]) {
            setColumnHidden(c, !shown[c]);
        }
        if (shown[c]) {
            setColumnWidth(c, widths[c]);
        }
    }
}

// Checks the buttons first and returns after each, so a tap emits at most one of the four signals.
// A release outside the rows or with another mouse button emits none.
void CartLinesView::mouseReleaseEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    QTableView::mouseReleaseEvent(event);
    if (!index.isValid() || event->button() != Qt::LeftButton) {
        return;
    }
    const QString id = variantAt(index);
    const QRect cell = visualRect(index);
    // The event's position and visualRect are both in viewport coordinates and can be compared
    // directly.
    const QPoint at = event->position().toPoint();
    if (index.column() == CartLinesModel::qtyColumn && minusRect(cell).contains(at)) {
        // A dimmed minus does nothing, not even select the row.
        if (index.data(CartLinesModel::minusEnabledRole).toBool()) {
            emit minusTapped(id);
        }
        return;
    }
    if (index.column() == CartLinesModel::qtyColumn && plusRect(cell).contains(at)) {
        emit plusTapped(id);
        return;
    }
    if (index.column() == CartLinesModel::menuColumn && menuRect(cell).contains(at)) {
        // The button's lower left corner in screen coordinates, so a menu can open right below it.
        emit menuTapped(id, viewport()->mapToGlobal(menuRect(cell).bottomLeft()));
        return;
    }
    // Any other spot counts as the row, including the number between the stepper's buttons and the
    // space around them.
    emit rowTapped(id);
}

} // namespace pos

#include "cart_lines_view.moc"
