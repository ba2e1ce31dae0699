/*
 * Lays out a fixed-height bar with the icon, label and total on the left and the connection, sync
 * and version group on the right. setSync() and setVersion() store their value and call refresh(),
 * which sets the whole right-hand group anew from m_sync, m_version and the bar's width. A resize
 * runs refresh() too, since the width decides whether the group shows. The label and total are
 * written straight to their own widgets and need no refresh. Texts and colours for the sync state
 * come from statusBarLine().
 */
#include "widgets/page/page_status_bar.h"

#include "core/config/env.h"
#include "theme/app_icons.h"
#include "theme/brand_x.h"
#include "theme/text_style.h"
#include "utils/fmt.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/controls/elided_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace pos {

namespace {

QLabel* captionLabel(const QString& name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    // Plain text keeps QLabel from detecting markup in a string and rendering it as rich text.
    label->setTextFormat(Qt::PlainText);
    AppTextStyles::caption().applyTo(label);
    return label;
}

} // namespace

PageStatusBar::PageStatusBar(const QIcon& icon, const QString& label, double totalRupees, QWidget* parent) :
    QFrame(parent),
    m_icon(icon),
    m_version(Env::appVersion),
    m_label(new ElidedLabel(label, this)),
    m_total(new ElidedLabel({}, this)),
    m_syncPart(new QWidget(this)),
    m_dot(new QLabel(m_syncPart)),
    m_connection(captionLabel(QStringLiteral("statusBarConnection"), m_syncPart)),
    m_globe(new QLabel(m_syncPart)),
    m_syncText(captionLabel(QStringLiteral("statusBarSync"), m_syncPart)),
    m_versionLabel(captionLabel(QStringLiteral("statusBarVersion"), m_syncPart)),
    m_iconLabel(new QLabel(this))
{
    setObjectName(QStringLiteral("pageStatusBar"));
    setProperty("role", "statusBar");
    setFixedHeight(52);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(20, 1, 20, 0);
    row->setSpacing(0);
    m_iconLabel->setObjectName(QStringLiteral("statusBarIcon"));
    m_iconLabel->setFixedSize(24, 24);
    row->addWidget(m_iconLabel);
    row->addSpacing(10);
    m_label->setObjectName(QStringLiteral("statusBarLabel"));
    m_label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    AppTextStyles::bodyStrong().withSize(14).applyTo(m_label);
    row->addWidget(m_label);
    row->addSpacing(20);
    m_total->setObjectName(QStringLiteral("statusBarTotal"));
    m_total->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    AppTextStyles::body().withSize(14).applyTo(m_total);
    row->addWidget(m_total);
    // The stretch takes the spare width, so the sync part sits at the right edge.
    row->addStretch(1);
    row->addWidget(m_syncPart);

    auto* right = bareRow(m_syncPart, 0);
    m_dot->setObjectName(QStringLiteral("statusBarDot"));
    m_dot->setFixedSize(8, 8);
    m_globe->setObjectName(QStringLiteral("statusBarGlobe"));
    m_globe->setFixedSize(18, 18);
    right->addWidget(m_dot);
    right->addSpacing(8);
    right->addWidget(m_connection);
    right->addSpacing(24);
    right->addWidget(m_globe);
    right->addSpacing(8);
    right->addWidget(m_syncText);
    // This gap must stay the last item but one in the row: refresh() finds it by that position,
    // not by a pointer.
    right->addSpacing(24);
    right->addWidget(m_versionLabel);

    setTotal(totalRupees);
    // No sync state has been set yet and width() is still Qt's default, well under wideFrom, so
    // the sync part starts hidden; resizeEvent() shows it once the bar has its real width.
    refresh();
    followBrand(this, [this](const BrandColors& b) {
        m_iconLabel->setPixmap(tinted(m_icon, b.primary, 24));
        m_globe->setPixmap(tinted(appIcon(AppIcon::globe), b.primary, 18));
    });
}

void PageStatusBar::setLabel(const QString& label) { m_label->setFullText(label); }

void PageStatusBar::setTotal(double totalRupees) { m_total->setFullText(QStringLiteral("Total: ") + Fmt::rupees(totalRupees)); }

void PageStatusBar::setSync(const std::optional<StatusBarSync>& sync)
{
    m_sync = sync;
    refresh();
}

void PageStatusBar::setVersion(const QString& version)
{
    m_version = version;
    refresh();
}

void PageStatusBar::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    refresh();
}

void PageStatusBar::refresh()
{
    const StatusBarLine line = statusBarLine(m_sync);
    const bool known = m_sync.has_value();
    m_dot->setVisible(known);
    if (known) {
        m_dot->setPixmap(filledDot(line.dotColor, 8));
    }
    m_connection->setVisible(known);
    m_connection->setText(line.connectionText);
    m_globe->setVisible(known);
    m_syncText->setVisible(known);
    m_syncText->setText(line.syncText);
    m_syncText->setToolTip(line.syncTooltip);
    QPalette palette = m_syncText->palette();
    // For an unknown state line.syncColor is an invalid QColor, so the caption colour is put in
    // its place.
    palette.setColor(QPalette::WindowText, known ? line.syncColor : AppTextStyles::caption().color);
    m_syncText->setPalette(palette);
    m_versionLabel->setVisible(!m_version.isEmpty());
    // An empty version leaves a lone "v" here, which the line above keeps hidden.
    m_versionLabel->setText(QStringLiteral("v") + m_version);
    // The version's gap goes with the sync texts when they are not known.
    auto* right = static_cast<QHBoxLayout*>(m_syncPart->layout());
    // The row holds nine items, so count() - 2 is index 7, the spacer between the sync text and
    // the version. An item added after the version label would shift this lookup to something
    // else.
    if (auto* gap = right->itemAt(right->count() - 2)->spacerItem()) {
        // A spacer's new size takes effect once its layout is invalidated, hence the call that
        // follows.
        gap->changeSize(known && !m_version.isEmpty() ? 24 : 0, 0);
        right->invalidate();
    }
    // The group needs both room and something to show: at 900 wide with no sync state the version
    // alone keeps it visible, and at 899 it is hidden whatever is known.
    m_syncPart->setVisible(showsSyncPart(width()) && (known || !m_version.isEmpty()));
}

} // namespace pos
