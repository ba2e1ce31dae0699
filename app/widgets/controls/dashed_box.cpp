#include "widgets/controls/dashed_box.h"

#include "theme/app_colors.h"
#include "theme/brand_x.h"

#include <QPainter>
#include <QVBoxLayout>

namespace pos {

DashedBox::DashedBox(QWidget* child, int height, QWidget* parent) : QWidget(parent)
{
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    if (child) {
        layout->addWidget(child, 0, Qt::AlignCenter);
    }
    m_color = BrandX::brand(this).primary;
    followBrand(this, [this](const BrandColors& b) {
        if (b.primary != m_color) {
            m_color = b.primary;
            update();
        }
    });
}

void DashedBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Dash 6, gap 4, measured from the outline's start; a pen's dash pattern
    // is in pen widths, so a one-pixel pen gives exactly that and cuts the
    // last dash at the end of the outline.
    QPen pen(AppColors::withAlpha(m_color, 0.35), 1);
    pen.setDashPattern({6, 4});
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
}

} // namespace pos
