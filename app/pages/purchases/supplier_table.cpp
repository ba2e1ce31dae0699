#include "pages/purchases/supplier_table.h"

#include "models/tone.h"
#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "theme/brand_x.h"
#include "theme/text_style.h"
#include "utils/fmt.h"
#include "widgets/controls/initials_avatar.h"
#include "widgets/controls/tinted_pill.h"

#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QStyledItemDelegate>

namespace pos {

namespace {

struct SupplierColumn {
    const char* label;
    int flex;
    bool centred;
};

constexpr SupplierColumn kSupplierColumns[] = {
    {"#", 1, false},
    {"Supplier", 6, false},
    {"Contact", 4, false},
    {"Outstanding", 3, false},
    {"Last Supply", 3, false},
    {"Status", 5, false},
    {"Actions", 2, true},
};
constexpr int kSupplierColumnCount = 7;

enum SupplierColumnIndex { sPosition, sSupplier, sContact, sOutstanding, sLastSupply, sStatus, sActions };

// The avatars take these in turn, by position.
QColor supplierAvatarColor(int row)
{
    constexpr Tone tones[] = {Tone::info, Tone::success, Tone::accent, Tone::warning, Tone::attention};
    return QColor(QRgb(toneRgb(tones[row % 5]).value()));
}

std::vector<ListColumn<Supplier>> supplierColumns()
{
    std::vector<ListColumn<Supplier>> columns;
    const auto text = [](auto read) { return [read](const Supplier& s) { return QVariant(read(s)); }; };
    const auto name = [](int i) { return QString::fromUtf8(kSupplierColumns[i].label); };
    columns.emplace_back(name(sPosition), [](const Supplier&) { return QVariant(); });
    columns.emplace_back(name(sSupplier), text([](const Supplier& s) { return s.name; }));
    columns.emplace_back(name(sContact), text([](const Supplier& s) { return s.phone; }));
    columns.emplace_back(name(sOutstanding), text([](const Supplier& s) { return Fmt::rupees(s.outstanding); }));
    columns.emplace_back(name(sLastSupply), text([](const Supplier& s) { return s.lastSupply; }));
    columns.emplace_back(
        name(sStatus), text([](const Supplier& s) { return s.active ? QStringLiteral("Active") : QStringLiteral("Inactive"); }));
    columns.emplace_back(name(sActions), [](const Supplier&) { return QVariant(); });
    return columns;
}

class SupplierTableModel : public ListModel<Supplier, QString> {
public:
    explicit SupplierTableModel(QObject* parent) :
        ListModel<Supplier, QString>(
            supplierColumns(), [](const Supplier& s) { return s.id; }, parent)
    {
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole && section >= 0 && section < kSupplierColumnCount) {
            return QVariant::fromValue(
                Qt::Alignment((kSupplierColumns[section].centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter));
        }
        return ListModel<Supplier, QString>::headerData(section, orientation, role);
    }
};

class SupplierRowDelegate : public QStyledItemDelegate {
public:
    SupplierRowDelegate(const SupplierTableModel* model, SupplierTable* view) :
        QStyledItemDelegate(view), m_model(model), m_view(view)
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const Supplier& s = m_model->at(index.row());
        const QRect cell = option.rect;
        const QRect inner = cell.adjusted(12, 0, -8, 0);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        if (m_view->shownId() == s.id) {
            painter->fillRect(cell, AppColors::withAlpha(BrandX::brand(m_view).primary, 0.04));
        }
        painter->setPen(AppColors::border());
        painter->drawLine(cell.bottomLeft(), cell.bottomRight());
        const QFont body = AppTextStyles::body().withSize(14).font(option.font);
        const QFont strong = AppTextStyles::bodyStrong().withSize(14).font(option.font);
        const QFont small = AppTextStyles::muted().withSize(12).font(option.font);
        painter->setFont(body);
        painter->setPen(AppColors::text());
        switch (index.column()) {
        case sPosition:
            painter->drawText(inner, Qt::AlignLeft | Qt::AlignVCenter, QString::number(index.row() + 1));
            break;
        case sSupplier: {
            const QRect avatar(inner.left(), inner.center().y() - 22, 44, 44);
            paintAvatar(painter, avatar, s.initials(), supplierAvatarColor(index.row()), option.font);
            const QRect text = inner.adjusted(56, 0, 0, 0);
            painter->setFont(strong);
            painter->setPen(AppColors::text());
            drawElided(painter, QRect(text.left(), text.top(), text.width(), text.height() / 2 - 1), s.name,
                Qt::AlignLeft | Qt::AlignBottom);
            painter->setFont(small);
            painter->setPen(AppColors::secondaryText());
            drawElided(painter, QRect(text.left(), text.center().y() + 3, text.width(), text.height() / 2 - 3), s.code,
                Qt::AlignLeft | Qt::AlignTop);
            break;
        }
        case sContact: {
            const QPixmap phone = tinted(appIcon(AppIcon::phone), AppColors::secondaryText(), 16);
            painter->drawPixmap(QRect(inner.left(), inner.center().y() - 8, 16, 16), phone);
            drawElided(painter, inner.adjusted(22, 0, 0, 0), s.phone, Qt::AlignLeft | Qt::AlignVCenter);
            break;
        }
        case sOutstanding:
            painter->setFont(strong);
            painter->setPen(s.outstanding > 0 ? AppColors::negative() : AppColors::text());
            drawElided(painter, inner, Fmt::rupees(s.outstanding), Qt::AlignLeft | Qt::AlignVCenter);
            break;
        case sStatus: {
            const QFont pillFont = TextStyle{AppColors::text(), 12, 500}.font(option.font);
            const QString label = s.active ? QStringLiteral("Active") : QStringLiteral("Inactive");
            const QColor ink = s.active ? AppColors::positive() : AppColors::negative();
            const int w = qMin(inner.width(), QFontMetrics(pillFont).horizontalAdvance(label) + 22);
            TintedPill::paintPill(*painter, QRect(inner.left(), inner.center().y() - 11, w, 22), label, ink, pillFont);
            break;
        }
        case sActions: {
            const QPixmap more = tinted(appIcon(AppIcon::moreVertical), AppColors::secondaryText(), 20);
            painter->drawPixmap(QRect(QPoint(cell.center().x() - 10, cell.center().y() - 10), QSize(20, 20)), more);
            break;
        }
        default:
            drawElided(painter, inner, index.data().toString(), Qt::AlignLeft | Qt::AlignVCenter);
            break;
        }
        painter->restore();
    }

private:
    static void drawElided(QPainter* painter, const QRect& rect, const QString& text, Qt::Alignment align)
    {
        painter->drawText(rect, align, painter->fontMetrics().elidedText(text, Qt::ElideRight, rect.width()));
    }

