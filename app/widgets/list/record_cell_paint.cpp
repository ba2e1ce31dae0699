#include "widgets/list/record_cell_paint.h"

#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "theme/text_style.h"
#include "widgets/controls/tinted_pill.h"

#include <QPainter>

namespace pos {

void RecordCellPaint::number() const
{
    painter->drawText(inner, Qt::AlignLeft | Qt::AlignVCenter, QString::number(index.row() + 1));
}

void RecordCellPaint::more() const
{
    const QPixmap glyph = tinted(appIcon(AppIcon::moreVertical), AppColors::secondaryText(), 20);
    painter->drawPixmap(QRect(QPoint(cell.center().x() - 10, cell.center().y() - 10), QSize(20, 20)), glyph);
}

void RecordCellPaint::text(const QString& shownText, bool strong) const
{
    if (strong) {
        painter->setFont(AppTextStyles::bodyStrong().withSize(14).font(base));
    }
    drawElided(painter, inner, shownText);
}

void RecordCellPaint::pill(const QString& shownText, const QColor& ink) const
{
    const QFont font = pillFont(base);
    const int w = qMin(inner.width(), QFontMetrics(font).horizontalAdvance(shownText) + 22);
    TintedPill::paintPill(*painter, QRect(inner.left(), inner.center().y() - 11, w, 22), shownText, ink, font);
}

void RecordCellPaint::drawElided(QPainter* painter, const QRect& rect, const QString& shownText, Qt::Alignment align)
{
    painter->drawText(rect, align, painter->fontMetrics().elidedText(shownText, Qt::ElideRight, rect.width()));
}

QFont RecordCellPaint::pillFont(const QFont& base) { return TextStyle{AppColors::text(), 12, 500}.font(base); }

} // namespace pos
