/*
 * Puts a search field, a row of segment tabs and the customers table in one card, and passes what
 * the user does to the three callbacks in Params. It does no filtering of its own: the owner
 * answers a callback by calling setContent() with the rows, counts, tab and message to show. A
 * tapped tab therefore looks selected only once setContent() names it. The tabs row has no layout
 * object; it computes its children's places and its own height from its width, and does so again
 * when the counts change.
 */
#include "pages/customers/customer_list_card.h"

#include "pages/customers/customer_table.h"
#include "pages/customers/customers_rules.h"
#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "theme/brand_x.h"
#include "theme/text_style.h"
#include "theme/tone_colors.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/controls/header_button.h"
#include "widgets/controls/search_field.h"
#include "widgets/controls/tinted_pill.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>

namespace pos {

namespace {

// Height of the tabs and of the tile beside or below them. The row's total height is added up from
// this and the gap.
constexpr int kTabHeight = 44;
constexpr int kTabGap = 8;

// One segment tab: the label and its count in a badge.
class CustomerTabButton : public QAbstractButton {
    Q_OBJECT
public:
    CustomerTabButton(const QString& label, QWidget* parent) : QAbstractButton(parent)
    {
        setText(label);
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(kTabHeight);
    }

    void setCount(qint64 count)
    {
        m_count = count;
        setProperty("count", count);
        // The width hint grows with the digits of the count. The row has no layout that would act
        // on this, so setTabs() calls arrange() itself after setting the counts.
        updateGeometry();
        update();
    }
    // The selection is kept here and not in the button's checked state, so a click alone does not
    // change how the tab looks.
    void setSelected(bool on)
    {
        m_selected = on;
        setProperty("selected", on);
        update();
    }
    bool isSelected() const { return m_selected; }
    qint64 count() const { return m_count; }

    QSize sizeHint() const override
    {
        // Measured in the selected (heavier) weight, so selecting never cuts it.
        const QFontMetrics label(AppTextStyles::bodyStrong().withSize(14).font(font()));
        const QFontMetrics badge(badgeFont());
        // 14 px of padding on each side, the label, a gap of 8, the badge with 14 px around its
        // digits, and 4 spare. A label of 90 and digits of 16 give 28 + 90 + 8 + 16 + 14 + 4 =
        // 160.
        return {
            28 + label.horizontalAdvance(text()) + 8 + badge.horizontalAdvance(QString::number(m_count)) + 14 + 4, kTabHeight};
    }

protected:
    // Draws label and badge as one group centred in the tab. The numbers 28, 8 and 14 must match
    // those in sizeHint(), or a tab at its natural width would cut its label.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor brand = BrandX::brand(this).primary;
        if (m_selected) {
            p.fillRect(rect(), tintOf(brand, TintLevel::Row));
        }
        p.fillRect(QRect(0, height() - 2, width(), 2), m_selected ? brand : AppColors::border());

        const QString countText = QString::number(m_count);
        const QFontMetrics bm(badgeFont());
        const int badgeWidth = bm.horizontalAdvance(countText) + 14;
        // The contents shrink to fit a narrow tab: the label gives way first.
        const int labelRoom = qMax(0, width() - 28 - badgeWidth - 8);
        p.setFont(labelFont());
        p.setPen(m_selected ? brand : AppColors::text());
        const QString shown = QFontMetrics(labelFont()).elidedText(text(), Qt::ElideRight, labelRoom);
        const int labelWidth = QFontMetrics(labelFont()).horizontalAdvance(shown);
        // In a tab 160 wide with a label of 86 and a badge of 30, the group starts at (160 - 86 -
        // 8 - 30) / 2 = 18. A label that fills its room gives exactly 14, and the lower limit
        // keeps the padding when the tab is narrower still.
        const int start = qMax(14, (width() - labelWidth - 8 - badgeWidth) / 2);
        p.drawText(QRect(start, 0, labelWidth, height() - 2), Qt::AlignVCenter | Qt::AlignLeft, shown);
        // A height of 22 with a corner radius of 11 gives the badge half-round ends.
        const QRectF badge(start + labelWidth + 8, (height() - 22) / 2.0, badgeWidth, 22);
        p.setPen(Qt::NoPen);
        p.setBrush(m_selected ? brand : AppColors::page().darker(104));
        p.drawRoundedRect(badge, 11, 11);
        p.setFont(badgeFont());
        p.setPen(m_selected ? QColor(Qt::white) : AppColors::text());
        p.drawText(badge, Qt::AlignCenter, countText);
    }

private:
    // Depends on the selection, unlike the measure in sizeHint(), so an unselected tab has a
    // little room to spare and the tabs do not move when another is chosen.
    QFont labelFont() const
    {
        return (m_selected ? AppTextStyles::bodyStrong() : AppTextStyles::body()).withSize(14).font(font());
    }
    QFont badgeFont() const { return AppTextStyles::caption().withSize(12).font(font()); }

