#pragma once

#include "widgets/cards/app_card.h"

#include <QIcon>
#include <optional>

class QScrollArea;

namespace pos {

// One column of a summary table: its head, its share of the row width and
// where the head and cells sit in it.
struct TableColumn {
    QString label;
    int flex = 1;
    Qt::Alignment align = Qt::AlignLeft;
};

// A short table in a card ("Recent Bills", "Top Selling Products"): a head
// band, rows that share the card's height, and sideways scrolling when the
// card is narrower than the table needs.
class DataTableCard : public AppCard {
    Q_OBJECT
public:
    struct Params {
        QIcon icon;
        // The brand primary when absent.
        std::optional<QColor> iconColor;
        QString title;
        QList<TableColumn> columns;
        // One component per column in each row; the card takes them. A short
        // row gets empty cells, extra components are dropped.
        QList<QList<QWidget*>> rows;
        int minWidth = 0;
    };

    explicit DataTableCard(const Params& params, QWidget* parent = nullptr);

    QScrollArea* scrollArea() const { return m_scroll; }

    // Where a cell's content sits across its column: centred, at the right
    // (right and trailing) or at the left (everything else, justify too).
    static Qt::Alignment cellAlignment(Qt::Alignment align);

private:
    QScrollArea* m_scroll;
};

} // namespace pos
