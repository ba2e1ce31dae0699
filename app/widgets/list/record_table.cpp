#include "widgets/list/record_table.h"

#include "theme/brand_x.h"
#include "theme/text_style.h"
#include "widgets/list/record_cell_delegate.h"

#include <QHeaderView>

namespace pos {

int RecordTable::rowHeightFor(const QList<RecordColumn>& columns)
{
    for (const RecordColumn& c : columns) {
        if (c.kind == CellKind::title || c.kind == CellKind::money) {
            return 56;
        }
    }
    return 44;
}

RecordTable::RecordTable(QAbstractItemModel* model, Params params, QWidget* parent) :
    QTableView(parent), m_params(std::move(params)), m_delegate(new RecordCellDelegate(m_params.columns, this))
{
    setObjectName(QStringLiteral("recordTable"));
    setModel(model);
    setItemDelegate(m_delegate);
    setFrameShape(QFrame::NoFrame);
    setShowGrid(false);
    setWordWrap(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    // The style paints a selected row's ground before the delegate; the
    // delegate paints the selection itself, lighter.
    QPalette quiet = palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        quiet.setColor(group, QPalette::Highlight, Qt::transparent);
    }
    setPalette(quiet);

    // One fixed height: the view never asks 100,000 rows for their size.
    QHeaderView* rows = verticalHeader();
    rows->hide();
    rows->setMinimumSectionSize(1);
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(rowHeightFor(m_params.columns));

    QHeaderView* head = horizontalHeader();
    head->setVisible(m_params.showHeader);
    head->setHighlightSections(false);
    head->setSectionsClickable(false);
    head->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    head->setFont(AppTextStyles::label().withSize(12).font(head->font()));
    head->setMinimumSectionSize(24);
    for (int c = 0; c < m_params.columns.size(); ++c) {
        const int width = m_params.columns[c].width;
        head->setSectionResizeMode(c, width > 0 ? QHeaderView::Fixed : QHeaderView::Stretch);
        if (width > 0) {
            head->resizeSection(c, width);
        }
    }

    auto pick = [this](const QModelIndex& index) {
        if (index.isValid() && m_params.onSelect) {
            m_params.onSelect(index.row());
        }
    };
    connect(this, &QAbstractItemView::clicked, this, pick);
    connect(this, &QAbstractItemView::activated, this, pick);

    followBrand(this, [this](const BrandColors& b) {
        m_delegate->setBrand(b.primary);
        viewport()->update();
    });
}

void RecordTable::showSelected(int row)
{
    if (row < 0 || !model() || row >= model()->rowCount()) {
        clearSelection();
        return;
    }
    if (shownSelected() != row) {
        selectRow(row);
    }
}

int RecordTable::shownSelected() const
{
    const QModelIndexList rows = selectionModel() ? selectionModel()->selectedRows() : QModelIndexList();
    return rows.isEmpty() ? -1 : rows.first().row();
}

} // namespace pos
