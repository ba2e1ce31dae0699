/*
 * Draws the pieces that a page's own table cell is put together from, with the painter and
 * rectangles held in the struct. The number, the glyph and the pill are drawn directly at fixed
 * sizes, while text goes through drawWrapped, which asks wrapped for the lines and then places
 * them as a block. Measuring and drawing must use the same font, or the breaks and ellipses no
 * longer match what is seen.
 */
#include "widgets/list/record_cell_paint.h"

#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "theme/text_style.h"
#include "widgets/controls/tinted_pill.h"

#include <QPainter>
#include <QTextLayout>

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
        // Set before drawWrapped, which measures and draws in whatever font the painter holds; the
        // font stays on the painter afterwards.
        painter->setFont(AppTextStyles::bodyStrong().withSize(14).font(base));
    }
    drawWrapped(painter, inner, shownText, lines);
}

void RecordCellPaint::pill(const QString& shownText, const QColor& ink) const
{
    const QFont font = pillFont(base);
    // 22 is the room beside the text, both sides together: a text 40 wide gives a pill of 62,
    // unless the cell is narrower.
    const int w = qMin(inner.width(), QFontMetrics(font).horizontalAdvance(shownText) + 22);
    TintedPill::paintPill(*painter, QRect(inner.left(), inner.center().y() - 11, w, 22), shownText, ink, font);
}

void RecordCellPaint::drawElided(QPainter* painter, const QRect& rect, const QString& shownText, Qt::Alignment align)
{
    painter->drawText(rect, align, painter->fontMetrics().elidedText(shownText, Qt::ElideRight, rect.width()));
}

QStringList RecordCellPaint::wrapped(const QFont& font, const QString& shownText, int width, int lines)
{
    const QFontMetrics fm(font);
    if (lines <= 1 || fm.horizontalAdvance(shownText) <= width) {
        return {fm.elidedText(shownText, Qt::ElideRight, width)};
    }
    // The layout only finds the breaks: each line needs a width before its length is read, but no
    // position, as nothing is drawn from it.
    QTextLayout layout(shownText, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    QStringList out;
    layout.beginLayout();
    while (out.size() < lines) {
        QTextLine line = layout.createLine();
        // The text ran out before the lines did, so fewer than asked come back.
        if (!line.isValid()) {
            break;
        }
        line.setLineWidth(width);
        // The last line takes the rest, cut; a word wider than the line is cut too.
        const QString part = out.size() == lines - 1 ? shownText.mid(line.textStart())
                                                     : shownText.mid(line.textStart(), line.textLength());
        out.append(fm.elidedText(part.trimmed(), Qt::ElideRight, width));
    }
    layout.endLayout();
    return out;
}

void RecordCellPaint::drawWrapped(QPainter* painter, const QRect& rect, const QString& shownText, int lines, Qt::Alignment align)
{
    const QFontMetrics fm(painter->font());
    // A 44 high cell with a 20 high font has room for two lines, even if three are allowed. A cell
    // lower than one line still gets one.
    const int room = qMax(1, qMin(lines, rect.height() / qMax(1, fm.height())));
    const QStringList parts = wrapped(painter->font(), shownText, rect.width(), room);
    // Two lines of 20 in a height of 56 start 8 below the top.
    int top = rect.top() + (rect.height() - int(parts.size()) * fm.height()) / 2;
    for (const QString& part : parts) {
        painter->drawText(QRect(rect.left(), top, rect.width(), fm.height()),
            int((align & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter), part);
        top += fm.height();
    }
}

QFont RecordCellPaint::pillFont(const QFont& base) { return TextStyle{AppColors::text(), 12, 500}.font(base); }

} // namespace pos
