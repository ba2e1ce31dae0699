#include "pages/customers/customer_table.h"

#include "pages/customers/customers_rules.h"
#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "theme/brand_x.h"
#include "theme/text_style.h"
#include "theme/tone_colors.h"
#include "utils/fmt.h"
#include "widgets/controls/initials_avatar.h"
#include "widgets/controls/tinted_pill.h"

#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QStyledItemDelegate>

namespace pos {

namespace {

struct CustomerColumn {
    const char* label;
    int flex;
    bool centred;
};

constexpr CustomerColumn kCustomerColumns[] = {
    {"#", 1, false},
    {"Customer", 6, false},
    {"Phone", 4, false},
    {"Loyalty Points", 3, false},
    {"Credit Balance", 3, false},
    {"Total Orders", 3, false},
    {"Last Purchase", 3, false},
    {"Actions", 2, true},
};

enum CustomerColumnIndex { cPosition, cCustomer, cPhone, cPoints, cCredit, cOrders, cLast, cActions };

std::vector<ListColumn<Customer>> customerColumns()
{
    std::vector<ListColumn<Customer>> columns;
    const auto text = [](auto read) { return [read](const Customer& c) { return QVariant(read(c)); }; };
    columns.emplace_back(QString::fromUtf8(kCustomerColumns[cPosition].label), [](const Customer&) { return QVariant(); });
    columns.emplace_back(QString::fromUtf8(kCustomerColumns[cCustomer].label), text([](const Customer& c) { return c.name; }));
    columns.emplace_back(QString::fromUtf8(kCustomerColumns[cPhone].label), text([](const Customer& c) { return c.phone; }));
    columns.emplace_back(QString::fromUtf8(kCustomerColumns[cPoints].label),
        text([](const Customer& c) { return customers::commas(c.loyaltyPoints); }));
    columns.emplace_back(
        QString::fromUtf8(kCustomerColumns[cCredit].label), text([](const Customer& c) { return Fmt::rupees(c.storeCredit); }));
    columns.emplace_back(QString::fromUtf8(kCustomerColumns[cOrders].label),
        text([](const Customer& c) { return QString::number(c.totalOrders); }));
    columns.emplace_back(QString::fromUtf8(kCustomerColumns[cLast].label), text([](const Customer& c) { return c.lastOrder; }));
    columns.emplace_back(QString::fromUtf8(kCustomerColumns[cActions].label), [](const Customer&) { return QVariant(); });
    return columns;
}

// The header's alignment per column ("Actions" centred).
class CustomerTableModel : public ListModel<Customer, QString> {
public:
    explicit CustomerTableModel(QObject* parent) :
        ListModel<Customer, QString>(
            customerColumns(), [](const Customer& c) { return c.id; }, parent)
    {
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole && section >= 0 && section < 8) {
            return QVariant::fromValue(
                Qt::Alignment((kCustomerColumns[section].centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter));
        }
        return ListModel<Customer, QString>::headerData(section, orientation, role);
    }
};

// Paints a customer row's cells; the row's position comes from the view.
class CustomerRowDelegate : public QStyledItemDelegate {
public:
    CustomerRowDelegate(const CustomerTableModel* model, QTableView* view) :
        QStyledItemDelegate(view), m_model(model), m_view(view)
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const Customer& c = m_model->at(index.row());
        const QRect cell = option.rect;
        const QRect inner = cell.adjusted(12, 0, -8, 0);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(AppColors::border());
        painter->drawLine(cell.bottomLeft(), cell.bottomRight());
        const QColor brand = BrandX::brand(m_view).primary;
        QFont body = AppTextStyles::body().withSize(14).font(option.font);
        painter->setFont(body);
        painter->setPen(AppColors::text());
        switch (index.column()) {
        case cPosition:
            painter->drawText(inner, Qt::AlignLeft | Qt::AlignVCenter, QString::number(index.row() + 1));
            break;
        case cCustomer:
            paintCustomer(painter, inner, c, brand, option.font);
            break;
        case cCredit:
            painter->setPen(customers::creditShowsGreen(c.storeCredit) ? AppColors::positive() : AppColors::text());
            drawElided(painter, inner, Fmt::rupees(c.storeCredit));
            break;
        case cActions: {
            const QPixmap more = tinted(appIcon(AppIcon::moreVertical), AppColors::secondaryText(), 20);
            const QRect at(QPoint(cell.center().x() - 10, cell.center().y() - 10), QSize(20, 20));
            painter->drawPixmap(at, more);
            break;
        }
        default:
            drawElided(painter, inner, index.data().toString());
            break;
        }
        painter->restore();
    }

private:
    static void drawElided(QPainter* painter, const QRect& rect, const QString& text)
    {
        painter->drawText(
            rect, Qt::AlignLeft | Qt::AlignVCenter, painter->fontMetrics().elidedText(text, Qt::ElideRight, rect.width()));
    }