    // The rounded-square avatar, drawn as InitialsAvatar draws it.
    static void paintAvatar(QPainter* painter, const QRect& rect, const QString& initials, const QColor& color, const QFont& base)
    {
        QPainterPath path;
        const double radius = InitialsAvatar::cornerRadiusFor(rect.width());
        path.addRoundedRect(QRectF(rect), radius, radius);
        painter->fillPath(path, AppColors::withAlpha(color, InitialsAvatar::backgroundAlpha));
        QFont font = base;
        font.setPixelSize(qRound(InitialsAvatar::fontSizeFor(rect.width())));
        font.setBold(true);
        painter->setFont(font);
        painter->setPen(color);
        painter->drawText(rect, Qt::AlignCenter, initials);
    }

    const SupplierTableModel* m_model;
    SupplierTable* m_view;
};

} // namespace

QList<int> SupplierTable::columnWidths(int width)
{
    const int total = qMax(width, minimumTableWidth);
    int flexSum = 0;
    for (const SupplierColumn& c : kSupplierColumns) {
        flexSum += c.flex;
    }
    QList<int> widths;
    int used = 0;
    for (int i = 0; i < kSupplierColumnCount; ++i) {
        const int w = i == kSupplierColumnCount - 1 ? total - used : total * kSupplierColumns[i].flex / flexSum;
        widths.append(w);
        used += w;
    }
    return widths;
}

SupplierTable::SupplierTable(std::function<void(const Supplier&)> onTap, QWidget* parent) :
    QTableView(parent), m_model(new SupplierTableModel(this)), m_message(new QLabel(this))
{
    setObjectName(QStringLiteral("suppliersTable"));
    setModel(m_model);
    setItemDelegate(new SupplierRowDelegate(static_cast<SupplierTableModel*>(m_model), this));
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

    m_message->setObjectName(QStringLiteral("suppliersEmptyText"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    AppTextStyles::muted().withSize(14).applyTo(m_message);

    connect(this, &QAbstractItemView::clicked, this, [this, onTap = std::move(onTap)](const QModelIndex& index) {
        if (index.isValid() && onTap) {
            onTap(m_model->at(index.row()));
        }
    });
}

void SupplierTable::setSuppliers(const QList<Supplier>& suppliers, const std::optional<QString>& shownId)
{
    m_shownId = shownId;
    m_model->setItems(suppliers);
    m_message->setVisible(suppliers.isEmpty());
    // Positions and the tint are painted from the row: repaint whole.
    viewport()->update();
}

void SupplierTable::setMessage(const QString& message) { m_message->setText(message); }

QString SupplierTable::message() const { return m_model->rowCount() == 0 ? m_message->text() : QString(); }

void SupplierTable::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    fitColumns();
    m_message->setGeometry(0, headerHeight, width(), qMax(0, qMin(height() - headerHeight, 200)));
}

void SupplierTable::fitColumns()
{
    const QList<int> widths = columnWidths(viewport()->width());
    for (int i = 0; i < widths.size(); ++i) {
        setColumnWidth(i, widths[i]);
    }
}

} // namespace pos
