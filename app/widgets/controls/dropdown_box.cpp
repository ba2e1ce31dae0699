/*
 * Sets up a Dropdown as a display box: it is renamed, takes no keyboard focus and opens nothing as
 * long as setEntries has not given it entries.
 */
#include "widgets/controls/dropdown_box.h"

#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "theme/brand_x.h"
#include "theme/text_style.h"
#include "widgets/controls/elided_label.h"
#include <QHBoxLayout>
#include <QLabel>
namespace pos {

DropdownBox::DropdownBox(const QString& label, const QIcon& icon, QWidget* parent) : Dropdown(Look::field, icon, parent)
{
    setObjectName(QStringLiteral("dropdownBox"));
    setFocusPolicy(Qt::NoFocus);
    setShownText(label);
}

} // namespace pos