    static void paintCustomer(QPainter* painter, const QRect& rect, const Customer& c, const QColor& brand, const QFont& base)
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
        const int width = qMax(0, rect.right() - left);
        QFont nameFont = AppTextStyles::bodyStrong().withSize(14).font(base);
        painter->setFont(nameFont);
        painter->setPen(AppColors::text());
        const QRect nameRect(left, rect.center().y() - 22, width, 22);
        drawElided(painter, nameRect, c.name);

        // The pills share what is left of the line and shrink to fit.
        // Measured as the pill paints itself: 12 px, medium, 20 px of padding.
        const QFont pillFont = TextStyle{AppColors::text(), 12, 500}.font(base);
        const QFontMetrics fm(pillFont);
        const QString segment = label(c.type);
        const int segmentWidth = fm.horizontalAdvance(segment) + 22;
        const int b2bWidth = fm.horizontalAdvance(QStringLiteral("B2B")) + 22;
        const int pillTop = rect.center().y() + 2;
        const int segmentShown = c.accountCode ? qMin(segmentWidth, qMax(0, width - b2bWidth - 6)) : qMin(segmentWidth, width);
        TintedPill::paintPill(*painter, QRect(left, pillTop, segmentShown, 20), segment, toQColor(color(c.type)), pillFont);
        if (c.accountCode) {
            const int b2bLeft = left + segmentShown + 6;
            TintedPill::paintPill(*painter, QRect(b2bLeft, pillTop, qMin(b2bWidth, qMax(0, rect.right() - b2bLeft)), 20),
                QStringLiteral("B2B"), brand, pillFont);
        }
    }

    static QColor toQColor(Rgb rgb) { return QColor(QRgb(rgb.value())); }

    const CustomerTableModel* m_model;
    QTableView* m_view;
};

} // namespace

QList<int> CustomerTable::columnWidths(int width)
{
    const int total = qMax(width, minimumTableWidth);
    int flexSum = 0;
    for (const CustomerColumn& c : kCustomerColumns) {
        flexSum += c.flex;
    }
    QList<int> widths;
    int used = 0;
    for (int i = 0; i < 8; ++i) {
        // The last column takes the rounding, so the row fills the width.
        const int w = i == 7 ? total - used : total * kCustomerColumns[i].flex / flexSum;
        widths.append(w);
        used += w;
    }
    return widths;
}

CustomerTable::CustomerTable(std::function<void(const Customer&)> onTap, QWidget* parent) :
    QTableView(parent), m_model(new CustomerTableModel(this)), m_message(new QLabel(viewport()))
{
    setObjectName(QStringLiteral("customersTable"));
    setModel(m_model);
    setItemDelegate(new CustomerRowDelegate(static_cast<CustomerTableModel*>(m_model), this));
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    setShowGrid(false);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(rowHeight);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setFixedHeight(44);
    horizontalHeader()->setStyleSheet(QStringLiteral("QHeaderView { background: %1; border: none; }"
                                                     "QHeaderView::section { background: %1; color: %2; border: none;"
                                                     " padding-left: 12px; padding-right: 8px; %3 }")
                                          .arg(AppColors::css(AppColors::page()), AppColors::css(AppColors::secondaryText()),
                                              AppTextStyles::label().withSize(13).css()));
    setStyleSheet(QStringLiteral("QTableView { background: transparent; border: none; }"));

    m_message->setObjectName(QStringLiteral("customersListMessage"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    AppTextStyles::muted().withSize(14).applyTo(m_message);

    connect(this, &QAbstractItemView::clicked, this, [this, onTap = std::move(onTap)](const QModelIndex& index) {
        if (index.isValid() && onTap) {
            onTap(m_model->at(index.row()));
        }
    });
}

void CustomerTable::setCustomers(const QList<Customer>& customers)
{
    m_model->setItems(customers);
    m_message->setVisible(customers.isEmpty());
    // Positions are painted from the row, so a reordered list repaints whole.
    viewport()->update();
}

void CustomerTable::setMessage(const QString& message) { m_message->setText(message); }

QString CustomerTable::message() const
{
    return m_message->isVisible() || m_model->rowCount() == 0 ? m_message->text() : QString();
}

void CustomerTable::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    fitColumns();
    placeMessage();
}

void CustomerTable::fitColumns()
{
    const QList<int> widths = columnWidths(viewport()->width());
    for (int i = 0; i < widths.size(); ++i) {
        setColumnWidth(i, widths[i]);
    }
}

void CustomerTable::placeMessage() { m_message->setGeometry(0, 0, viewport()->width(), qMin(viewport()->height(), 160)); }

} // namespace pos