    qint64 m_count = 0;
    bool m_selected = false;
};

// Says where customer data lives; the same online or not.
QWidget* onlineTile(QWidget* parent)
{
    auto* tile = new QFrame(parent);
    tile->setObjectName(QStringLiteral("customersOnlineTile"));
    tile->setProperty("role", "detailBox");
    auto* row = new QHBoxLayout(tile);
    row->setContentsMargins(12, 6, 12, 6);
    row->setSpacing(10);
    auto* globe = new QLabel(tile);
    // The globe gets its pixmap nowhere else, so its tint comes from the brand colours passed in
    // here.
    followBrand(globe, [globe](const BrandColors& b) { globe->setPixmap(tinted(appIcon(AppIcon::globe), b.primary, 20)); });
    auto* text = new QLabel(QStringLiteral("Customer data is shared with website backend"), tile);
    text->setWordWrap(true);
    AppTextStyles::muted().withSize(13).applyTo(text);
    // Limits the text to two lines in a tile of fixed height. It is measured after the style is
    // applied, because the limit comes from the label's own font.
    text->setMaximumHeight(QFontMetrics(text->font()).lineSpacing() * 2 + 2);
    row->addWidget(globe);
    row->addWidget(text, 1);
    row->addWidget(new TintedPill(QStringLiteral("Online"), AppColors::positive(), tile));
    tile->setFixedHeight(kTabHeight);
    return tile;
}

// The four tabs and the tile, placed by the card's width.
class CustomerTabsRow : public QWidget {
    Q_OBJECT
public:
    CustomerTabsRow(std::function<void(std::optional<CustomerType>)> onTab, QWidget* parent) : QWidget(parent)
    {
        const std::array<std::pair<QString, const char*>, 4> tabs{
            {{QStringLiteral("All Customers"), "customerTabAll"}, {QStringLiteral("Regular"), "customerTabRegular"},
                {QStringLiteral("VIP"), "customerTabVip"}, {QStringLiteral("New"), "customerTabNew"}}};
        // Same order as the names above, as the list in setTabs() and as the counts given to it:
        // all, regular, VIP, new. A change to one has to be made in each, or a tab would show
        // another segment's count.
        const std::array<std::optional<CustomerType>, 4> types{
            std::nullopt, CustomerType::regular, CustomerType::vip, CustomerType::newcomer};
        for (int i = 0; i < 4; ++i) {
            auto* tab = new CustomerTabButton(tabs[i].first, this);
            tab->setObjectName(QString::fromLatin1(tabs[i].second));
            const std::optional<CustomerType> type = types[i];
            // Each handler holds its own copy of the callback and the type, so nothing refers to
            // the constructor's locals later. An empty callback is allowed and makes the tabs do
            // nothing.
            connect(tab, &QAbstractButton::clicked, this, [onTab, type] {
                if (onTab) {
                    onTab(type);
                }
            });
            m_tabs[i] = tab;
        }
        m_tile = onlineTile(this);
    }

    void setTabs(const std::array<qint64, 4>& counts, std::optional<CustomerType> tab)
    {
        const std::array<std::optional<CustomerType>, 4> types{
            std::nullopt, CustomerType::regular, CustomerType::vip, CustomerType::newcomer};
        for (int i = 0; i < 4; ++i) {
            m_tabs[i]->setCount(counts[i]);
            // Two empty optionals compare equal, so passing no type selects "All Customers".
            m_tabs[i]->setSelected(types[i] == tab);
        }
        // Comes after the counts, since the natural widths depend on their digits.
        arrange();
    }

