#pragma once

#include "widgets/list/record_cell.h"
#include "widgets/list/record_cell_paint.h"

#include <QList>
#include <QStyledItemDelegate>
#include <functional>

namespace pos {

// Paints the shared cells of a RecordTable (text, wrapped where its column
// allows, title with subtitle, money, tinted pill), the selected row in the
// brand primary at 8 % and a rule under each row. Painted, not widgets, so 100,000 rows cost nothing
// until they scroll into sight.
class RecordCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit RecordCellDelegate(QList<RecordColumn> columns, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    void setBrand(const QColor& primary) { m_primary = primary; }
    // How strongly the chosen row is tinted in the brand primary.
    void setSelectedTint(qreal alpha) { m_selectedTint = alpha; }
    CellKind kindOf(int column) const;
    int linesOf(int column) const;
    // A page's own cells, painted over the ground instead of the shared ones.
    void setOwnCells(std::function<void(const RecordCellPaint&)> paint) { m_ownCells = std::move(paint); }

    static constexpr int padding = 12;

private:
    QList<RecordColumn> m_columns;
    QColor m_primary;
    qreal m_selectedTint = 0.08;
    std::function<void(const RecordCellPaint&)> m_ownCells;

    void paintOwn(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const;
};

} // namespace pos
