/*
 * Draws the list side of the returns page: kind tabs, a search field with a period picker, and one
 * of two tables. The owner pushes a whole Content through setContent, which updates the tabs and
 * the filters, fills the model of the table to show and brings that table to the front. Taps and
 * choices go back only through the callbacks in Params, so nothing changes here until the owner
 * sends new content. KindTab is declared in this source file with Q_OBJECT, which is why the moc
 * output is included at its end.
 */
#include "pages/returns/returns_list_card.h"

#include "models/return_labels.h"
#include "pages/returns/returns_rules.h"
#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "theme/brand_x.h"
#include "theme/text_style.h"
#include "theme/tone_colors.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/controls/option_picker.h"
#include "widgets/controls/search_field.h"
#include "widgets/list/record_table.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QStackedWidget>

namespace pos {

namespace {

constexpr int kKindTabHeight = 44;
constexpr int kKindTabGap = 10;

// There is no default case, so a compiler that checks enum switches can point out a new tab. The
// purchase tab leaves the switch and takes the return at the end, which also gives every path a
// value.
AppIcon kindIcon(ReturnsTab tab)
{
    switch (tab) {
    case ReturnsTab::salesReturn:
        return AppIcon::clipboardReturn;
    case ReturnsTab::exchange:
        return AppIcon::cloudSync;
    case ReturnsTab::purchaseReturn:
        break;
    }
    return AppIcon::lorry;
}

// One kind tab: its icon and label, the shown one in the brand colour.
class KindTab : public QAbstractButton {
    Q_OBJECT
public:
    // The height is fixed while the width is left to the row's layout. The tab's key ends the
    // object name, which keeps the three buttons apart.
    KindTab(ReturnsTab tab, QWidget* parent) : QAbstractButton(parent), m_tab(tab)
    {
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(kKindTabHeight);
        setObjectName(QStringLiteral("returnsTab_") + key(tab));
    }

