/*
 * Builds the whole view of one customer in the constructor, from top to bottom, as a single column
 * inside a vertical scroll area. The helpers above the class each make one piece and hand it back
 * for the column to place, while empty contact details, notes and a missing business account leave
 * their piece out. The Edit button and the stat tiles are the parts whose place depends on the
 * width. arrange() puts them into their grids, first at the end of construction and then whenever
 * a resize crosses the wide limit, with m_wide remembering which form is in place.
 */
#include "pages/customers/customer_detail_card.h"

#include "pages/customers/customers_rules.h"
#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "theme/brand_x.h"
#include "theme/text_style.h"
#include "theme/tone_colors.h"
#include "utils/fmt.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/controls/elided_label.h"
#include "widgets/controls/fit_label.h"
#include "widgets/controls/flow_layout.h"
#include "widgets/controls/header_button.h"
#include "widgets/controls/initials_avatar.h"
#include "widgets/controls/tinted_pill.h"
#include "widgets/controls/view_all_link.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace pos {

namespace {

// A QColor made from a QRgb ignores the alpha bits, so the result is opaque whatever the top byte
// holds.
QColor rgbColor(Rgb rgb) { return QColor(QRgb(rgb.value())); }

// The label is fixed to the icon's size, so a layout with room to spare cannot stretch it and push
// the text beside it away.
QLabel* iconLabel(AppIcon icon, const QColor& color, int size, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setPixmap(tinted(appIcon(icon), color, size));
    l->setFixedSize(size, size);
    return l;
}

// A box washed in a colour with a border of it (the stat tiles, the
// business block).
class WashedBox : public QFrame {
    Q_OBJECT
public:
    // ink gives both the wash and the border their colour. Passing std::nullopt as edge leaves the
    // border out, as the business block does.
    WashedBox(QColor ink, TintLevel fill, std::optional<TintLevel> edge, QWidget* parent) :
        QFrame(parent), m_ink(ink), m_fill(fill), m_edge(edge)
    {
    }

protected:
    // Replaces QFrame's own painting without calling it, so a frame shape set on the box would not
    // show.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(m_edge ? QPen(AppColors::withAlpha(m_ink, 0.18), 1) : Qt::NoPen);
        p.setBrush(tintOf(m_ink, m_fill));
        // A 1 px pen is drawn half on each side of its path. Moving the path in by half a pixel
        // keeps the border inside the widget: in a box 100 px wide the path runs from 0.5 to 99.5
        // and the stroke covers 0 to 100. Without this the outer half would be cut off and the
        // line would look blurred.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    }

private:
    QColor m_ink;
    TintLevel m_fill;
    std::optional<TintLevel> m_edge;
};

// Returns the tile without a parent. It gets one when arrange() adds it to the tile grid, which by
// then belongs to the body's layout.
QWidget* statTile(const QString& label, const QString& value, AppIcon icon, QColor ink, const char* name)
{
    auto* tile = new WashedBox(ink, TintLevel::Row, TintLevel::Edge, nullptr);
    tile->setObjectName(QString::fromLatin1(name));
    tile->setFixedHeight(92);
    auto* column = new QVBoxLayout(tile);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(4);
    column->addWidget(iconLabel(icon, ink, 20, tile));
    auto* v = new FitLabel(value, tile);
    // Each tile's value label has this same name, so a lookup has to start from the tile, whose
    // own name tells it apart.
    v->setObjectName(QStringLiteral("value"));
    AppTextStyles::figure().withSize(18).applyTo(v);
    auto* l = new FitLabel(label, tile);
    AppTextStyles::muted().withSize(12).applyTo(l);
    column->addWidget(v);
    column->addWidget(l);
    return tile;
}

// Returns the row without a parent: the layout it is added to adopts it. The text takes all the
// spare width and wraps, so a long address makes the row taller, not wider.
QWidget* infoRow(AppIcon icon, const QString& text, const char* name)
{
    auto* row = new QWidget;
    row->setObjectName(QString::fromLatin1(name));
    // Must stay a horizontal box layout: the address row casts it back to QHBoxLayout to append
    // the map chip.
    auto* line = bareRow(row, 10);
    line->addWidget(iconLabel(icon, AppColors::secondaryText(), 18, row));
    auto* t = new QLabel(text, row);
    t->setObjectName(QStringLiteral("text"));
    t->setWordWrap(true);
    AppTextStyles::body().withSize(14).applyTo(t);
    line->addWidget(t, 1);
    return row;
}

QLabel* heading(const QString& text, QWidget* parent)
{
    auto* h = new QLabel(text, parent);
    AppTextStyles::cardTitle().withSize(15).applyTo(h);
    return h;
}

// Call it with a business account that is present; the constructor tests the optional before it
// dereferences it.
QWidget* businessBlock(const CustomerBusiness& b, const QColor& brand)
{
    auto* box = new WashedBox(brand, TintLevel::Row, std::nullopt, nullptr);
    box->setObjectName(QStringLiteral("customerBusiness"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(8);
    auto* top = new QHBoxLayout;
    top->addWidget(heading(QStringLiteral("Business account"), box), 1);
    const bool onHold = customers::isOnHold(b);
    // A hold takes the place of the account code in the pill, text and colour both, so the code is
    // not shown in the pill while the account is on hold.
    auto* pill = new TintedPill(onHold ? QStringLiteral("On hold") : b.accountCode, onHold ? AppColors::offline() : brand, box);
    pill->setObjectName(QStringLiteral("customerBusinessPill"));
    top->addWidget(pill);
    column->addLayout(top);
    for (const customers::BusinessLine& line : customers::businessLines(b)) {
        auto* row = new QWidget(box);
        row->setObjectName(QStringLiteral("customerBusinessLine"));
        auto* kv = bareRow(row);
        auto* label = new QLabel(line.label, row);
        label->setObjectName(QStringLiteral("label"));
        AppTextStyles::muted().withSize(13).applyTo(label);
        auto* value = new QLabel(line.value, row);
        value->setObjectName(QStringLiteral("value"));
        value->setWordWrap(true);
        // Lines with any other ink keep the plain strong style. The colour has to be settled
        // before applyTo(), which is called once for the finished style.
        TextStyle style = AppTextStyles::bodyStrong().withSize(13);
        if (line.ink == customers::BusinessLine::Ink::overdue) {
            style = style.withColor(AppColors::negative());
        } else if (line.ink == customers::BusinessLine::Ink::onHold) {
            style = style.withColor(AppColors::offline());
        }
        style.applyTo(value);
        // Each line is a row with its own layout, so nothing ties the columns together but this
        // shared 4 to 6 split. Change it for all lines or the values no longer line up.
        kv->addWidget(label, 4);
        kv->addWidget(value, 6);
        column->addWidget(row);
    }
    auto* note = new QLabel(QStringLiteral("Payments they make are recorded in the portal (Wholesale)."), box);
    note->setWordWrap(true);
    AppTextStyles::caption().applyTo(note);
    column->addWidget(note);
    return box;
}

// Makes the head row and the bill rows alike. cells must hold at least four strings, because the
// loop reads indexes 0 to 3 without looking at the size.
QWidget* billRow(const QStringList& cells, bool header, QWidget* parent)
{
    auto* row = new QFrame(parent);
    if (header) {
        row->setProperty("role", "detailBox");
    }
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(10, 8, 10, 8);
    // Shares of 12 for number, date, items and total. With 240 px left after margins and spacing
    // that is about 20, 80, 60 and 80. Head and bills use the same shares, which is what keeps
    // their columns in line.
    const int stretch[] = {1, 4, 3, 4};
    for (int i = 0; i < 4; ++i) {
        auto* l = new QLabel(cells[i], row);
        const TextStyle style = header ? AppTextStyles::label().withSize(12)
            : i == 3                   ? AppTextStyles::bodyStrong().withSize(13)
                                       : AppTextStyles::body().withSize(13);
        style.applyTo(l);
        // Holds for the head row too, so "Total Amount" ends at the same right edge as the amounts
        // below it.
        if (i == 3) {
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
        line->addWidget(l, stretch[i]);
    }
    return row;
}

} // namespace

// The customer's values are copied into labels here and the customer itself is not kept, so a
// later change to it does not reach this card.
CustomerDetailCard::CustomerDetailCard(const Customer& c, QWidget* parent) :
    AppCard(nullptr, {1, 1, 1, 1}, AppColors::card(), AppColors::border(), parent)
{
    setObjectName(QStringLiteral("customerDetailCard"));
    setProperty("customerId", c.id);
    // Read once, while building. The segment pill has its own colour from the customer's type;
    // this one is for the map icon and the business block.
    const QColor brand = BrandX::brand(parent).primary;

    auto* scroll = new QScrollArea;
    // The body follows the viewport's width, so wrapped labels break to fit it. That is what lets
    // the horizontal bar stay off.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Three levels are cleared: the scroll area, its viewport and the body inside that.
    // setWidget() switches background filling on for the widget it takes, so the body needs this
    // rule for the card's own colour to show through.
    scroll->setStyleSheet(
        QStringLiteral("QScrollArea, QScrollArea > QWidget, QScrollArea > QWidget > QWidget { background: transparent; }"));
    scroll->viewport()->setAutoFillBackground(false);
    auto* body = new QWidget;
    body->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(14);

    // Header: avatar, name with the segment pill, phone; "Edit" does nothing yet.
    m_header = new QGridLayout;
    m_header->setHorizontalSpacing(14);
    m_header->setVerticalSpacing(10);
    auto* avatar = new InitialsAvatar(c.initials(), 68, true, std::nullopt, body);
    avatar->setObjectName(QStringLiteral("customerAvatar"));
    auto* who = new QWidget(body);
    auto* whoColumn = bareColumn(who, 4);
    auto* nameLine = new QWidget(who);
    auto* flow = new FlowLayout(8, 4, nameLine);
    auto* name = new QLabel(c.name, nameLine);
    name->setObjectName(QStringLiteral("customerName"));
    AppTextStyles::cardTitle().withSize(20).applyTo(name);
    flow->addWidget(name);
    auto* segment = new TintedPill(label(c.type), rgbColor(color(c.type)), nameLine);
    segment->setObjectName(QStringLiteral("customerSegment"));
    flow->addWidget(segment);
    whoColumn->addWidget(nameLine);
    auto* phone = new QLabel(c.phone, who);
    AppTextStyles::muted().withSize(14).applyTo(phone);
    whoColumn->addWidget(phone);
    auto* edit = new HeaderButton(
        appIcon(AppIcon::pencil), QStringLiteral("Edit"), false, [] {}, body);
    edit->setObjectName(QStringLiteral("customerEdit"));
    // Not placed in the header here. arrange() chooses the cell; until then the button is just a
    // child of the body.
    m_edit = edit;
    m_header->addWidget(avatar, 0, 0, Qt::AlignTop);
    m_header->addWidget(who, 0, 1);
    // The name column takes the spare width, which pushes Edit to the right edge when it sits in
    // column 2.
    m_header->setColumnStretch(1, 1);
    column->addLayout(m_header);

    m_tiles = new QGridLayout;
    m_tiles->setSpacing(10);
    // The order here is the order on screen, since arrange() works out each tile's cell from its
    // index. The tiles have no parent yet, so they depend on that call to be adopted and shown.
    m_tileWidgets = {
        statTile(QStringLiteral("Loyalty Points"), customers::commas(c.loyaltyPoints), AppIcon::star, AppColors::amber(),
            "customerPoints"),
        statTile(QStringLiteral("Credit Balance"), Fmt::rupees(c.storeCredit), AppIcon::wallet, AppColors::positive(),
            "customerCredit"),
        statTile(QStringLiteral("Total Orders"), QString::number(c.totalOrders), AppIcon::shoppingBag, AppColors::defaultBlue(),
            "customerOrders"),
        statTile(QStringLiteral("Last Purchase"), c.lastOrder, AppIcon::calendar, AppColors::violet(), "customerLastPurchase"),
    };
    column->addLayout(m_tiles);

    column->addWidget(heading(QStringLiteral("Customer Information"), body));
    column->addWidget(infoRow(AppIcon::person, c.name, "customerInfoName"));
    column->addWidget(infoRow(AppIcon::phone, c.phone, "customerInfoPhone"));
    // Email and address are left out when empty, while the name and phone rows are made in any
    // case.
    if (!c.email.isEmpty()) {
        column->addWidget(infoRow(AppIcon::mail, c.email, "customerInfoEmail"));
    }
    if (!c.address.isEmpty()) {
        QWidget* address = infoRow(AppIcon::mapPin, c.address, "customerInfoAddress");
        // A chip without a destination: the till has no map to open.
        auto* map = new QWidget(address);
        map->setObjectName(QStringLiteral("customerViewOnMap"));
        auto* chip = new QHBoxLayout(map);
        chip->setContentsMargins(8, 2, 8, 2);
        chip->setSpacing(4);
        chip->addWidget(iconLabel(AppIcon::mapPin, brand, 14, map));
        auto* mapText = new QLabel(QStringLiteral("View on Map"), map);
        AppTextStyles::linkOf(body).withSize(12).applyTo(mapText);
        chip->addWidget(mapText);
        // The chip gets no stretch, so the address text keeps the spare width, and the top
        // alignment holds the chip at the first line when the address wraps.
        static_cast<QHBoxLayout*>(address->layout())->addWidget(map, 0, Qt::AlignTop);
        column->addWidget(address);
    }
    if (!c.notes.isEmpty()) {
        auto* notesHead = new QWidget(body);
        auto* nh = bareRow(notesHead);
        nh->addWidget(iconLabel(AppIcon::document, AppColors::secondaryText(), 18, notesHead));
        nh->addWidget(heading(QStringLiteral("Notes"), notesHead), 1);
        column->addWidget(notesHead);
        auto* notes = new QLabel(c.notes, body);
        notes->setObjectName(QStringLiteral("customerNotes"));
        notes->setProperty("role", "detailBox");
        notes->setWordWrap(true);
        notes->setMargin(10);
        AppTextStyles::muted().withSize(13).applyTo(notes);
        column->addWidget(notes);
    }
    if (c.business) {
        column->addWidget(businessBlock(*c.business, brand));
    }

    auto* billsHead = new QHBoxLayout;
    billsHead->addWidget(heading(QStringLiteral("Recent Transactions"), body), 1);
    billsHead->addWidget(new ViewAllLink(QStringLiteral("View All"), body));
    column->addLayout(billsHead);
    auto* bills = new QWidget(body);
    bills->setObjectName(QStringLiteral("customerBills"));
    auto* billColumn = bareColumn(bills, 0);
    billColumn->addWidget(billRow(
        {QStringLiteral("#"), QStringLiteral("Date"), QStringLiteral("Items"), QStringLiteral("Total Amount")}, true, bills));
    // Counts the rows from 1 in the order the bills are given; it is not a bill number. The
    // increment comes before the use, so the first bill shows 1.
    int position = 0;
    for (const CustomerTransaction& bill : c.recentBills) {
        QWidget* row = billRow(
            {QString::number(++position), bill.date, customers::itemsText(bill.items), Fmt::rupees(bill.total)}, false, bills);
        row->setObjectName(QStringLiteral("customerBill"));
        billColumn->addWidget(row);
    }
    // The head row stays above this text, so an empty list still shows its columns.
    if (c.recentBills.isEmpty()) {
        auto* none = new QLabel(QStringLiteral("No transactions yet"), bills);
        none->setObjectName(QStringLiteral("customerNoBills"));
        none->setMargin(10);
        AppTextStyles::muted().withSize(13).applyTo(none);
        billColumn->addWidget(none);
    }
    column->addWidget(bills);
    // Takes up the height left over in a tall card. Without it the sections would be spread apart.
    column->addStretch(1);

    // Comes after the body has its layout: Qt asks for the layout to be in place before
    // setWidget(), or the contents may not become visible.
    scroll->setWidget(body);
    setChild(scroll);
    // m_wide starts at -1, which equals neither form, so this first call gets past the early
    // return and places the button and the tiles.
    arrange();
}

void CustomerDetailCard::resizeEvent(QResizeEvent* event)
{
    AppCard::resizeEvent(event);
    arrange();
}

// Safe to call at any width and any number of times: it does nothing unless the form has changed.
void CustomerDetailCard::arrange()
{
    const int wide = customers::detailWide(width()) ? 1 : 0;
    if (wide == m_wide) {
        return;
    }
    m_wide = wide;
    // removeWidget() takes the button out of the grid but leaves it alive with its parent. On the
    // first call it is not in the grid yet and nothing happens.
    m_header->removeWidget(m_edit);
    if (wide) {
        m_header->addWidget(m_edit, 0, 2, Qt::AlignTop);
    } else {
        // In the narrow form the button has a row to itself under the avatar and name, spanning
        // both of their columns.
        m_header->addWidget(m_edit, 1, 0, 1, 2, Qt::AlignLeft);
    }
    // All tiles come out before any goes back, so no tile is left in a cell of the old form while
    // another is put there.
    for (QWidget* tile : m_tileWidgets) {
        m_tiles->removeWidget(tile);
    }
    const int perLine = wide ? 4 : 2;
    for (int i = 0; i < m_tileWidgets.size(); ++i) {
        // Tile 3 goes to row 0, column 3 with four in a line, and to row 1, column 1 with two.
        m_tiles->addWidget(m_tileWidgets[i], i / perLine, i % perLine);
    }
    // Goes over all four columns, not just those in use. A grid keeps the stretch of an emptied
    // column, so after a change from wide to narrow columns 2 and 3 would still claim half the
    // width.
    for (int i = 0; i < 4; ++i) {
        m_tiles->setColumnStretch(i, i < perLine ? 1 : 0);
    }
}

} // namespace pos

#include "customer_detail_card.moc"
