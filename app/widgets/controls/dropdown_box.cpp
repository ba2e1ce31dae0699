#include "widgets/controls/dropdown_box.h"

#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "theme/brand_x.h"
#include "theme/text_style.h"
#include "widgets/controls/elided_label.h"

#include <QHBoxLayout>
#include <QLabel>

namespace pos {

DropdownBox::DropdownBox(const QString& label, const QIcon& icon, QWidget* parent) :
    QFrame(parent), m_icon(icon), m_iconLabel(new QLabel(this)), m_label(new ElidedLabel(label, this))
{
    setObjectName(QStringLiteral("dropdownBox"));
    setProperty("role", "dropdownBox");
    setFixedHeight(52);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 0, 12, 0);
    row->setSpacing(0);
    m_iconLabel->setFixedSize(20, 20);
    m_iconLabel->setVisible(!icon.isNull());
    row->addWidget(m_iconLabel);
    if (!icon.isNull()) {
        row->addSpacing(8);
    }
    m_label->setObjectName(QStringLiteral("dropdownBoxLabel"));
    m_label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    AppTextStyles::body().withSize(14).applyTo(m_label);
    row->addWidget(m_label, 1);
    row->addSpacing(8);
    auto* chevron = new QLabel(this);
    chevron->setFixedSize(20, 20);
    chevron->setPixmap(tinted(appIcon(AppIcon::chevronDown), AppColors::secondaryText(), 20));
    row->addWidget(chevron);
    followBrand(this, [this](const BrandColors& b) {
        if (!m_icon.isNull()) {
            m_iconLabel->setPixmap(tinted(m_icon, b.primary, 20));
        }
    });
}

void DropdownBox::setLabel(const QString& label) { m_label->setFullText(label); }

QString DropdownBox::label() const { return m_label->fullText(); }

} // namespace pos
