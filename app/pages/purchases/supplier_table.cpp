/*
 * Fills and paints the suppliers table. supplierColumns() tells the model which values and
 * headings the seven columns have, while paintSupplierCell() draws the cells by column number. The
 * model is keyed by supplier id, so setSuppliers() can swap the whole list and then find the row
 * to mark. A tap looks up the supplier in the model by its row and hands it to the caller's
 * callback; the shown id changes only through setSuppliers().
 */
#include "pages/purchases/supplier_table.h"

#include "models/tone.h"
#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "theme/text_style.h"
#include "utils/fmt.h"
#include "widgets/controls/initials_avatar.h"

#include <QPainter>
#include <QPainterPath>

namespace pos {

namespace {

// These are positions in supplierColumns(): "#" is column 0, so the names start at 1, and
// "Actions" is column 6 without a name. Moving a column means changing this enum, that function
// and the widths in the constructor together.
enum SupplierColumnIndex { sSupplier = 1, sContact, sOutstanding, sLastSupply, sStatus };

// The avatars take these in turn, by position.
QColor supplierAvatarColor(int row)
{
    // The 5 in the modulo must equal the length of this array. Row 7 gives 7 % 5 = 2, the accent
    // tone. The colour belongs to the position, so a supplier that moves in the list may change
    // colour.
    constexpr Tone tones[] = {Tone::info, Tone::success, Tone::accent, Tone::warning, Tone::attention};
    return QColor(QRgb(toneRgb(tones[row % 5]).value()));
}

QString supplierStatus(const Supplier& s) { return s.active ? QStringLiteral("Active") : QStringLiteral("Inactive"); }

std::vector<ListColumn<Supplier>> supplierColumns()
{
    std::vector<ListColumn<Supplier>> columns;
    // Wraps a reader of any return type so that its result goes out as a QVariant, which lets the
    // columns below return plain strings.
    const auto text = [](auto read) { return [read](const Supplier& s) { return QVariant(read(s)); }; };
    // "#" and "Actions" carry no value of their own; the constructor gives them the number and
    // more cell kinds instead.
    columns.emplace_back(QStringLiteral("#"), [](const Supplier&) { return QVariant(); });
    columns.emplace_back(QStringLiteral("Supplier"), text([](const Supplier& s) { return s.name; }));
    columns.emplace_back(QStringLiteral("Contact"), text([](const Supplier& s) { return s.phone; }));
    columns.emplace_back(QStringLiteral("Outstanding"), text([](const Supplier& s) { return Fmt::rupees(s.outstanding); }));
    columns.emplace_back(QStringLiteral("Last Supply"), text([](const Supplier& s) { return s.lastSupply; }));
    columns.emplace_back(QStringLiteral("Status"), text(supplierStatus));
    columns.emplace_back(QStringLiteral("Actions"), [](const Supplier&) { return QVariant(); });
    return columns;
}

// The rounded-square avatar, drawn as InitialsAvatar draws it.
void paintSupplierAvatar(QPainter* painter, const QRect& rect, const QString& initials, const QColor& color, const QFont& base)
{
    QPainterPath path;
    const double radius = InitialsAvatar::cornerRadiusFor(rect.width());
    path.addRoundedRect(QRectF(rect), radius, radius);
    painter->fillPath(path, AppColors::withAlpha(color, InitialsAvatar::backgroundAlpha));
    // Size and weight are set on a copy, as the base font is shared with the rest of the cell. The
    // painter keeps the font and pen set here, so the caller must set its own before drawing more
    // text.
    QFont font = base;
    font.setPixelSize(qRound(InitialsAvatar::fontSizeFor(rect.width())));
    font.setBold(true);
    painter->setFont(font);
    painter->setPen(color);
    painter->drawText(rect, Qt::AlignCenter, initials);
}

void paintSupplierCell(const RecordCellPaint& c, const Supplier& s)
{
    QPainter* painter = c.painter;
    const QRect& inner = c.inner;
    switch (c.column()) {
    case sSupplier: {
        // A 44-pixel square centred on the row's height. The text begins at 56, which leaves 12
        // pixels between the two.
        const QRect avatar(inner.left(), inner.center().y() - 22, 44, 44);
        paintSupplierAvatar(painter, avatar, s.initials(), supplierAvatarColor(c.row()), c.base);
        const QRect text = inner.adjusted(56, 0, 0, 0);
        painter->setFont(AppTextStyles::bodyStrong().withSize(14).font(c.base));
        painter->setPen(AppColors::text());
        // The name sits at the bottom of the upper half and the code at the top of the lower half,
        // so the lines meet around the middle. With a text area 60 high from 0, the name has 0 to
        // 28 and the code starts at 29 + 3 = 32.
        RecordCellPaint::drawElided(painter, QRect(text.left(), text.top(), text.width(), text.height() / 2 - 1), s.name,
            Qt::AlignLeft | Qt::AlignBottom);
        painter->setFont(AppTextStyles::muted().withSize(12).font(c.base));
        painter->setPen(AppColors::secondaryText());
        RecordCellPaint::drawElided(painter, QRect(text.left(), text.center().y() + 3, text.width(), text.height() / 2 - 3),
            s.code, Qt::AlignLeft | Qt::AlignTop);
        break;
    }
    case sContact: {
        const QPixmap phone = tinted(appIcon(AppIcon::phone), AppColors::secondaryText(), 16);
        painter->drawPixmap(QRect(inner.left(), inner.center().y() - 8, 16, 16), phone);
        RecordCellPaint::drawElided(painter, inner.adjusted(22, 0, 0, 0), s.phone);
        break;
    }
    case sOutstanding:
        // Only a balance above zero takes the negative colour; zero or less stays in the text
        // colour.
        painter->setPen(s.outstanding > 0 ? AppColors::negative() : AppColors::text());
        c.text(Fmt::rupees(s.outstanding), true);
        break;
    case sStatus:
        c.pill(supplierStatus(s), s.active ? AppColors::positive() : AppColors::negative());
        break;
    default:
        c.shown();
        break;
    }
}

} // namespace

// The base class is built before m_model, so the model is created in its argument and fetched back
// through model(). The callbacks read m_model when they are called and must not run before it is
// set. The column entries follow the order of supplierColumns().
SupplierTable::SupplierTable(std::function<void(const Supplier&)> onTap, QWidget* parent) :
    RecordTable(new ListModel<Supplier, QString>(supplierColumns(), [](const Supplier& s) { return s.id; }),
        {.columns = {{.kind = CellKind::number, .flex = 1}, {.flex = 6}, {.flex = 4}, {.flex = 3}, {.flex = 3}, {.flex = 5},
             {.kind = CellKind::more, .flex = 2, .align = Qt::AlignHCenter}},
            .onSelect = [this, onTap = std::move(onTap)](int row) { onTap(m_model->at(row)); },
            .rowHeight = 70,
            .minWidth = 820,
            .selectedTint = 0.04,
            .headerBand = 46,
            .choosable = false,
            .messageName = QStringLiteral("suppliersEmptyText"),
            .paintCell = [this](const RecordCellPaint& c) { paintSupplierCell(c, m_model->at(c.row())); }},
        parent),
    m_model(static_cast<ListModel<Supplier, QString>*>(model()))
{
    // The table takes ownership here, because it could not yet serve as a parent while its base
    // was being built.
    m_model->setParent(this);
    setObjectName(QStringLiteral("suppliersTable"));
}

void SupplierTable::setSuppliers(const QList<Supplier>& suppliers, const std::optional<QString>& shownId)
{
    m_shownId = shownId;
    // The items go in before the row is looked up, as a row found in the old list could belong to
    // another supplier in the new one.
    m_model->setItems(suppliers);
    showMarked(m_model->rowOfKey(shownId));
}

} // namespace pos
