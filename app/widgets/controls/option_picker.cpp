/*
 * Shows one label in a box and opens a menu of all labels beneath it on a left press or a key.
 * setEntries supplies the list and the shown label; openMenu builds a new menu from that list each
 * time, and a triggered entry passes its index to chosen().
 */
#include "widgets/controls/option_picker.h"

#include "widgets/controls/dropdown_box.h"

#include <QKeyEvent>
#include <QMenu>
#include <QVBoxLayout>

namespace pos {

OptionPickerBase::OptionPickerBase(const QIcon& icon, QWidget* parent) : QWidget(parent), m_box(new DropdownBox({}, icon, this))
{
    setObjectName(QStringLiteral("optionPicker"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_box);
    // Presses reach the picker, not the box's labels.
    m_box->setAttribute(Qt::WA_TransparentForMouseEvents);
}

QString OptionPickerBase::shownLabel() const { return m_box->label(); }

void OptionPickerBase::setEntries(const QStringList& labels, int shown)
{
    m_labels = labels;
    // value() gives an empty string for a position outside the list, so -1 blanks the box.
    m_box->setLabel(labels.value(shown));
}

void OptionPickerBase::openMenu()
{
    // A press while m_menu is set opens no second menu, and an empty list opens none.
    if (m_menu || m_labels.isEmpty()) {
        return;
    }
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("optionPickerMenu"));
    menu->setProperty("role", "boxMenu");
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (int i = 0; i < m_labels.size(); ++i) {
        QAction* action = menu->addAction(m_labels.at(i));
        // Reports the position, not the text, so entries with equal labels stay distinct.
        connect(action, &QAction::triggered, this, [this, i] { chosen(i); });
    }
    m_menu = menu;
    // popup() returns at once, so the choice arrives later through the signal.
    menu->popup(mapToGlobal(QPoint(0, height())));
}

void OptionPickerBase::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        openMenu();
        // Skips the base handler, which would ignore the press and let it travel on to the parent.
        return;
    }
    QWidget::mousePressEvent(event);
}

void OptionPickerBase::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Down:
        openMenu();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

} // namespace pos
