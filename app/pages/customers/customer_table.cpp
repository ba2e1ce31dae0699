/*
 * Supplies the customers' columns and cell painting to the general record table. customerColumns()
 * says what text each cell holds, and the constructor pairs those columns with widths and kinds.
 * Most cells go through the table's own drawing; the customer cell is painted here with avatar,
 * name and pills, and the credit cell changes the pen first. Rows live in m_model, which
 * setCustomers() fills and which both painting and taps read by row number.
 */
#include "pages/customers/customer_table.h"

#include "pages/customers/customers_rules.h"
#include "theme/app_colors.h"
#include "theme/brand_x.h"
#include "theme/text_style.h"
#include "theme/tone_colors.h"
#include "utils/fmt.h"
#include "widgets/controls/initials_avatar.h"
#include "widgets/controls/tinted_pill.h"

#include <QPainter>

namespace pos {

namespace {

// Starts at 1 because column 0 holds the row number. The values are compared with the painted
// column, so they must follow the order in customerColumns().
enum CustomerColumnIndex { cCustomer = 1, cPhone, cPoints, cCredit };

// The eight entries pair by position with the .columns list in the constructor, so a column added
// or moved here must be added or moved there too.
std::vector<ListColumn<Customer>> customerColumns()
{
    std::vector<ListColumn<Customer>> columns;
    // Wraps a function that reads one value from a customer into the QVariant getter a column
    // takes. The first and last columns have no value to read and return an empty QVariant.
    const auto text = [](auto read) { return [read](const Customer& c) { return QVariant(read(c)); }; };
    columns.emplace_back(QStringLiteral("#"), [](const Customer&) { return QVariant(); });
    columns.emplace_back(QStringLiteral("Customer"), text([](const Customer& c) { return c.name; }));
    columns.emplace_back(QStringLiteral("Phone"), text([](const Customer& c) { return c.phone; }));
    columns.emplace_back(
        QStringLiteral("Loyalty Points"), text([](const Customer& c) { return customers::commas(c.loyaltyPoints); }));
    columns.emplace_back(QStringLiteral("Credit Balance"), text([](const Customer& c) { return Fmt::rupees(c.storeCredit); }));
    columns.emplace_back(QStringLiteral("Total Orders"), text([](const Customer& c) { return QString::number(c.totalOrders); }));
    columns.emplace_back(QStringLiteral("Last Purchase"), text([](const Customer& c) { return c.lastOrder; }));
    columns.emplace_back(QStringLiteral("Actions"), [](const Customer&) { return QVariant(); });
    return columns;
}

QColor customerInk(Rgb rgb) { return QColor(QRgb(rgb.value())); }

// Paints within rect and shortens the contents to its width; lines is the most lines the name may
// take.
void paintCustomerName(
    QPainter* painter, const QRect& rect, const Customer& c, const QColor& brand, const QFont& base, int lines)
{
    constexpr int size = 44;
    const QRectF avatar(rect.left(), rect.center().y() - size / 2.0, size, size);
    painter->setPen(Qt::NoPen);
    painter->setBrush(AppColors::withAlpha(brand, InitialsAvatar::backgroundAlpha));
    painter->drawEllipse(avatar);
    QFont initialsFont = base;
    initialsFont.setPixelSize(qRound(InitialsAvatar::fontSizeFor(size)));
    initialsFont.setWeight(QFont::Bold);
    painter->setFont(initialsFont);
    painter->setPen(brand);
    painter->drawText(avatar, Qt::AlignCenter, c.initials());

    const int left = rect.left() + size + 12;
    // What is left beside the avatar and its gap of 12: a cell of 220 leaves 164. The lower limit
    // of 0 keeps a very narrow cell from giving negative widths.
    const int width = qMax(0, rect.left() + rect.width() - left);
    // The name, wrapped when long, and the pills under it, centred together.
    const QFont nameFont = AppTextStyles::bodyStrong().withSize(14).font(base);
    const int lineHeight = QFontMetrics(nameFont).height();
    const QStringList nameLines = RecordCellPaint::wrapped(nameFont, c.name, width, lines);
    // The 24 is the gap of 4 and the pill of 20 under the name. Two lines of 18 make a block of
    // 60, which starts 30 above the centre.
    int top = rect.center().y() - (int(nameLines.size()) * lineHeight + 24) / 2;
    painter->setFont(nameFont);
    painter->setPen(AppColors::text());
    for (const QString& line : nameLines) {
        painter->drawText(QRect(left, top, width, lineHeight), Qt::AlignLeft | Qt::AlignVCenter, line);
        top += lineHeight;
    }

    // The pills share what is left of the line and shrink to fit.
    // Measured as the pill paints itself: 12 px, medium, 20 px of padding.
    const QFont pillFont = RecordCellPaint::pillFont(base);
    const QFontMetrics fm(pillFont);
    const QString segment = label(c.type);
    const int segmentWidth = fm.horizontalAdvance(segment) + 22;
    const int b2bWidth = fm.horizontalAdvance(QStringLiteral("B2B")) + 22;
    const int pillTop = top + 4;
    // With an account code the segment pill gives way first, so that B2B stays readable. At a
    // width of 100 with a B2B pill of 45, the segment gets at most 100 - 45 - 6 = 49.
    const int segmentShown = c.accountCode ? qMin(segmentWidth, qMax(0, width - b2bWidth - 6)) : qMin(segmentWidth, width);
    TintedPill::paintPill(*painter, QRect(left, pillTop, segmentShown, 20), segment, customerInk(color(c.type)), pillFont);
    if (c.accountCode) {
        const int b2bLeft = left + segmentShown + 6;
        TintedPill::paintPill(*painter, QRect(b2bLeft, pillTop, qMin(b2bWidth, qMax(0, rect.right() - b2bLeft)), 20),
            QStringLiteral("B2B"), brand, pillFont);
    }
}

} // namespace

// The model is made while the base is being built, before m_model exists, and is fetched back from
// model() afterwards. The lambdas read m_model through this, so they must not run until
// construction is done. onTap is called without a test and has to hold a function.
CustomerTable::CustomerTable(std::function<void(const Customer&)> onTap, QWidget* parent) :
    RecordTable(new ListModel<Customer, QString>(customerColumns(), [](const Customer& c) { return c.id; }),
        // Shares and a least width that keep every column head whole, the
        // name the most, on two lines when long. A narrower pane drops what
        // the detail's tiles show (the figures and the last purchase) before
        // the customer and phone scroll sideways.
        {.columns = {{.kind = CellKind::number, .flex = 12, .giveWay = 5}, {.flex = 110, .lines = 2}, {.flex = 72},
             {.flex = 62, .giveWay = 2}, {.flex = 62, .giveWay = 1}, {.flex = 54, .giveWay = 3},
             {.flex = 63, .giveWay = 4, .lines = 2}, {.kind = CellKind::more, .flex = 30, .align = Qt::AlignHCenter}},
            .onSelect = [this, onTap = std::move(onTap)](int row) { onTap(m_model->at(row)); },
            .rowHeight = 72,
            .minWidth = 940,
            .headerBand = 44,
            .choosable = false,
            .messageName = QStringLiteral("customersListMessage"),
            .paintCell =
                [this](const RecordCellPaint& c) {
                    const Customer& customer = m_model->at(c.row());
                    // This cell is painted completely here and returns, so the name is not drawn a
                    // second time by shown().
                    if (c.column() == cCustomer) {
                        paintCustomerName(c.painter, c.inner, customer, BrandX::brand(this).primary, c.base, c.lines);
                        return;
                    }
                    // Changes the pen and nothing else, then goes on to shown() like the ordinary
                    // cells.
                    if (c.column() == cCredit) {
                        c.painter->setPen(
                            customers::creditShowsGreen(customer.storeCredit) ? AppColors::positive() : AppColors::text());
                    }
                    c.shown();
                }},
        parent),
    m_model(static_cast<ListModel<Customer, QString>*>(model()))
{
    // Makes the table the model's owner, so the model is deleted along with it.
    m_model->setParent(this);
    setObjectName(QStringLiteral("customersTable"));
    // Lets move events arrive with no button pressed.
    setMouseTracking(true);
}

// Takes the whole list to show, not additions to the present one.
void CustomerTable::setCustomers(const QList<Customer>& customers)
{
    m_model->setItems(customers);
    // Positions are painted from the row, so a reordered list repaints whole.
    viewport()->update();
}

} // namespace pos
