/*
 * Lays out a label and a chevron in a row and colours both from the brand. The brand callback is
 * the only place that styles the text and sets the chevron's picture.
 */
#include "widgets/controls/view_all_link.h"

#include "theme/app_icons.h"
#include "theme/brand_x.h"
#include "theme/text_style.h"
#include "widgets/controls/bare_layout.h"

#include <QHBoxLayout>
#include <QLabel>

namespace pos {

ViewAllLink::ViewAllLink(const QString& label, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("viewAllLink"));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* row = bareRow(this, 4);
    auto* text = new QLabel(label, this);
    text->setObjectName(QStringLiteral("viewAllLabel"));
    auto* chevron = new QLabel(this);
    // Matches the 18 used for the pixmap below, so the row's size does not depend on the picture.
    chevron->setFixedSize(18, 18);
    row->addWidget(text);
    row->addWidget(chevron);
    followBrand(this, [text, chevron](const BrandColors& b) {
        AppTextStyles::linkOf(text).applyTo(text);
        chevron->setPixmap(tinted(appIcon(AppIcon::chevronRight), b.primary, 18));
    });
}

} // namespace pos