    // Places everything in one of three forms and leaves the total height in y: one line, tabs
    // above the tile, or tabs two by two above the tile.
    void arrange()
    {
        const int w = width();
        const customers::TabsLayout layout = customers::tabsLayoutFor(w);
        int y = 0;
        if (layout == customers::TabsLayout::natural) {
            int x = 0;
            for (CustomerTabButton* tab : m_tabs) {
                const int tw = tab->sizeHint().width();
                tab->setGeometry(x, 0, tw, kTabHeight);
                x += tw + kTabGap;
            }
            // The tile gets what the tabs leave of the line, and a width of 0 rather than a
            // negative one when they leave nothing.
            m_tile->setGeometry(x, 0, qMax(0, w - x), kTabHeight);
            y = kTabHeight;
        } else if (layout == customers::TabsLayout::filled) {
            const int room = w - 3 * kTabGap;
            const int unit = room / 14; // 5 : 3 : 3 : 3
            int x = 0;
            for (int i = 0; i < 4; ++i) {
                // The last tab takes the rest, so rounding leaves no gap at the right. For a row
                // of 600, room is 576 and unit 41: the tabs are 205, 123 and 123 wide, and the
                // last one starts at 475 and gets 125.
                const int tw = i == 3 ? w - x : unit * (i == 0 ? 5 : 3);
                m_tabs[i]->setGeometry(x, 0, tw, kTabHeight);
                x += tw + kTabGap;
            }
            m_tile->setGeometry(0, kTabHeight + kTabGap, w, kTabHeight);
            y = 2 * kTabHeight + kTabGap;
        } else {
            const int half = (w - kTabGap) / 2;
            for (int i = 0; i < 4; ++i) {
                // i % 2 is the column and i / 2 the line, so tab 3 is at the lower right. An odd
                // pixel is left unused: a width of 401 gives halves of 196.
                m_tabs[i]->setGeometry((i % 2) * (half + kTabGap), (i / 2) * (kTabHeight + kTabGap), half, kTabHeight);
            }
            m_tile->setGeometry(0, 2 * (kTabHeight + kTabGap), w, kTabHeight);
            y = 3 * kTabHeight + 2 * kTabGap;
        }
        // A new height brings a resize event and so another arrange(). That pass finds the height
        // already right and the chain ends here.
        if (height() != y) {
            setFixedHeight(y);
        }
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        arrange();
    }
    // The tabs' natural widths are known once their fonts are: after polish.
    void showEvent(QShowEvent* event) override
    {
        QWidget::showEvent(event);
        arrange();
    }

private:
    std::array<CustomerTabButton*, 4> m_tabs{};
    QWidget* m_tile = nullptr;
};

} // namespace

// The body is built in full before setContent() is called at the end, as that call uses both the
// tabs row and the table.
CustomerListCard::CustomerListCard(Params params, QWidget* parent) :
    AppCard(nullptr, {16, 16, 16, 16}, AppColors::card(), AppColors::border(), parent), m_params(std::move(params))
{
    setObjectName(QStringLiteral("customerListCard"));
    auto* body = new QWidget;
    auto* column = bareColumn(body, 14);
    m_search = new SearchField({.hint = QStringLiteral("Search by customer name or phone number..."),
                                   .onChanged = m_params.onSearch,
                                   .name = QStringLiteral("customersSearch")},
        body);
    // Adding customers is not offered on the till yet; the button is there
    // and does nothing.
    m_add = new HeaderButton(
        appIcon(AppIcon::add), QStringLiteral("Add Customer"), true, [] {}, body);
    m_add->setObjectName(QStringLiteral("customersAdd"));
    m_searchRow = new QBoxLayout(QBoxLayout::LeftToRight);
    m_searchRow->setSpacing(12);
    m_searchRow->addWidget(m_search, 1);
    m_searchRow->addWidget(m_add);
    column->addLayout(m_searchRow);

    // Kept as a plain QWidget because its class is local to this file and unknown to the header.
    // setContent() casts it back, so nothing else may be stored in this member.
    m_tabsRow = new CustomerTabsRow(m_params.onTab, body);
    m_tabsRow->setObjectName(QStringLiteral("customerTabs"));
    column->addWidget(m_tabsRow);

    m_table = new CustomerTable(m_params.onTap, body);
    column->addWidget(m_table, 1);
    setChild(body);
    // Starts with no rows, zero counts and "All Customers" selected, so the card is in a complete
    // state before the owner supplies data.
    setContent({}, {0, 0, 0, 0}, std::nullopt, customers::listMessage(false, false, false));
}

// Replaces all that is shown, so the caller passes the full state each time, not a change to it.
// The message goes in before the rows, so the table has the matching text when its list changes.
void CustomerListCard::setContent(const QList<Customer>& customers, const std::array<qint64, 4>& counts,
    std::optional<CustomerType> tab, const QString& message)
{
    static_cast<CustomerTabsRow*>(m_tabsRow)->setTabs(counts, tab);
    m_table->setMessage(message);
    m_table->setCustomers(customers);
}

void CustomerListCard::resizeEvent(QResizeEvent* event)
{
    AppCard::resizeEvent(event);
    arrange();
}

void CustomerListCard::arrange()
{
    const bool beside = customers::searchButtonBeside(width());
    // Turning the row keeps the same two widgets in the same order: the button moves from the
    // right of the search field to below it. The row stays left to right until the first resize.
    m_searchRow->setDirection(beside ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
}

} // namespace pos

#include "customer_list_card.moc"
