/*
 * Asks for a rupee discount on one cart line and hands back the amount in minor units. The
 * constructor fills the field from the line's present discount. Enter and Apply both lead to
 * submit, where discountEntry judges the text: a refusal shows its error and keeps the dialog
 * open, an amount is stored and closes it. showDiscountDialog wraps this for coroutines, reading
 * the stored amount through a function it gives to awaitDialog.
 */
#include "pages/billing/discount_dialog.h"

#include "pages/billing/discount_entry.h"
#include "theme/app_colors.h"
#include "theme/text_style.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/form/form_error.h"
#include "widgets/dialogs/await_dialog.h"
#include "widgets/dialogs/dialog_room.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pos {

// The dialog holds its own line, so the summary, the starting text and the check in submit all
// work from the item as it was passed in.
DiscountDialog::DiscountDialog(CartItem line, QWidget* parent) :
    QDialog(parent),
    m_line(std::move(line)),
    m_field(new QLineEdit),
    m_error(new FormError(QStringLiteral("discountError"), this))
{
    setObjectName(QStringLiteral("discountDialog"));
    setWindowTitle(QStringLiteral("Line discount"));
    setModal(true);
    keepInWindow(this);

    auto* content = new QWidget;
    content->setFixedWidth(340);
    auto* column = bareColumn(content, 0);

    auto* title = new QLabel(QStringLiteral("Line discount"));
    title->setObjectName(QStringLiteral("discountTitle"));
    AppTextStyles::cardTitle().withSize(18).applyTo(title);
    column->addWidget(title);
    column->addSpacing(12);

    auto* summary = new QLabel(discountLineSummary(m_line));
    summary->setObjectName(QStringLiteral("discountLine"));
    // Plain text keeps Qt from guessing at rich text, so characters in the summary that look like
    // markup are shown as they are.
    summary->setTextFormat(Qt::PlainText);
    AppTextStyles::muted().applyTo(summary);
    column->addWidget(summary);
    column->addSpacing(14);

    auto* label = new QLabel(QStringLiteral("Rupees off this line"));
    AppTextStyles::label().applyTo(label);
    column->addWidget(label);
    column->addSpacing(4);
    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    auto* prefix = new QLabel(QStringLiteral("₹ "));
    AppTextStyles::body().withSize(14).applyTo(prefix);
    row->addWidget(prefix);
    m_field->setObjectName(QStringLiteral("discountField"));
    m_field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_field->setText(discountFieldText(m_line.discountMinor));
    label->setBuddy(m_field);
    row->addWidget(m_field, 1);
    column->addLayout(row);
    column->addSpacing(4);

    m_error->setGap(0);
    column->addWidget(m_error);

    auto* buttons = new QDialogButtonBox;
    auto* cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("discountCancel"));
    auto* apply = buttons->addButton(QStringLiteral("Apply"), QDialogButtonBox::AcceptRole);
    apply->setObjectName(QStringLiteral("discountApply"));
    // Enter is taken by the field itself, so it submits exactly once.
    cancel->setAutoDefault(false);
    apply->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(apply, &QPushButton::clicked, this, &DiscountDialog::submit);
    connect(m_field, &QLineEdit::returnPressed, this, &DiscountDialog::submit);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(content);
    layout->addSpacing(16);
    layout->addWidget(buttons);
    // The dialog is held at its layout's size hint, so it follows when the error line changes the
    // height, and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_field->setFocus(Qt::OtherFocusReason);
}

void DiscountDialog::submit()
{
    const DiscountEntry entry = discountEntry(m_field->text(), m_line);
    if (!entry.amountMinor) {
        // Stays up while the cashier corrects it, until the next submit.
        m_error->setMessage(entry.error);
        return;
    }
    // The amount is stored before accept, since closing the dialog is what lets the waiting caller
    // read it.
    m_result = entry.amountMinor;
    accept();
}

// Taking the line by value puts it in the coroutine's own frame, so the caller's item need not
// outlive the question.
QCoro::Task<std::optional<qint64>> showDiscountDialog(QWidget* parent, CartItem line)
{
    const auto amount = [](const DiscountDialog& d) { return d.discountMinor(); };
    // The task is a named local, so it stays alive in the frame for as long as the dialog is
    // awaited.
    QCoro::Task<std::optional<qint64>> asking = awaitDialog(new DiscountDialog(std::move(line), parent), amount);
    const std::optional<qint64> value = co_await std::move(asking);
    co_return value;
}

} // namespace pos
