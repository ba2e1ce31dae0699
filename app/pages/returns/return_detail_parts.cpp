/*
 * Makes the small building blocks that the return detail cards put together. Each function returns
 * a new widget without a parent, which the caller must place in a layout or hand on. Object names
 * and properties are set on many of the parts, so they can be found from outside, and borderedBox
 * also needs its name for its own style.
 */
#include "pages/returns/return_detail_parts.h"

#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "theme/text_style.h"
#include "widgets/controls/bare_layout.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace pos::returnsparts {

QWidget* section(AppIcon icon, const QColor& color, const QString& title, const QString& suffix, bool filled)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("returnsSection"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 6, 0, 2);
    line->setSpacing(8);
    auto* mark = new QLabel;
    if (filled) {
        // The disc is 26 pixels wide and the icon 16, so an offset of (26 - 16) / 2 = 5 centres
        // it.
        QPixmap disc = filledDot(color, 26);
        QPainter p(&disc);
        p.drawPixmap(5, 5, tinted(appIcon(icon), Qt::white, 16));
        // The painter must let go of the pixmap before the label takes a copy of it.
        p.end();
        mark->setPixmap(disc);
    } else {
        mark->setPixmap(tinted(appIcon(icon), color, 20));
    }
    auto* text = new QLabel(title + suffix);
    text->setObjectName(QStringLiteral("returnsSectionTitle"));
    AppTextStyles::bodyStrong().withSize(15).applyTo(text);
    line->addWidget(mark);
    line->addWidget(text, 1);
    return row;
}

// The label and the value are also kept as properties on the box, so the pair can be read without
// searching its child labels.
QWidget* caption(const QString& label, const QString& value, std::optional<QColor> color)
{
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("returnsCaption"));
    box->setProperty("caption", label);
    box->setProperty("value", value);
    auto* column = bareColumn(box, 2);
    auto* small = new QLabel(label);
    AppTextStyles::muted().withSize(12).applyTo(small);
    auto* big = new QLabel(value);
    TextStyle style = AppTextStyles::bodyStrong().withSize(14);
    // Without a colour the value keeps the one of the bold body style.
    if (color) {
        style = style.withColor(*color);
    }
    style.applyTo(big);
    column->addWidget(small);
    column->addWidget(big);
    return box;
}

QWidget* borderedBox()
{
    auto* box = new QFrame;
    box->setObjectName(QStringLiteral("returnsBox"));
    // The selector names this box because QLabel is a QFrame too: a plain QFrame rule would draw a
    // border around each label inside.
    box->setStyleSheet(QStringLiteral("QFrame#returnsBox { border: 1px solid %1; border-radius: 10px; }")
                           .arg(AppColors::css(AppColors::border())));
    // Callers cast the layout to QVBoxLayout to add their content, so another layout type here
    // would break them.
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(8);
    return box;
}

// A null name leaves the label without an object name. Long text wraps instead of widening the
// card.
QLabel* greyLine(const QString& text, const char* name)
{
    auto* label = new QLabel(text);
    if (name) {
        label->setObjectName(QString::fromLatin1(name));
    }
    label->setWordWrap(true);
    AppTextStyles::muted().withSize(12).applyTo(label);
    return label;
}

QWidget* divider()
{
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::border())));
    return line;
}

// The name takes all the stretch, which pushes the amount to the right edge at its own width.
QWidget* amountLine(const QString& left, const QString& right)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("returnsAmountLine"));
    auto* line = bareRow(row);
    auto* name = new QLabel(left);
    AppTextStyles::body().withSize(13).applyTo(name);
    auto* amount = new QLabel(right);
    AppTextStyles::bodyStrong().withSize(13).applyTo(amount);
    line->addWidget(name, 1);
    line->addWidget(amount);
    return row;
}

} // namespace pos::returnsparts
