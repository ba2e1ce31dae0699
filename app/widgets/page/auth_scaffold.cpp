/*
 * Builds the page from the outside in: a scroll area, a canvas that centres one column, and in the
 * column the header, the card and the footer. The constructor makes the whole tree once; the
 * setters then change the labels, the badge or the margins in place. The badge is a pixmap painted
 * by paintBadge from the current icon and colour, and is painted again when either changes. Its
 * colour arrives through followBrand, so it has none before that callback has run.
 */
#include "widgets/page/auth_scaffold.h"

#include "theme/app_colors.h"
#include "theme/brand_x.h"
#include "theme/text_style.h"
#include "widgets/cards/app_card.h"
#include "widgets/controls/bare_layout.h"

#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace pos {

namespace {

constexpr int kBadge = 64;

} // namespace

// The labels are made without a parent and get one from the layouts they are added to. A null
// header, body or footer is left out and takes no room.
AuthScaffold::AuthScaffold(AppIcon icon, std::optional<QColor> accent, const QString& title, std::optional<QString> message,
    QWidget* body, QWidget* header, QWidget* footer, QWidget* parent) :
    QWidget(parent), m_icon(icon), m_accent(accent), m_badge(new QLabel), m_title(new QLabel(title)), m_message(new QLabel)
{
    setObjectName(QStringLiteral("authScaffold"));
    setProperty("role", "page");
    // A plain QWidget subclass paints a style sheet's background only with this attribute.
    setAttribute(Qt::WA_StyledBackground);

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // The canvas grows with the window, which gives the column room to be centred in; below its
    // minimum size the scroll bars take over.
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    auto* outer = bareColumn(this);
    outer->addWidget(scroll);

    auto* canvas = new QWidget;
    canvas->setAutoFillBackground(false);
    auto* centre = m_centre = new QHBoxLayout(canvas);
    // Never squeezed below what the column needs: the page scrolls instead.
    centre->setSizeConstraint(QLayout::SetMinimumSize);
    centre->setContentsMargins(24, 24, 24, 24);
    auto* column = new QWidget;
    column->setMaximumWidth(maxWidth);
    // Maximum keeps the column at the height its content asks for instead of stretching the card
    // down the page.
    column->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    // Stretches on both sides: the column takes up to its maximum width.
    centre->addStretch(1);
    // The weight of 100 against 1 and 1 gives the column nearly all the width until it reaches its
    // maximum. In a canvas 1000 wide, 952 remain inside the margins: the column takes 420 and each
    // side about 266.
    centre->addWidget(column, 100, Qt::AlignVCenter);
    centre->addStretch(1);
    scroll->setWidget(canvas);

    auto* columnLayout = bareColumn(column, 16);
    if (header) {
        columnLayout->addWidget(header);
    }

    // Badge, title and message: the part a developer panel may wrap.
    auto* trigger = new QWidget;
    trigger->setObjectName(QStringLiteral("devPanelTrigger"));
    auto* triggerLayout = bareColumn(trigger, 8);
    m_badge->setObjectName(QStringLiteral("authBadge"));
    m_badge->setFixedSize(kBadge, kBadge);
    m_badge->setAlignment(Qt::AlignCenter);
    triggerLayout->addWidget(m_badge, 0, Qt::AlignHCenter);
    // Kept as a member because setCompact folds it together with the badge.
    m_badgeGap = new QSpacerItem(0, 8, QSizePolicy::Minimum, QSizePolicy::Fixed);
    triggerLayout->addSpacerItem(m_badgeGap);
    m_title->setObjectName(QStringLiteral("authTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setWordWrap(true);
    AppTextStyles::bodyStrong().withSize(22).applyTo(m_title);
    // Changes only the weight, on a copy of the font the label has by now, so it has to come after
    // the text style is applied.
    m_title->setFont([this] {
        QFont f = m_title->font();
        f.setWeight(QFont::Bold);
        return f;
    }());
    triggerLayout->addWidget(m_title);
    m_message->setObjectName(QStringLiteral("authMessage"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    AppTextStyles::muted().withSize(13).applyTo(m_message);
    triggerLayout->addWidget(m_message);

    auto* content = new QWidget;
    auto* contentLayout = bareColumn(content, 16);
    contentLayout->addWidget(trigger);
    if (body) {
        contentLayout->addWidget(body);
    }
    auto* card = new AppCard(content, QMargins(24, 24, 24, 24));
    card->setObjectName(QStringLiteral("authCard"));
    columnLayout->addWidget(card);
    if (footer) {
        columnLayout->addWidget(footer);
    }

    // Comes after the label has been put in its layout: showing a widget that has no parent would
    // open it as a window of its own.
    setMessage(std::move(message));
    followBrand(this, [this](const BrandColors& brand) {
        // A given accent wins at every brand change, so only a badge without one changes colour.
        m_badgeColor = m_accent.value_or(brand.primary);
        paintBadge();
    });
}

void AuthScaffold::setIcon(AppIcon icon)
{
    m_icon = icon;
    paintBadge();
}

void AuthScaffold::setTitle(const QString& title) { m_title->setText(title); }

void AuthScaffold::setMessage(std::optional<QString> message)
{
    m_message->setText(message.value_or(QString()));
    // A hidden label takes no room in the layout, so a card without a message closes up.
    m_message->setVisible(message.has_value());
}

void AuthScaffold::setCompact(bool compact)
{
    m_badge->setVisible(!compact);
    m_badgeGap->changeSize(0, compact ? 0 : 8, QSizePolicy::Minimum, QSizePolicy::Fixed);
    // Compact saves 24 in height on the margins, 64 on the badge and 8 on its gap: 96 in all.
    const int margin = compact ? 12 : 24;
    m_centre->setContentsMargins(margin, margin, margin, margin);
    m_centre->invalidate();
}

QString AuthScaffold::title() const { return m_title->text(); }

// An empty text reads back as none, whether none or an empty string was set.
std::optional<QString> AuthScaffold::message() const
{
    return m_message->text().isEmpty() ? std::nullopt : std::optional(m_message->text());
}

void AuthScaffold::paintBadge()
{
    // No colour yet: setIcon has stored the icon, and the brand callback paints it later.
    if (!m_badgeColor.isValid()) {
        return;
    }
    const qreal scale = devicePixelRatioF();
    QPixmap badge(QSize(kBadge, kBadge) * scale);
    badge.setDevicePixelRatio(scale);
    badge.fill(Qt::transparent);
    QPainter p(&badge);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(AppColors::withAlpha(m_badgeColor, 0.12));
    p.drawEllipse(QRectF(0, 0, kBadge, kBadge));
    const int iconSize = 30;
    // Centres the icon: (64 - 30) / 2 leaves 17 on each side.
    p.drawPixmap(QPointF((kBadge - iconSize) / 2.0, (kBadge - iconSize) / 2.0), tinted(appIcon(m_icon), m_badgeColor, iconSize));
    // Painting has to end before the pixmap is handed to the label.
    p.end();
    m_badge->setPixmap(badge);
}

} // namespace pos
