/*
 * Builds a field-styled dropdown that shows a given label and stays out of keyboard focus.
 */
#include "widgets/dropdown_box.h"

namespace pos {

DropdownBox::DropdownBox(const QString& label, const QIcon& icon, QWidget* parent) : Dropdown(Look::field, icon, parent)
{
    setObjectName(QStringLiteral("dropdownBox"));
    setFocusPolicy(Qt::NoFocus);
    setShownText(label);
}

} // namespace pos
