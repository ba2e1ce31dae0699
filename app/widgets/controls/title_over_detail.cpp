/*
 * Styles two labels and stacks them in a new layout without a parent; the labels get their parent
 * once the caller installs that layout in a widget.
 */
#include "widgets/controls/title_over_detail.h"

#include "theme/text_style.h"

#include <QLabel>
#include <QVBoxLayout>

namespace pos {

QVBoxLayout* titleOverDetail(QLabel* title, QLabel* detail)
{
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    AppTextStyles::bodyStrong().withSize(14).applyTo(title);
    AppTextStyles::muted().withSize(12).applyTo(detail);
    texts->addWidget(title);
    texts->addWidget(detail);
    return texts;
}

} // namespace pos
