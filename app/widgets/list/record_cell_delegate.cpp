/*
 * Paints the cells of a record table according to the kind of their column. The normal path draws
 * the selection tint and bottom rule, then an optional icon tile that narrows the space left, and
 * then the text in the manner of the kind. When an own-cells painter is set, a second path takes
 * over: it prepares the background, font and pen, and hands over every kind except the row number
 * and the "more" glyph. Both paths save the painter on entry and restore it at the end, so no
 * cell's settings reach the next.
 */
#include "widgets/list/record_cell_delegate.h"

#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "theme/brand_colors.h"
#include "theme/text_style.h"
#include "utils/fmt.h"
#include "widgets/controls/tinted_pill.h"

#include <QPainter>

namespace pos {

namespace {

QFont fontOf(const TextStyle& style, const QFont& base) { return style.font(base); }

// One line of text in `rect`, cut with an ellipsis.
void drawLine(QPainter* p, const QRect& rect, const QString& text, const TextStyle& style, const QFont& base, Qt::Alignment align)
{
    const QFont f = fontOf(style, base);
    p->setFont(f);
    p->setPen(style.color);
    // The text is measured with the same font it is drawn in, so the cut falls where the width
    // ends.
    p->drawText(rect, int(align | Qt::AlignVCenter), QFontMetrics(f).elidedText(text, Qt::ElideRight, rect.width()));
}

// A main line with an optional grey line under it, both centred as a pair.
void drawPair(QPainter* p, const QRect& rect, const QString& main, const QString& under, const TextStyle& mainStyle,
    const QFont& base, Qt::Alignment align)
{
    if (under.isEmpty()) {
        drawLine(p, rect, main, mainStyle, base, align);
        return;
    }
    const TextStyle underStyle = AppTextStyles::muted().withSize(12);
    const int h1 = QFontMetrics(fontOf(mainStyle, base)).height();
    const int h2 = QFontMetrics(fontOf(underStyle, base)).height();
    // Centres both heights plus a gap of 2. In 55 pixels with lines of 16 and 14, 23 are left
    // over, so the first line starts at 11 and the second at 29.
    const int top = rect.top() + (rect.height() - h1 - h2 - 2) / 2;
    drawLine(p, QRect(rect.left(), top, rect.width(), h1), main, mainStyle, base, align);
    drawLine(p, QRect(rect.left(), top + h1 + 2, rect.width(), h2), under, underStyle, base, align);
}

} // namespace

RecordCellDelegate::RecordCellDelegate(QList<RecordColumn> columns, QObject* parent) :
    QStyledItemDelegate(parent), m_columns(std::move(columns)), m_primary(BrandColors::defaults().primary)
{
}

CellKind RecordCellDelegate::kindOf(int column) const
{
    // A column without a description is treated as plain text, and linesOf likewise gives it one
    // line.
    return column >= 0 && column < m_columns.size() ? m_columns[column].kind : CellKind::text;
}

int RecordCellDelegate::linesOf(int column) const
{
    return column >= 0 && column < m_columns.size() ? qMax(1, m_columns[column].lines) : 1;
}

void RecordCellDelegate::paintOwn(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QRect cell = option.rect;
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    if (option.state & QStyle::State_Selected) {
        p->fillRect(cell, AppColors::withAlpha(m_primary, m_selectedTint));
    }
    p->setPen(AppColors::border());
    p->drawLine(cell.bottomLeft(), cell.bottomRight());
    // The painter is handed over with body text set, so an own-cells painter that sets no font or
    // pen still draws in the normal style.
    p->setFont(AppTextStyles::body().withSize(14).font(option.font));
    p->setPen(AppColors::text());
    const RecordCellPaint own{.painter = p,
        .cell = cell,
        .inner = cell.adjusted(12, 0, -8, 0),
        .index = index,
        .base = option.font,
        .lines = linesOf(index.column())};
    switch (kindOf(index.column())) {
    case CellKind::number:
        own.number();
        break;
    case CellKind::more:
        own.more();
        break;
    // Text, title, money and pill all come here; a new kind would too unless it gets a case of its
    // own.
    default:
        m_ownCells(own);
        break;
    }
    p->restore();
}

void RecordCellDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // This replaces the whole normal path, icon tile included.
    if (m_ownCells) {
        paintOwn(p, option, index);
        return;
    }
    p->save();
    const QRect cell = option.rect;
    if (option.state & QStyle::State_Selected) {
        p->fillRect(cell, AppColors::withAlpha(m_primary, m_selectedTint));
    }
    p->fillRect(QRect(cell.left(), cell.bottom(), cell.width(), 1), AppColors::border());
    // One pixel less at the bottom keeps the content off the rule.
    QRect inner = cell.adjusted(padding, 0, -padding, -1);
    // A picture tile first: a placeholder where the catalog has no picture.
    const QVariant decoration = index.data(Qt::DecorationRole);
    if (decoration.canConvert<QIcon>() && !decoration.value<QIcon>().isNull()) {
        const QVariant asked = index.data(RecordRole::tileSize);
        // The tile shrinks to fit a low row: a cell 44 high leaves 43, so the default 44 becomes
        // 43. A cell 56 high leaves 55, and the tile stays 44 with 5 pixels above it.
        const int side = qMin(asked.isValid() ? asked.toInt() : 44, inner.height());
        const QRect tile(inner.left(), inner.top() + (inner.height() - side) / 2, side, side);
        p->setRenderHint(QPainter::Antialiasing);
        p->setPen(Qt::NoPen);
        p->setBrush(AppColors::withAlpha(m_primary, 0.10));
        p->drawRoundedRect(tile, 10, 10);
        // The glyph is half the tile: 22 in a tile of 44, with 11 on each side.
        const int glyph = side / 2;
        p->drawPixmap(tile.left() + (side - glyph) / 2, tile.top() + (side - glyph) / 2,
            tinted(decoration.value<QIcon>(), m_primary, glyph));
        // QRect::right() is the last pixel inside the tile, hence the + 1 before the padding.
        inner.setLeft(tile.right() + 1 + padding);
    }
    const QString text = index.data(Qt::DisplayRole).toString();
    const Qt::Alignment own
        = index.column() >= 0 && index.column() < m_columns.size() ? m_columns[index.column()].align : Qt::Alignment();
    // An alignment with no bits set tests false, which lets each kind below bring its own default.
    const auto alignOr = [own](Qt::Alignment fallback) { return own ? own : fallback; };
    switch (kindOf(index.column())) {
    case CellKind::text: {
        const QVariant ink = index.data(Qt::ForegroundRole);
        TextStyle style = AppTextStyles::body().withSize(13);
        // A missing or invalid colour leaves the body style's own.
        if (ink.canConvert<QColor>() && ink.value<QColor>().isValid()) {
            style = style.withColor(ink.value<QColor>());
        }
        p->setFont(fontOf(style, option.font));
        p->setPen(style.color);
        RecordCellPaint::drawWrapped(p, inner, text, linesOf(index.column()), alignOr(Qt::AlignLeft));
        break;
    }
    case CellKind::title:
        drawPair(p, inner, text, index.data(RecordRole::subtitle).toString(), AppTextStyles::bodyStrong().withSize(13),
            option.font, alignOr(Qt::AlignLeft));
        break;
    case CellKind::money: {
        const QVariant amount = index.data(Qt::DisplayRole);
        // Paise, or an amount the page already wrote out.
        const QString shown = !amount.isValid() || amount.isNull() ? QString()
            : amount.typeId() == QMetaType::QString                ? amount.toString()
                                                                   : Fmt::minor(amount.toLongLong());
        // No amount, no column: a note alone is not shown.
        if (!shown.isEmpty()) {
            drawPair(p, inner, shown, index.data(RecordRole::subtitle).toString(), AppTextStyles::bodyStrong().withSize(13),
                option.font, alignOr(Qt::AlignRight));
        }
        break;
    }
    case CellKind::pill:
        // Without text there is no pill, rather than an empty coloured shape.
        if (!text.isEmpty()) {
            const QVariant tone = index.data(RecordRole::tone);
            const QColor color
                = tone.canConvert<QColor>() && tone.value<QColor>().isValid() ? tone.value<QColor>() : neutralTone();
            TintedPill::paintPill(*p, inner, text, color, option.font);
        }
        break;
    case CellKind::number:
    case CellKind::more: {
        // Shared with paintOwn, but with this path's inner area and the smaller font of 13.
        const RecordCellPaint own{.painter = p, .cell = cell, .inner = inner, .index = index, .base = option.font};
        p->setFont(AppTextStyles::body().withSize(13).font(option.font));
        p->setPen(AppColors::text());
        kindOf(index.column()) == CellKind::number ? own.number() : own.more();
        break;
    }
    }
    // The cases leave by break, not return, so this restore always matches the save above.
    p->restore();
}

QSize RecordCellDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Title and money cells ask for 56 even when a row has no subtitle, so the height depends on
    // the column's kind and not on the row's data.
    const bool twoLines = kindOf(index.column()) == CellKind::title || kindOf(index.column()) == CellKind::money;
    return {QFontMetrics(option.font).horizontalAdvance(index.data().toString()) + 2 * padding, twoLines ? 56 : 44};
}

} // namespace pos