    ReturnsTab tab() const { return m_tab; }
    // The property mirrors the flag for readers outside the class. update is needed because the
    // painting depends on the flag, and a dynamic property alone does not cause a repaint.
    void setShown(bool shown)
    {
        m_shown = shown;
        setProperty("shown", shown);
        update();
    }

protected:
    // The whole button is drawn here, as QAbstractButton paints nothing itself. Frame, icon and
    // text are centred as one group, and the text is shortened when the button is too narrow.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor brand = BrandX::brand(this).primary;
        const QColor ink = m_shown ? brand : AppColors::text();
        p.setPen(QPen(m_shown ? brand : AppColors::border(), m_shown ? 2 : 1));
        p.setBrush(m_shown ? tintOf(brand, TintLevel::Row) : AppColors::card());
        // The frame is drawn 1 pixel inside the edge because a pen is centred on its line: the
        // shown tab's pen of 2 would otherwise be cut in half.
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
        const QFont f = (m_shown ? AppTextStyles::bodyStrong() : AppTextStyles::body()).withSize(14).font(font());
        const QFontMetrics fm(f);
        // 24 is a margin of 12 on each side, and 26 is the icon of 20 plus a gap of 6. A button
        // 160 wide leaves 110 for the text; a very narrow one gives 0 instead of a negative width.
        const int room = qMax(0, width() - 24 - 26);
        const QString shown = fm.elidedText(text(), Qt::ElideRight, room);
        const int contentWidth = 26 + fm.horizontalAdvance(shown);
        // With a width of 160 and text of 74 the group is 100 wide and starts at 30, so the text
        // starts at 56. The lower limit of 12 keeps the margin when the text fills the room.
        const int left = qMax(12, (width() - contentWidth) / 2);
        p.drawPixmap(left, (height() - 20) / 2, tinted(appIcon(kindIcon(m_tab)), ink, 20));
        p.setFont(f);
        // The pen still holds the border's colour, which differs from the text's on a tab that is
        // not shown.
        p.setPen(ink);
        p.drawText(QRect(left + 26, 0, width() - left - 26, height()), Qt::AlignVCenter | Qt::AlignLeft, shown);
    }

private:
    ReturnsTab m_tab;
    bool m_shown = false;
};

// Makes the value for the pill column's tone role; the alpha of the status colour is dropped by
// the QColor constructor.
QVariant returnsPillColor(const StatusLook& look) { return QVariant(QColor(QRgb(look.color().value()))); }

// These ten columns are matched by position with the ten RecordColumn entries given to the till
// table, so one must not be added, removed or moved without the other.
std::vector<ListColumn<TillReturnListRow>> tillColumns()
{
    using R = TillReturnListRow;
    std::vector<ListColumn<R>> c;
    c.emplace_back(QStringLiteral("#"), [](const R& r) { return QVariant(QString::number(r.position)); });
    c.emplace_back(QStringLiteral("Date & Time"), [](const R& r) { return QVariant(returnspage::dayText(r.item.createdAt)); });
    // back() is the column just added, so a with() call has to stand right after the column it
    // belongs to. The time becomes the second line under the date.
    c.back().with(RecordRole::subtitle, [](const R& r) { return QVariant(returnspage::timeText(r.item.createdAt)); });
    c.emplace_back(QStringLiteral("Invoice No."), [](const R& r) { return QVariant(r.item.billNumber); });
    c.back().with(RecordRole::subtitle, [](const R& r) { return QVariant(r.item.returnNumber); });
    c.emplace_back(QStringLiteral("Customer"), [](const R& r) { return QVariant(r.item.customerName); });
    c.emplace_back(QStringLiteral("Item(s)"), [](const R& r) { return QVariant(r.item.firstItemName); });
    c.back().with(RecordRole::subtitle, [](const R& r) { return QVariant(returnspage::moreItems(r.item.lineCount)); });
    c.emplace_back(QStringLiteral("Reason"), [](const R& r) { return QVariant(reasonLabel(r.item.reasonCode)); });
    c.emplace_back(QStringLiteral("Qty"), [](const R& r) { return QVariant(QString::number(r.item.quantity)); });
    c.emplace_back(QStringLiteral("Refund Mode"), [](const R& r) { return QVariant(r.item.modeLabel()); });
    // The money column gets the bare number and not formatted text, unlike the quantity, which is
    // turned into a string here.
    c.emplace_back(QStringLiteral("Amount"), [](const R& r) { return QVariant(r.item.refundMinor); });
    c.emplace_back(QStringLiteral("Status"), [](const R& r) { return QVariant(r.item.look().label); });
    c.back().with(RecordRole::tone, [](const R& r) { return returnsPillColor(r.item.look()); });
    return c;
}

// Eight columns, again matched by position with the purchase table's entries. There is no status
// column, and the reason is shown as stored instead of being looked up from a code.
std::vector<ListColumn<PurchaseReturnListRow>> purchaseColumns()
{
    using R = PurchaseReturnListRow;
    std::vector<ListColumn<R>> c;
    c.emplace_back(QStringLiteral("#"), [](const R& r) { return QVariant(QString::number(r.position)); });
    c.emplace_back(QStringLiteral("Date & Time"), [](const R& r) { return QVariant(returnspage::dayText(r.item.createdAt)); });
    c.back().with(RecordRole::subtitle, [](const R& r) { return QVariant(returnspage::timeText(r.item.createdAt)); });
    c.emplace_back(QStringLiteral("Return No."), [](const R& r) { return QVariant(r.item.returnNumber); });
    c.emplace_back(QStringLiteral("Supplier"), [](const R& r) { return QVariant(r.item.supplierName); });
    c.emplace_back(QStringLiteral("Goods Receipt"), [](const R& r) { return QVariant(r.item.grnNumber); });
    c.emplace_back(QStringLiteral("Reason"), [](const R& r) { return QVariant(r.item.reason); });
    c.emplace_back(QStringLiteral("Qty"), [](const R& r) { return QVariant(QString::number(r.item.quantity)); });
    c.emplace_back(QStringLiteral("Amount"), [](const R& r) { return QVariant(r.item.totalMinor); });
    return c;
}

// Holds the look both tables share; they differ in columns, least width and tap handler. For the
// till table the flex shares add up to its least width of 1025, so at that width one share is one
// pixel.
RecordTable::Params returnsTableParams(QList<RecordColumn> columns, int minWidth, std::function<void(int)> onSelect)
{
    RecordTable::Params p;
    p.columns = std::move(columns);
    p.showHeader = true;
    p.rowHeight = 72;
    p.minWidth = minWidth;
    p.selectedTint = 0.04;
    p.onSelect = std::move(onSelect);
    return p;
}

} // namespace

