/*
 * Shows one business account as a row that can be clicked or focused, and turns a left click or a
 * confirm key into a picked signal carrying the account's id. All texts and the hold pill are
 * filled once, in the constructor, and only the id is kept, so a changed account needs a new row.
 */
#include "pages/billing/business_picker_row.h"

#include "pages/billing/business_picker_text.h"
#include "theme/app_colors.h"
#include "theme/text_style.h"
#include "widgets/controls/elided_label.h"
#include "widgets/controls/tinted_pill.h"
#include "widgets/controls/title_over_detail.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace pos {

BusinessPickerRow::BusinessPickerRow(const BusinessAccountRow& account, QWidget* parent) : QFrame(parent), m_id(account.id)
{
    setObjectName(QStringLiteral("account-") + account.id);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumHeight(52);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 6, 12, 6);
    row->setSpacing(8);
    auto* name = new ElidedLabel(account.legalName);
    name->setObjectName(QStringLiteral("accountName"));
    auto* subtitle = new ElidedLabel(businessPickerSubtitle(account));
    subtitle->setObjectName(QStringLiteral("accountSubtitle"));
    row->addLayout(titleOverDetail(name, subtitle), 1);
    if (businessAccountOnHold(account)) {
        auto* pill = new TintedPill(QStringLiteral("On hold"), AppColors::offline());
        pill->setObjectName(QStringLiteral("accountOnHold"));
        row->addWidget(pill, 0, Qt::AlignVCenter);
    }
}

void BusinessPickerRow::mouseReleaseEvent(QMouseEvent* event)
{
    // Picks on release and only with the pointer still inside, so a press can be dragged off the
    // row to call it off.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit picked(m_id);
        return;
    }
    QFrame::mouseReleaseEvent(event);
}

void BusinessPickerRow::keyPressEvent(QKeyEvent* event)
{
    // Return is the main key, Enter the keypad's. Other keys go to QFrame, which leaves them for
    // the parent.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        emit picked(m_id);
        return;
    }
    QFrame::keyPressEvent(event);
}

} // namespace pos
