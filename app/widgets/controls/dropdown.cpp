#include "widgets/controls/dropdown.h"

#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "theme/brand_x.h"
#include "theme/text_style.h"
#include "widgets/controls/elided_label.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>

namespace pos {

Dropdown::Dropdown(Look look, const QIcon& icon, QWidget* parent) :
    QFrame(parent), m_icon(icon), m_iconLabel(new QLabel(this)), m_text(new ElidedLabel({}, this))
{
    const bool filter = look == Look::filter;
    setObjectName(QStringLiteral("dropdown"));
    setProperty("role", filter ? "filterBox" : "dropdownBox");
    setFixedHeight(filter ? 46 : 52);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 0, filter ? 10 : 12, 0);
    row->setSpacing(0);
    m_iconLabel->setFixedSize(20, 20);
    m_iconLabel->setVisible(!icon.isNull());
    row->addWidget(m_iconLabel);
    if (!icon.isNull()) {
        row->addSpacing(8);
    }
    m_text->setObjectName(QStringLiteral("dropdownText"));
    m_text->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    AppTextStyles::body().withSize(14).applyTo(m_text);
    row->addWidget(m_text, 1);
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

void Dropdown::setEntries(const QStringList& entries) { m_entries = entries; }

void Dropdown::setShownText(const QString& text) { m_text->setFullText(text); }

QString Dropdown::shownText() const { return m_text->fullText(); }

void Dropdown::openMenu()
{
    if (m_menu || m_entries.isEmpty()) {
        return;
    }
    auto* menu = new QMenu(this);
    menu->setObjectName(objectName() + QStringLiteral("Menu"));
    menu->setProperty("role", "boxMenu");
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (m_menuMatchesWidth) {
        menu->setFixedWidth(width());
    }
    for (int i = 0; i < m_entries.size(); ++i) {
        QAction* action = menu->addAction(m_entries.at(i));
        // A copy of the handler, not the box: the caller may rebuild the box.
        connect(action, &QAction::triggered, this, [onChosen = m_onChosen, i] {
            if (onChosen) {
                onChosen(i);
            }
        });
    }
    m_menu = menu;
    // popup, not exec: no nested event loop.
    menu->popup(mapToGlobal(QPoint(0, height())));
}

void Dropdown::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        openMenu();
        return;
    }
    QFrame::mousePressEvent(event);
}

void Dropdown::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Down:
        openMenu();
        return;
    default:
        QFrame::keyPressEvent(event);
    }
}

} // namespace pos
