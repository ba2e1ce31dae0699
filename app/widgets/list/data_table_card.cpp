/*
 * Builds a card with a header above a table made of plain widgets: one filled head band, then body
 * rows, all inside a sideways scroll area. Head and body rows are the same line widget and split
 * their width by the same column flexes, which keeps the labels above their cells without a shared
 * grid. The constructor does all the building once, from the header down to the scroll area, and
 * takes over the row widgets it is handed. Each one ends up inside a cell or is deleted there and
 * then.
 */
#include "widgets/list/data_table_card.h"

#include "theme/app_colors.h"
#include "theme/text_style.h"
#include "widgets/cards/card_header.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/controls/view_all_link.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace pos {

namespace {

// A head band (filled, rounded) or a body row (with its bottom rule).
class TableLine : public QWidget {
    Q_OBJECT
public:
    enum class Kind { head, row, lastRow };

    TableLine(Kind kind, QWidget* parent) : QWidget(parent), m_kind(kind)
    {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(8, 0, 8, 0);
        layout->setSpacing(0);
        if (kind == Kind::head) {
            setObjectName(QStringLiteral("dataTableHead"));
            setFixedHeight(34);
        } else {
            setObjectName(QStringLiteral("dataTableRow"));
            // An ignored height hint lets the body layout share its height equally among the rows,
            // whatever their contents ask for.
            setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
        }
    }

    bool hasRule() const { return m_kind == Kind::row; }

    void addCell(QWidget* content, const TableColumn& column)
    {
        auto* cell = new QWidget(this);
        cell->setObjectName(QStringLiteral("dataTableCell"));
        // Ignored hints: the columns split the width by flex alone.
        QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        policy.setHorizontalStretch(qMax(1, column.flex));
        cell->setSizePolicy(policy);
        auto* layout = bareRow(cell);
        if (content) {
            content->setParent(cell);
            // Given an alignment, the layout keeps the content at its own size instead of
            // stretching it over the cell.
            layout->addWidget(content, 0, DataTableCard::cellAlignment(column.align) | Qt::AlignVCenter);
        }
        // The local variable hides the layout() method, hence this->; the cast holds because the
        // constructor installs a QHBoxLayout.
        static_cast<QHBoxLayout*>(this->layout())->addWidget(cell, qMax(1, column.flex));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        if (m_kind == Kind::head) {
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(AppColors::page());
            p.drawRoundedRect(QRectF(rect()), 8, 8);
        } else if (m_kind == Kind::row) {
            // The rule takes the bottom pixel row. A last row matches neither branch and paints
            // nothing.
            p.fillRect(QRect(0, height() - 1, width(), 1), AppColors::border());
        }
    }

private:
    Kind m_kind;
};

} // namespace

DataTableCard::DataTableCard(const Params& params, QWidget* parent) :
    AppCard(nullptr, {16, 16, 16, 8}, AppColors::card(), AppColors::border(), parent), m_scroll(new QScrollArea)
{
    setObjectName(QStringLiteral("dataTableCard"));
    auto* content = new QWidget;
    auto* column = bareColumn(content, 0);
    column->addWidget(
        new CardHeader(params.icon, params.title, std::nullopt, new ViewAllLink(QStringLiteral("View All")), params.iconColor));
    column->addSpacing(10);

    auto* table = new QWidget;
    table->setObjectName(QStringLiteral("dataTable"));
    table->setMinimumWidth(params.minWidth);
    auto* lines = bareColumn(table, 0);
    auto* head = new TableLine(TableLine::Kind::head, table);
    for (const TableColumn& c : params.columns) {
        auto* label = new QLabel(c.label);
        label->setTextFormat(Qt::PlainText);
        AppTextStyles::label().applyTo(label);
        head->addCell(label, c);
    }
    lines->addWidget(head);
    auto* body = new QWidget(table);
    body->setObjectName(QStringLiteral("dataTableBody"));
    auto* bodyRows = bareColumn(body, 0);
    for (int r = 0; r < params.rows.size(); ++r) {
        const QList<QWidget*>& cells = params.rows[r];
        // With three rows, 0 and 1 get a rule and row 2 is the last one.
        auto* line = new TableLine(r + 1 < params.rows.size() ? TableLine::Kind::row : TableLine::Kind::lastRow, body);
        for (int c = 0; c < params.columns.size(); ++c) {
            // value(c) gives null past the end of a short row, which addCell turns into an empty
            // cell.
            line->addCell(cells.value(c), params.columns[c]);
        }
        // Components beyond the columns have no place; the card still owns them.
        for (int c = int(params.columns.size()); c < cells.size(); ++c) {
            delete cells[c];
        }
        bodyRows->addWidget(line, 1);
    }
    if (params.rows.isEmpty()) {
        bodyRows->addStretch(1);
    }
    lines->addWidget(body, 1);

    // The table is laid out at the wider of the card and its minimum width;
    // past that it scrolls sideways, never down.
    m_scroll->setObjectName(QStringLiteral("dataTableScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->setWidget(table);
    m_scroll->viewport()->setAutoFillBackground(false);
    // This has to follow setWidget, which switches the widget's background filling on; otherwise
    // the table would cover the card's colour.
    table->setAutoFillBackground(false);
    column->addWidget(m_scroll, 1);
    setChild(content);
}

Qt::Alignment DataTableCard::cellAlignment(Qt::Alignment align)
{
    // Right and trailing share a bit; justify and start fall to the left.
    if (align & Qt::AlignHCenter) {
        return Qt::AlignHCenter;
    }
    if (align & Qt::AlignRight) {
        return Qt::AlignRight;
    }
    return Qt::AlignLeft;
}

} // namespace pos

#include "data_table_card.moc"
