/*
 * Lets the user choose a range of days by quick chip or by two date fields, all of them editing
 * the one range in m_range. Chips, fields and the constructor lead to showRange, which stores the
 * range, writes both fields and checks the matching chip. A day from a field first goes through
 * withFrom or withTo, which keep it in bounds and move the other end if needed. Apply and Cancel
 * only set the dialog's result, and chosen() reads that to decide whether m_range counts.
 */
#include "widgets/dialogs/date_range_dialog.h"

#include "theme/text_style.h"
#include "widgets/controls/flow_layout.h"
#include "widgets/form/form_field.h"
#include "widgets/dialogs/dialog_room.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace pos {

namespace {

// An invalid bound leaves its side open. With bounds 1 to 31 March, 5 April gives 31 March;
// without a last day it stays 5 April.
QDate clampDay(QDate day, QDate first, QDate last)
{
    if (first.isValid() && day < first) {
        return first;
    }
    if (last.isValid() && day > last) {
        return last;
    }
    return day;
}

QDateEdit* dayEdit(const QString& name, QDate first, QDate last)
{
    auto* edit = new QDateEdit;
    edit->setObjectName(name);
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QStringLiteral("dd MMM yyyy"));
    // Qt ignores this call when either day is invalid, so with a single bound the field accepts
    // any day and clampDay does the limiting.
    edit->setDateRange(first, last);
    edit->setMinimumHeight(44);
    AppTextStyles::body().withSize(14).applyTo(edit);
    return edit;
}

} // namespace

DateRangeDialog::DateRangeDialog(DateRange start, QDate today, QDate first, QDate last, QWidget* parent) :
    QDialog(parent),
    m_range(start),
    m_today(today),
    m_first(first),
    m_last(last),
    m_from(dayEdit(QStringLiteral("dateRangeFrom"), first, last)),
    m_to(dayEdit(QStringLiteral("dateRangeTo"), first, last))
{
    setObjectName(QStringLiteral("dateRangeDialog"));
    setWindowTitle(QStringLiteral("Choose dates"));
    setModal(true);
    keepInWindow(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(16);
    auto* title = new QLabel(QStringLiteral("Choose dates"));
    AppTextStyles::cardTitle().withSize(18).applyTo(title);
    column->addWidget(title);

    auto* chips = new QWidget;
    chips->setObjectName(QStringLiteral("dateRangeQuick"));
    auto* flow = new FlowLayout(8, 8, chips);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const QuickRange quick : quickRanges()) {
        auto* chip = new QPushButton(labelOf(quick));
        chip->setObjectName(QStringLiteral("dateRangeQuick%1").arg(int(quick)));
        chip->setCheckable(true);
        // An exclusive set would hold on to one checked chip, but a range that matches no chip
        // must leave them all off.
        chip->setAutoExclusive(false);
        chip->setProperty("role", "quickRange");
        chip->setCursor(Qt::PointingHandCursor);
        // The click has already flipped the chip's own check; showRange sets it again from the
        // range, so pressing a lit chip leaves it lit.
        connect(chip, &QPushButton::clicked, this, [this, quick] { showRange(rangeOf(quick, m_today)); });
        flow->addWidget(chip);
        m_quick << chip;
    }
    column->addWidget(chips);

    auto* days = new QHBoxLayout;
    days->setSpacing(12);
    days->addWidget(new FormField(labelled(QStringLiteral("From")), m_from), 1);
    days->addWidget(new FormField(labelled(QStringLiteral("To")), m_to), 1);
    column->addLayout(days);
    connect(m_from, &QDateEdit::dateChanged, this, [this](QDate day) {
        // Only the user's edits go on from here: setDate in showRange emits dateChanged too, and
        // without this test it would start showRange again from inside itself.
        if (!m_showing) {
            showRange(withFrom(m_range, day, m_first, m_last));
        }
    });
    connect(m_to, &QDateEdit::dateChanged, this, [this](QDate day) {
        if (!m_showing) {
            showRange(withTo(m_range, day, m_first, m_last));
        }
    });
    column->addStretch(1);

    // Cancel, then the filled Apply at the right, as every dialog of the till.
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addStretch(1);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("dateRangeCancel"));
    cancel->setProperty("role", "headerSecondary");
    auto* apply = new QPushButton(QStringLiteral("Apply"));
    apply->setObjectName(QStringLiteral("dateRangeApply"));
    apply->setProperty("role", "headerPrimary");
    apply->setDefault(true);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(apply, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(cancel);
    buttons->addWidget(apply);
    column->addLayout(buttons);

    // Both ends are brought into bounds before the first display, from first. With bounds 10 to 20
    // March, a start of 5 to 25 March asks for 10 to 25, then for 10 to 20.
    showRange(withTo(withFrom(start, start.from(), first, last), start.to(), first, last));
}

