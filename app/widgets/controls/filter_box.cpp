#include "widgets/controls/filter_box.h"

#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "theme/text_style.h"
#include "widgets/controls/elided_label.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QStyle>

namespace pos {

FilterBox::FilterBox(const QString& label, const QStringList& options, const std::optional<QString>& value,
    std::function<void(const std::optional<QString>&)> onChanged, QWidget* parent) :
    QFrame(parent), m_label(label), m_options(options), m_onChanged(std::move(onChanged)), m_text(new ElidedLabel({}, this))
{
    setObjectName(QStringLiteral("filterBox"));
    setProperty("role", "filterBox");
    setFixedHeight(46);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setToolTip(label);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 0, 10, 0);
    row->setSpacing(8);
    m_text->setObjectName(QStringLiteral("filterBoxText"));
    m_text->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    AppTextStyles::body().withSize(14).applyTo(m_text);
    row->addWidget(m_text, 1);
    auto* chevron = new QLabel(this);
    chevron->setFixedSize(20, 20);
    chevron->setPixmap(tinted(appIcon(AppIcon::chevronDown), AppColors::secondaryText(), 20));
    row->addWidget(chevron);
    setValue(value);
}

std::optional<QString> FilterBox::choiceAt(int entry, const QStringList& options)
{
    if (entry <= 0 || entry > options.size()) {
        return std::nullopt;
    }
    return options.at(entry - 1);
}

void FilterBox::setValue(const std::optional<QString>& value)
{
    m_value = value;
    m_text->setFullText(value.value_or(m_label));
    // The border follows the "chosen" property of the style sheet.
    setProperty("chosen", value.has_value());
    style()->unpolish(this);
    style()->polish(this);
    update();
}

void FilterBox::setOptions(const QStringList& options) { m_options = options; }

QString FilterBox::shownText() const { return m_text->fullText(); }

void FilterBox::openMenu()
{
    if (m_menu) {
        return;
    }
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("filterBoxMenu"));
    menu->setProperty("role", "boxMenu");
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setFixedWidth(width());
    const QStringList entries = QStringList{m_label} + m_options;
    for (int i = 0; i < entries.size(); ++i) {
        QAction* action = menu->addAction(entries.at(i));
        // Copies, not the box: the caller may rebuild the box in onChanged.
        connect(action, &QAction::triggered, this, [onChanged = m_onChanged, choice = choiceAt(i, m_options)] {
            if (onChanged) {
                onChanged(choice);
            }
        });
    }
    m_menu = menu;
    // popup, not exec: no nested event loop.
    menu->popup(mapToGlobal(QPoint(0, height())));
}

void FilterBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        openMenu();
        return;
    }
    QFrame::mousePressEvent(event);
}

void FilterBox::keyPressEvent(QKeyEvent* event)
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
