#include "pages/purchases/purchase_table.h"

#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "theme/brand_x.h"
#include "theme/text_style.h"
#include "theme/tone_colors.h"
#include "utils/fmt.h"
#include "widgets/controls/tinted_pill.h"

#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QStyledItemDelegate>

namespace pos {

namespace {

struct PurchaseColumn {
    const char* label;
    int flex;
    bool centred;
};

constexpr PurchaseColumn kPurchaseColumns[] = {
    {"#", 1, false},
    {"PO Number", 4, false},
    {"Supplier", 5, false},
    {"Order Date", 3, false},
    {"Total Amount", 4, false},
    {"Payment Status", 4, false},
    {"Stock Received", 4, false},
    {"Actions", 2, true},
};

enum PurchaseColumnIndex { pPosition, pNumber, pSupplier, pDate, pTotal, pPayment, pStock, pActions };

QColor purchaseInk(Rgb rgb) { return QColor(QRgb(rgb.value())); }

std::vector<ListColumn<Purchase>> purchaseColumns()
{
    std::vector<ListColumn<Purchase>> columns;
    const auto text = [](auto read) { return [read](const Purchase& p) { return QVariant(read(p)); }; };
    const auto name = [](int i) { return QString::fromUtf8(kPurchaseColumns[i].label); };
    columns.emplace_back(name(pPosition), [](const Purchase&) { return QVariant(); });
    columns.emplace_back(name(pNumber), text([](const Purchase& p) { return p.poNumber; }));
    columns.emplace_back(name(pSupplier), text([](const Purchase& p) { return p.supplierName; }));
    columns.emplace_back(name(pDate), text([](const Purchase& p) { return p.orderDate; }));
    columns.emplace_back(name(pTotal), text([](const Purchase& p) { return Fmt::rupees(p.total()); }));
    columns.emplace_back(name(pPayment), text([](const Purchase& p) { return label(p.payment); }));
    columns.emplace_back(name(pStock), text([](const Purchase& p) { return label(p.stock); }));
    columns.emplace_back(name(pActions), [](const Purchase&) { return QVariant(); });
    return columns;
}

class PurchaseTableModel : public ListModel<Purchase, QString> {
public:
    explicit PurchaseTableModel(QObject* parent) :
        ListModel<Purchase, QString>(
            purchaseColumns(), [](const Purchase& p) { return p.id; }, parent)
    {
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole && section >= 0 && section < 8) {
            return QVariant::fromValue(
                Qt::Alignment((kPurchaseColumns[section].centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter));
        }
        return ListModel<Purchase, QString>::headerData(section, orientation, role);
    }
};

class PurchaseRowDelegate : public QStyledItemDelegate {
public:
    PurchaseRowDelegate(const PurchaseTableModel* model, PurchaseTable* view) :
        QStyledItemDelegate(view), m_model(model), m_view(view)
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const Purchase& p = m_model->at(index.row());
        const QRect cell = option.rect;
        const QRect inner = cell.adjusted(12, 0, -8, 0);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        if (m_view->shownId() == p.id) {
            painter->fillRect(cell, AppColors::withAlpha(BrandX::brand(m_view).primary, 0.04));
        }
        painter->setPen(AppColors::border());
        painter->drawLine(cell.bottomLeft(), cell.bottomRight());
        const QFont body = AppTextStyles::body().withSize(14).font(option.font);
        const QFont strong = AppTextStyles::bodyStrong().withSize(14).font(option.font);
        painter->setFont(body);
        painter->setPen(AppColors::text());
        const QFont pillFont = TextStyle{AppColors::text(), 12, 500}.font(option.font);
        const auto pill = [&](const QString& text, const QColor& ink) {
            const int w = qMin(inner.width(), QFontMetrics(pillFont).horizontalAdvance(text) + 22);
            TintedPill::paintPill(*painter, QRect(inner.left(), inner.center().y() - 11, w, 22), text, ink, pillFont);
        };
        switch (index.column()) {
        case pPosition:
            painter->drawText(inner, Qt::AlignLeft | Qt::AlignVCenter, QString::number(index.row() + 1));
            break;
        case pNumber:
        case pTotal:
            painter->setFont(strong);
            drawElided(painter, inner, index.data().toString());
            break;
        case pPayment:
            pill(label(p.payment), purchaseInk(color(p.payment)));
            break;
        case pStock:
            pill(label(p.stock), purchaseInk(color(p.stock)));
            break;
        case pActions: {
            const QPixmap more = tinted(appIcon(AppIcon::moreVertical), AppColors::secondaryText(), 20);
            painter->drawPixmap(QRect(QPoint(cell.center().x() - 10, cell.center().y() - 10), QSize(20, 20)), more);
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

    const PurchaseTableModel* m_model;
    PurchaseTable* m_view;
};

} // namespace

QList<int> PurchaseTable::columnWidths(int width)
{
    const int total = qMax(width, minimumTableWidth);
    int flexSum = 0;
    for (const PurchaseColumn& c : kPurchaseColumns) {
        flexSum += c.flex;
    }
    QList<int> widths;
    int used = 0;
    for (int i = 0; i < 8; ++i) {
        const int w = i == 7 ? total - used : total * kPurchaseColumns[i].flex / flexSum;
        widths.append(w);
        used += w;
    }
    return widths;
}

PurchaseTable::PurchaseTable(std::function<void(const Purchase&)> onTap, QWidget* parent) :
    QTableView(parent), m_model(new PurchaseTableModel(this)), m_message(new QLabel(this))
{
    setObjectName(QStringLiteral("purchasesTable"));
    setModel(m_model);
    setItemDelegate(new PurchaseRowDelegate(static_cast<PurchaseTableModel*>(m_model), this));
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    setShowGrid(false);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(rowHeight);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setFixedHeight(headerHeight);
    horizontalHeader()->setStyleSheet(QStringLiteral("QHeaderView { background: %1; border: none; }"
                                                     "QHeaderView::section { background: %1; color: %2; border: none;"
                                                     " padding-left: 12px; padding-right: 8px; %3 }")
                                          .arg(AppColors::css(AppColors::page()), AppColors::css(AppColors::secondaryText()),
                                              AppTextStyles::label().withSize(13).css()));
    setStyleSheet(QStringLiteral("QTableView { background: transparent; border: none; }"));

    m_message->setObjectName(QStringLiteral("purchasesListMessage"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    AppTextStyles::muted().withSize(14).applyTo(m_message);

    connect(this, &QAbstractItemView::clicked, this, [this, onTap = std::move(onTap)](const QModelIndex& index) {
        if (index.isValid() && onTap) {
            onTap(m_model->at(index.row()));
        }
    });
}

void PurchaseTable::setPurchases(const QList<Purchase>& purchases, const std::optional<QString>& shownId)
{
    m_shownId = shownId;
    m_model->setItems(purchases);
    m_message->setVisible(purchases.isEmpty());
    // Positions and the tint are painted from the row: repaint whole.
    viewport()->update();
}

void PurchaseTable::setMessage(const QString& message) { m_message->setText(message); }

QString PurchaseTable::message() const { return m_model->rowCount() == 0 ? m_message->text() : QString(); }

void PurchaseTable::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    fitColumns();
    // Centred in the room under the header.
    m_message->setGeometry(0, headerHeight, width(), qMax(0, qMin(height() - headerHeight, 200)));
}

void PurchaseTable::fitColumns()
{
    const QList<int> widths = columnWidths(viewport()->width());
    for (int i = 0; i < widths.size(); ++i) {
        setColumnWidth(i, widths[i]);
    }
}

} // namespace pos