// The widgets are built from top to bottom, then the models, then the tables that read them. The
// closing setContent call needs all of these, so new members it uses must be created above it.
ReturnsListCard::ReturnsListCard(Params params, QWidget* parent) :
    AppCard(nullptr, {16, 16, 16, 16}, AppColors::card(), AppColors::border(), parent), m_params(std::move(params))
{
    setObjectName(QStringLiteral("returnsListCard"));
    auto* body = new QWidget;
    auto* column = bareColumn(body, 14);

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(12);
    auto* icon = new QLabel(body);
    followBrand(
        icon, [icon](const BrandColors& b) { icon->setPixmap(tinted(appIcon(AppIcon::clipboardReturn), b.primary, 28)); });
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = new QLabel(QStringLiteral("Returns & Exchange"), body);
    AppTextStyles::bodyStrong().withSize(17).applyTo(title);
    auto* subtitle = new QLabel(QStringLiteral("Manage sales returns, exchanges and purchase returns"), body);
    AppTextStyles::muted().withSize(13).applyTo(subtitle);
    texts->addWidget(title);
    texts->addWidget(subtitle);
    titleRow->addWidget(icon, 0, Qt::AlignTop);
    titleRow->addLayout(texts, 1);
    column->addLayout(titleRow);

    m_tabs = new QWidget(body);
    m_tabs->setObjectName(QStringLiteral("returnsTabs"));
    auto* tabsRow = bareRow(m_tabs, kKindTabGap);
    // This order is the order on screen, and the equal stretch gives the visible tabs the same
    // width. A press only reports the tab; the highlight moves when the owner sends content for
    // it.
    for (ReturnsTab tab : {ReturnsTab::salesReturn, ReturnsTab::exchange, ReturnsTab::purchaseReturn}) {
        auto* button = new KindTab(tab, m_tabs);
        connect(button, &QAbstractButton::clicked, this, [this, tab] {
            if (m_params.onTab) {
                m_params.onTab(tab);
            }
        });
        tabsRow->addWidget(button, 1);
        m_tabButtons.append(button);
    }
    column->addWidget(m_tabs);

    SearchField::Params search;
    // Only a starting hint: setContent replaces it with the one for its own tab.
    search.hint = returnspage::searchHint(ReturnsTab::salesReturn);
    search.onChanged = m_params.onSearch;
    m_search = new SearchField(search, body);
    m_search->setObjectName(QStringLiteral("returnsSearch"));
    m_period = new OptionPicker<QString>(
        returnspage::periodOptions(), QStringLiteral("30d"),
        [this](const QString& code) {
            if (m_params.onPeriod) {
                m_params.onPeriod(code);
            }
        },
        appIcon(AppIcon::calendar), body);
    m_period->setObjectName(QStringLiteral("returnsPeriod"));
    m_period->setFixedWidth(170);
    // A plain QBoxLayout is used because resizeEvent turns it between a row and a column. The
    // search field takes the spare width and the picker keeps its 170.
    m_searchRow = new QBoxLayout(QBoxLayout::LeftToRight);
    m_searchRow->setSpacing(12);
    m_searchRow->addWidget(m_search, 1);
    m_searchRow->addWidget(m_period);
    column->addLayout(m_searchRow);

    // The second function gives each row its key, the return's id, which stays the same when the
    // row's place in the list changes.
    m_tillModel = new ListModel<TillReturnListRow, QString>(
        tillColumns(), [](const TillReturnListRow& r) { return r.item.id; }, this);
    m_purchaseModel = new ListModel<PurchaseReturnListRow, QString>(
        purchaseColumns(), [](const PurchaseReturnListRow& r) { return r.item.id; }, this);
    // The row number is checked against the model before use, as at() needs a row that exists. The
    // owner gets the id and never the row, so it need not know the order of the list.
    const auto tapTill = [this](int row) {
        if (m_params.onRow && row >= 0 && row < m_tillModel->rowCount()) {
            m_params.onRow(m_tillModel->at(row).item.id);
        }
    };
    const auto tapPurchase = [this](int row) {
        if (m_params.onRow && row >= 0 && row < m_purchaseModel->rowCount()) {
            m_params.onRow(m_purchaseModel->at(row).item.id);
        }
    };
    // Shares in pixels at the least width: the date, the bill's number, the
    // amount and the status pill whole. Narrower, the columns the detail
    // shows too give way, the number first, rather than cut those four or
    // scroll sideways.
    m_tillTable = new RecordTable(m_tillModel,
        returnsTableParams(
            {{.kind = CellKind::text, .flex = 30, .giveWay = 6}, {.kind = CellKind::title, .flex = 120},
                {.kind = CellKind::title, .flex = 160}, {.kind = CellKind::text, .flex = 104, .giveWay = 2},
                {.kind = CellKind::title, .flex = 130, .giveWay = 1}, {.kind = CellKind::text, .flex = 90, .giveWay = 4},
                {.kind = CellKind::text, .flex = 50, .giveWay = 5}, {.kind = CellKind::text, .flex = 115, .giveWay = 3},
                {.kind = CellKind::money, .flex = 110, .align = Qt::AlignLeft}, {.kind = CellKind::pill, .flex = 116}},
            1025, tapTill));
    m_tillTable->setObjectName(QStringLiteral("returnsTillTable"));
    // The date, the return's number, the supplier and the amount stay.
    m_purchaseTable = new RecordTable(m_purchaseModel,
        returnsTableParams(
            {{.kind = CellKind::text, .flex = 1, .giveWay = 4}, {.kind = CellKind::title, .flex = 3},
                {.kind = CellKind::text, .flex = 4}, {.kind = CellKind::text, .flex = 4},
                {.kind = CellKind::text, .flex = 3, .giveWay = 1}, {.kind = CellKind::text, .flex = 4, .giveWay = 2},
                {.kind = CellKind::text, .flex = 1, .giveWay = 3}, {.kind = CellKind::money, .flex = 3, .align = Qt::AlignLeft}},
            940, tapPurchase));
    m_purchaseTable->setObjectName(QStringLiteral("returnsPurchaseTable"));
    // Only record tables may go into this stack, because shownTable casts whatever is current to
    // RecordTable.
    m_tables = new QStackedWidget(body);
    m_tables->addWidget(m_tillTable);
    m_tables->addWidget(m_purchaseTable);
    column->addWidget(m_tables, 1);
    setChild(body);
    // Empty content goes through the normal path, so tabs, hint, period and table agree with each
    // other before the owner sends anything.
    setContent({});
}