// The result is not Accepted while the dialog is still open, so this gives none until Apply,
// whereas range() gives the days being edited.
std::optional<DateRange> DateRangeDialog::chosen() const
{
    return result() == QDialog::Accepted ? std::optional<DateRange>(m_range) : std::nullopt;
}

const QList<QuickRange>& DateRangeDialog::quickRanges()
{
    // Keep this in the enum's order: showRange compares a quick range's enum value with the chip's
    // position, and the chips are made from this list.
    static const QList<QuickRange> all{QuickRange::today, QuickRange::sevenDays, QuickRange::thirtyDays, QuickRange::thisMonth};
    return all;
}

QString DateRangeDialog::labelOf(QuickRange quick)
{
    switch (quick) {
    case QuickRange::today:
        return QStringLiteral("Today");
    case QuickRange::sevenDays:
        return QStringLiteral("7 Days");
    case QuickRange::thirtyDays:
        return QStringLiteral("30 Days");
    case QuickRange::thisMonth:
        return QStringLiteral("This Month");
    }
    return {};
}

DateRange DateRangeDialog::rangeOf(QuickRange quick, QDate today)
{
    switch (quick) {
    case QuickRange::today:
        return DateRange::today(today);
    case QuickRange::sevenDays:
        return DateRange::lastDays(today, 7);
    case QuickRange::thirtyDays:
        return DateRange::lastDays(today, 30);
    case QuickRange::thisMonth:
        return DateRange::thisMonth(today);
    }
    return DateRange::today(today);
}

std::optional<QuickRange> DateRangeDialog::quickOf(const DateRange& range, QDate today)
{
    // The first match wins, so when two quick ranges cover the same days only the earlier one's
    // chip is checked.
    for (const QuickRange quick : quickRanges()) {
        if (rangeOf(quick, today) == range) {
            return quick;
        }
    }
    return std::nullopt;
}

DateRange DateRangeDialog::withFrom(const DateRange& range, QDate from, QDate first, QDate last)
{
    const QDate day = clampDay(from, first, last);
    // Moving from past to pulls to along: 10 to 12 March with from set to 15 becomes 15 to 15. If
    // between gives no range, the old one stays.
    return DateRange::between(day, std::max(range.to(), day)).value_or(range);
}

DateRange DateRangeDialog::withTo(const DateRange& range, QDate to, QDate first, QDate last)
{
    const QDate day = clampDay(to, first, last);
    // The mirror of withFrom: 10 to 12 March with to set to 8 becomes 8 to 8.
    return DateRange::between(std::min(range.from(), day), day).value_or(range);
}

void DateRangeDialog::showRange(const DateRange& range)
{
    m_range = range;
    // Covers both setDate calls, since after the first one the fields briefly show one new day and
    // one old.
    m_showing = true;
    m_from->setDate(range.from());
    m_to->setDate(range.to());
    m_showing = false;
    const std::optional<QuickRange> quick = quickOf(range, m_today);
    for (int i = 0; i < m_quick.size(); ++i) {
        // setChecked does not emit clicked, so lighting a chip here does not pick its range again.
        m_quick[i]->setChecked(quick && int(*quick) == i);
    }
}

} // namespace pos
