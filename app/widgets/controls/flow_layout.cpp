/*
 * Places items at their hinted size in rows. One routine, arrange, serves both needs:
 * heightForWidth runs it to measure only and setGeometry runs it to move the items, so the height
 * promised matches the rows laid out. The layout owns its items from addItem until takeAt hands
 * one back to the caller.
 */
#include "widgets/controls/flow_layout.h"

#include <QWidget>

namespace pos {

FlowLayout::FlowLayout(int spacing, int rowSpacing, QWidget* parent) :
    QLayout(parent), m_spacing(spacing), m_rowSpacing(rowSpacing)
{
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout()
{
    // takeAt gives null once the list is empty, which ends the loop.
    while (QLayoutItem* item = takeAt(0)) {
        delete item;
    }
}

void FlowLayout::addItem(QLayoutItem* item) { m_items.append(item); }

QLayoutItem* FlowLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size()) {
        return nullptr;
    }
    QLayoutItem* item = m_items.takeAt(index);
    invalidate();
    return item;
}

QSize FlowLayout::minimumSize() const
{
    QSize size;
    for (const QLayoutItem* item : m_items) {
        // Rows can break between any two items, so the widest and the tallest single item set the
        // minimum.
        size = size.expandedTo(item->minimumSize());
    }
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

// One row of everything: what the layout would like.
QSize FlowLayout::sizeHint() const
{
    int width = 0;
    int height = 0;
    int visible = 0;
    for (const QLayoutItem* item : m_items) {
        if (item->isEmpty()) {
            continue;
        }
        // Spacing goes before each visible item but the first: widths 50 and 30 with a spacing of
        // 8 give 88.
        width += item->sizeHint().width() + (visible++ ? m_spacing : 0);
        height = qMax(height, item->sizeHint().height());
    }
    const QMargins m = contentsMargins();
    return {width + m.left() + m.right(), height + m.top() + m.bottom()};
}

void FlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int FlowLayout::arrange(const QRect& rect, bool apply) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    int x = area.x();
    int y = area.y();
    int rowHeight = 0;
    for (QLayoutItem* item : m_items) {
        if (item->isEmpty()) {
            continue;
        }
        const QSize hint = item->sizeHint();
        // The first item of a row is never wrapped, so one wider than the area sticks out instead
        // of leaving an empty row above it. QRect::right() is x + width - 1, hence the + 1: an
        // item ending exactly at the edge still fits.
        if (x > area.x() && x + hint.width() > area.right() + 1) {
            x = area.x();
            y += rowHeight + m_rowSpacing;
            rowHeight = 0;
        }
        if (apply) {
            item->setGeometry(QRect(QPoint(x, y), hint));
        }
        x += hint.width() + m_spacing;
        rowHeight = qMax(rowHeight, hint.height());
    }
    const QMargins m = contentsMargins();
    // y started below the top margin, so only the bottom one is added. Two rows 20 high, 6 apart
    // and without margins give 26 + 20 = 46.
    return y + rowHeight - rect.y() + m.bottom();
}

} // namespace pos