RecordTable* ReturnsListCard::shownTable() const { return static_cast<RecordTable*>(m_tables->currentWidget()); }

// Content is taken as a full picture and not as a change: what it leaves out is hidden, emptied or
// deselected. Only the model of the shown table is filled; the other keeps its earlier rows until
// its tab comes up.
void ReturnsListCard::setContent(const Content& content)
{
    for (QWidget* w : m_tabButtons) {
        // The cast holds because the constructor puts nothing but KindTab buttons into the list. A
        // tab that is not offered is hidden but still gets its text and state.
        auto* tab = static_cast<KindTab*>(w);
        tab->setVisible(content.offered.contains(tab->tab()));
        tab->setText(returnspage::tabText(tab->tab(), content.counts));
        tab->setShown(tab->tab() == content.tab);
    }
    m_search->setPlaceholderText(returnspage::searchHint(content.tab));
    m_period->setValue(content.period);

    const bool till = returnspage::isTillTab(content.tab);
    // -1 stands for no selection and remains when there is no chosen id or when its return is not
    // among the rows.
    int chosenRow = -1;
    if (till) {
        QList<TillReturnListRow> rows;
        for (const TillReturn& r : content.tillRows) {
            // The list's size before the append is the index the row will get. The third return is
            // thus row 2 for the table, while its displayed position is 2 + 1 = 3.
            if (content.chosenId && r.id == *content.chosenId) {
                chosenRow = int(rows.size());
            }
            rows.append({int(rows.size()) + 1, r});
        }
        m_tillModel->setItems(rows);
    } else {
        QList<PurchaseReturnListRow> rows;
        for (const PurchaseReturnRow& r : content.purchaseRows) {
            if (content.chosenId && r.id == *content.chosenId) {
                chosenRow = int(rows.size());
            }
            rows.append({int(rows.size()) + 1, r});
        }
        m_purchaseModel->setItems(rows);
    }
    // The table has to be switched before the two calls below, since shownTable returns the
    // current one. The selection comes last because its row number refers to the rows just set.
    m_tables->setCurrentWidget(till ? m_tillTable : m_purchaseTable);
    shownTable()->setMessage(content.emptyText);
    shownTable()->showSelected(chosenRow);
}

// Puts the picker beside the search field when there is room, and below it otherwise.
void ReturnsListCard::resizeEvent(QResizeEvent* event)
{
    AppCard::resizeEvent(event);
    // 32 is the card's padding of 16 on the left and the right, so a card 632 wide is judged by
    // its inner 600. The new width is read from the event.
    const bool beside = event->size().width() - 32 >= pickerBesideFrom;
    m_searchRow->setDirection(beside ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
}

} // namespace pos

#include "returns_list_card.moc"
