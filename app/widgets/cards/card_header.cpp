/*
 * Lays out a tinted icon, the wrapping texts and an optional right-hand widget in one row, with
 * the texts taking the spare width. The icon goes through paintIcon(), which also records the
 * colour for iconColor(). Without a colour of its own, the header repaints the icon from the
 * brand's primary colour.
 */
#include "widgets/cards/card_header.h"

#include "theme/app_icons.h"
#include "theme/brand_x.h"
#include "theme/text_style.h"
#include "widgets/controls/bare_layout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace pos {

CardHeader::CardHeader(const QIcon& icon, const QString& title, const std::optional<QString>& subtitle, QWidget* trailing,
    std::optional<QColor> iconColor, QWidget* parent) :
    QWidget(parent), m_icon(icon), m_iconLabel(new QLabel(this)), m_iconColor(iconColor)
{
    auto* row = bareRow(this, 0);
    m_iconLabel->setObjectName(QStringLiteral("cardHeaderIcon"));
    m_iconLabel->setFixedSize(22, 22);
    row->addWidget(m_iconLabel, 0, Qt::AlignTop);
    row->addSpacing(10);

    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(0);
    auto* titleLabel = new QLabel(title, this);
    titleLabel->setObjectName(QStringLiteral("cardHeaderTitle"));
    titleLabel->setWordWrap(true);
    // Keeps a title that contains markup characters from being read as rich text.
    titleLabel->setTextFormat(Qt::PlainText);
    AppTextStyles::cardTitle().applyTo(titleLabel);
    texts->addWidget(titleLabel);
    if (subtitle) {
        texts->addSpacing(2);
        auto* sub = new QLabel(*subtitle, this);
        sub->setObjectName(QStringLiteral("cardHeaderSubtitle"));
        sub->setWordWrap(true);
        sub->setTextFormat(Qt::PlainText);
        AppTextStyles::caption().applyTo(sub);
        texts->addWidget(sub);
    }
    row->addLayout(texts, 1);
    if (trailing) {
        trailing->setParent(this);
        // With a fixed width the trailing widget keeps its size hint and the texts absorb changes
        // in width; its vertical policy is left as the caller set it.
        trailing->setSizePolicy(QSizePolicy::Fixed, trailing->sizePolicy().verticalPolicy());
        row->addWidget(trailing, 0, Qt::AlignTop);
    }
    paintIcon(iconColor.value_or(BrandX::brand(this).primary));
    // A colour given by the caller is final, so brand changes are followed only without one.
    if (!iconColor) {
        followBrand(this, [this](const BrandColors& b) { paintIcon(b.primary); });
    }
}

void CardHeader::paintIcon(const QColor& color)
{
    m_shownColor = color;
    m_iconLabel->setPixmap(tinted(m_icon, color, 22));
}

} // namespace pos
