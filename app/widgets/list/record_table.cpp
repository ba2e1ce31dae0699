/*
 * Sets up a table view whose rows share one height, fits its columns to the viewport and reports
 * the rows the user picks. On each resize fitColumns works out which columns still fit and how
 * wide the flex ones are, using the static shownColumns and columnWidths, which depend on nothing
 * but their arguments. Clicks and key activations both end in the same pick function, which calls
 * onSelect; showSelected and showMarked change the highlight without going through it. A label
 * over the viewport stands in for the rows while the model has none.
 */
#include "widgets/list/record_table.h"

#include "theme/app_colors.h"
#include "theme/brand_x.h"
#include "theme/text_style.h"
#include "widgets/list/record_cell_delegate.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>

namespace pos {

namespace {

// A header that places each head as its column's align says.
class RecordTableHead : public QHeaderView {
    Q_OBJECT
public:
    // Keeps the aligns alone, by logical column, so the list passed in may go once the header is
    // built.
    RecordTableHead(const QList<RecordColumn>& columns, QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
    {
        for (const RecordColumn& c : columns) {
            m_aligns.append(c.align);
        }
    }

protected:
    void initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const override
    {
        QHeaderView::initStyleOptionForIndex(option, logicalIndex);
        // A column without an align keeps the header's default one, and columns of the model
        // beyond the list do too. Only the horizontal part is taken; heads stay centred
        // vertically.
        if (logicalIndex >= 0 && logicalIndex < m_aligns.size() && m_aligns[logicalIndex]) {
            option->textAlignment = (m_aligns[logicalIndex] & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
        }
    }

private:
    QList<Qt::Alignment> m_aligns;
};

} // namespace

// A single title or money column is enough for the taller height, because all rows share it.
int RecordTable::rowHeightFor(const QList<RecordColumn>& columns)
{
    for (const RecordColumn& c : columns) {
        if (c.kind == CellKind::title || c.kind == CellKind::money) {
            return 56;
        }
    }
    return 44;
}

namespace {

// The least width of the shown columns: their fixed widths and their flex
// share of what minWidth leaves the flex columns.
int leastWidthOf(const QList<RecordColumn>& columns, const QList<bool>& shown, int minWidth)
{
    // Example: minWidth 1000, two fixed columns of 100, flexes 3 and 1. The flex columns divide
    // 800, so all four need 1000. Without the flex 1 column the need is 200 + 800 * 3 / 4 = 800: a
    // hidden column's share is dropped, not handed to the others.
    int fixedAll = 0;
    int fixedShown = 0;
    int flexAll = 0;
    int flexShown = 0;
    for (int i = 0; i < columns.size(); ++i) {
        const RecordColumn& c = columns[i];
        // A column with a flex counts as flex only; its width is ignored here.
        const int fixed = c.flex > 0 ? 0 : c.width;
        const int flex = qMax(0, c.flex);
        fixedAll += fixed;
        flexAll += flex;
        fixedShown += shown[i] ? fixed : 0;
        flexShown += shown[i] ? flex : 0;
    }
    const int flexRoom = qMax(0, minWidth - fixedAll);
    return fixedShown + (flexAll > 0 ? flexRoom * flexShown / flexAll : 0);
}

} // namespace

QList<bool> RecordTable::shownColumns(const QList<RecordColumn>& columns, int width, int minWidth)
{
    QList<bool> shown(columns.size(), true);
    // Each pass hides one column and measures again, so the loop ends. With minWidth 600, two
    // fixed columns of 100 and one flex column, a width of 520 is too little for 600; hiding one
    // fixed column brings the need to 500, and the rest stay.
    while (leastWidthOf(columns, shown, minWidth) > width) {
        int next = -1;
        for (int i = 0; i < columns.size(); ++i) {
            // A giveWay of 0 marks a key column, which is never hidden here. Among equals the
            // leftmost goes first, as only a higher value replaces it.
            if (shown[i] && columns[i].giveWay > 0 && (next < 0 || columns[i].giveWay > columns[next].giveWay)) {
                next = i;
            }
        }
        if (next < 0) {
            break; // only key columns left: the table scrolls sideways
        }
        shown[next] = false;
    }
    return shown;
}

QList<int> RecordTable::columnWidths(const QList<RecordColumn>& columns, int width, int minWidth, const QList<int>& least)
{
    // The same call as in fitColumns, so both agree on which columns are hidden.
    const QList<bool> shown = shownColumns(columns, width, minWidth);
    int fixed = 0;
    int flexSum = 0;
    for (int i = 0; i < columns.size(); ++i) {
        if (shown[i]) {
            fixed += columns[i].flex > 0 ? 0 : columns[i].width;
            flexSum += qMax(0, columns[i].flex);
        }
    }
    // The list may be shorter than the columns, or empty: those without an entry have no least
    // width.
    const auto leastOf = [&least](int i) { return i < least.size() ? least[i] : 0; };
    // A flex column whose share is under its least keeps its least, and the
    // others share what is left, until every share holds.
    int room = qMax(0, qMax(width, leastWidthOf(columns, shown, minWidth)) - fixed);
    QList<bool> held(columns.size(), false);
    // Holding a column shrinks the others' shares, which may push one checked earlier under its
    // least, hence another round. Example: room 600, flexes 1, 1 and 2, the first with a least of
    // 200. Its share is 150, so it is held at 200; the others divide 400 into 133 and 267. Each
    // further round needs a newly held column, so the loop ends.
    for (bool again = true; again;) {
        again = false;
        for (int i = 0; i < columns.size(); ++i) {
            if (shown[i] && columns[i].flex > 0 && !held[i] && leastOf(i) > 0
                && room * columns[i].flex / qMax(1, flexSum) < leastOf(i)) {
                held[i] = true;
                room -= leastOf(i);
                flexSum -= columns[i].flex;
                again = true;
            }
        }
    }
    // The leasts together can exceed the room; the columns not held then get 0 rather than a
    // negative width.
    room = qMax(0, room);
    int lastFlex = -1;
    for (int i = 0; i < columns.size(); ++i) {
        lastFlex = shown[i] && columns[i].flex > 0 && !held[i] ? i : lastFlex;
    }
    QList<int> widths;
    int used = 0;
    for (int i = 0; i < columns.size(); ++i) {
        const RecordColumn& c = columns[i];
        if (!shown[i]) {
            widths.append(0);
        } else if (c.flex <= 0) {
            widths.append(c.width);
        } else if (held[i]) {
            widths.append(leastOf(i));
        } else {
            // Whole-number division loses pixels, so the last one takes the remainder: a room of
            // 100 over three equal flexes gives 33, 33 and 34. Held widths have already left the
            // room, so they are not counted in used.
            const int w = i == lastFlex ? room - used : room * c.flex / flexSum;
            widths.append(w);
            used += w;
        }
    }
    return widths;
}

RecordTable::RecordTable(QAbstractItemModel* model, Params params, QWidget* parent) :
    QTableView(parent), m_params(std::move(params)), m_delegate(new RecordCellDelegate(m_params.columns, this))
{
    setObjectName(QStringLiteral("recordTable"));
    // Comes before the header is set up below, or those settings would go to the header this one
    // replaces.
    if (m_params.headerBand > 0) {
        setHorizontalHeader(new RecordTableHead(m_params.columns, this));
    }
    setModel(model);
    setItemDelegate(m_delegate);
    setFrameShape(QFrame::NoFrame);
    setShowGrid(false);
    setWordWrap(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(m_params.minWidth > 0 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    m_delegate->setSelectedTint(m_params.selectedTint);
    setFocusPolicy(Qt::StrongFocus);
    // Overrides the modes set above. Clicks are still reported, so onSelect works without the view
    // choosing a row.
    if (!m_params.choosable) {
        setSelectionMode(QAbstractItemView::NoSelection);
        setFocusPolicy(Qt::NoFocus);
    }
    if (m_params.paintCell) {
        m_delegate->setOwnCells(m_params.paintCell);
    }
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
    rows->setDefaultSectionSize(m_params.rowHeight > 0 ? m_params.rowHeight : rowHeightFor(m_params.columns));

    QHeaderView* head = horizontalHeader();
    head->setVisible(m_params.showHeader);
    head->setHighlightSections(false);
    head->setSectionsClickable(false);
    head->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    head->setFont(AppTextStyles::label().withSize(12).font(head->font()));
    head->setMinimumSectionSize(24);
    if (m_params.headerBand > 0) {
        // A band shows its heads even when showHeader is false.
        head->setVisible(true);
        head->setFixedHeight(m_params.headerBand);
        // The 12 and 8 of padding are the 20 that fitColumns adds to each head's text, and the
        // size 13 label is the font it measures in; change them together.
        head->setStyleSheet(QStringLiteral("QHeaderView { background: %1; border: none; }"
                                           "QHeaderView::section { background: %1; color: %2; border: none;"
                                           " padding-left: 12px; padding-right: 8px; %3 }")
                                .arg(AppColors::css(AppColors::page()), AppColors::css(AppColors::secondaryText()),
                                    AppTextStyles::label().withSize(13).css()));
        setStyleSheet(QStringLiteral("QTableView { background: transparent; border: none; }"));
    }
    // The model must be set by now and have at least these columns, since the header has sections
    // only for the model's columns.
    for (int c = 0; c < m_params.columns.size(); ++c) {
        const int width = m_params.columns[c].width;
        // With a minWidth, fitColumns sizes the flex columns, so the header must not stretch them
        // itself. Without one, each column lacking a width stretches.
        const bool flexed = m_params.minWidth > 0 && m_params.columns[c].flex > 0;
        head->setSectionResizeMode(c, width > 0 || flexed ? QHeaderView::Fixed : QHeaderView::Stretch);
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
    // The view also activates on a double-click (or, by some styles, on
    // every click), after the click has picked the row already.
    connect(this, &QAbstractItemView::activated, this, [this, pick](const QModelIndex& index) {
        if (m_keyed) {
            pick(index);
        }
    });

    m_message = new QLabel(viewport());
    m_message->setObjectName(m_params.messageName);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    AppTextStyles::muted().withSize(14).applyTo(m_message);
    m_message->hide();
    // The message depends on whether there are rows, so it is checked again whenever rows come, go
    // or are reset.
    const auto follow = [this] { placeMessage(); };
    connect(model, &QAbstractItemModel::rowsInserted, this, follow);
    connect(model, &QAbstractItemModel::rowsRemoved, this, follow);
    connect(model, &QAbstractItemModel::modelReset, this, follow);

    followBrand(this, [this](const BrandColors& b) {
        m_delegate->setBrand(b.primary);
        // The delegate only stores the colour; rows in sight keep the old tint until they are
        // repainted.
        viewport()->update();
    });
}

void RecordTable::setMessage(const QString& message)
{
    m_message->setText(message);
    placeMessage();
}

QString RecordTable::message() const { return model() && model()->rowCount() == 0 ? m_message->text() : QString(); }

void RecordTable::resizeEvent(QResizeEvent* event)
{
    // The base class goes first, because both calls below read the viewport's size.
    QTableView::resizeEvent(event);
    fitColumns();
    placeMessage();
}

void RecordTable::keyPressEvent(QKeyEvent* event)
{
    // The base class emits activated from within this call, so the flag is up just long enough for
    // Enter to be told from a mouse activation.
    m_keyed = true;
    QTableView::keyPressEvent(event);
    m_keyed = false;
}

void RecordTable::fitColumns()
{
    // Without a minWidth the header's own resize modes lay the columns out.
    if (m_params.minWidth <= 0) {
        return;
    }
    const int width = viewport()->width();
    const QList<bool> shown = shownColumns(m_params.columns, width, m_params.minWidth);
    // No head narrower than its text in the band's font (the larger), 12
    // before and 8 after.
    const QFontMetrics heads(AppTextStyles::label().withSize(13).font(horizontalHeader()->font()));
    QList<int> least;
    for (int c = 0; c < m_params.columns.size(); ++c) {
        const QString head = model() ? model()->headerData(c, Qt::Horizontal).toString() : QString();
        least.append(head.isEmpty() ? 0 : heads.horizontalAdvance(head) + 20);
    }
    const QList<int> widths = columnWidths(m_params.columns, width, m_params.minWidth, least);
    for (int c = 0; c < widths.size(); ++c) {
        // Equal means the column is in the opposite state to the one wanted; the others are left
        // alone to spare the view a new layout.
        if (isColumnHidden(c) == shown[c]) {
            setColumnHidden(c, !shown[c]);
        }
        if (shown[c] && m_params.columns[c].flex > 0 && columnWidth(c) != widths[c]) {
            setColumnWidth(c, widths[c]);
        }
    }
}

void RecordTable::placeMessage()
{
    const bool empty = !model() || model()->rowCount() == 0;
    m_message->setVisible(empty && !m_message->text().isEmpty());
    // At most 160 high, so in a tall table the text sits near the top instead of in the middle.
    m_message->setGeometry(0, 0, viewport()->width(), qMin(viewport()->height(), 160));
}

void RecordTable::showSelected(int row)
{
    // A row the model does not have clears the highlight, just as -1 does.
    if (row < 0 || !model() || row >= model()->rowCount()) {
        clearSelection();
        return;
    }
    if (shownSelected() != row) {
        selectRow(row);
    }
}

void RecordTable::showMarked(int row)
{
    QItemSelectionModel* marks = selectionModel();
    if (row < 0 || !model() || row >= model()->rowCount()) {
        marks->clearSelection();
    } else {
        // Goes to the selection model directly: in NoSelection mode selectRow would change
        // nothing.
        marks->select(model()->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    // A page's own cells may paint from the row (its number): repaint whole.
    viewport()->update();
}

int RecordTable::shownSelected() const
{
    const QModelIndexList rows = selectionModel() ? selectionModel()->selectedRows() : QModelIndexList();
    return rows.isEmpty() ? -1 : rows.first().row();
}

} // namespace pos

#include "record_table.moc"
