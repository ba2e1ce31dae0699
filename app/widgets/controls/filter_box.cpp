/*
 * Turns a list of options into a menu whose entry 0 is the label and whose later entries are the
 * options shifted by one. A choice goes from the menu through choiceAt to the callback and leaves
 * m_value alone, so value() changes only when setValue runs.
 */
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
    Dropdown(Look::filter, {}, parent), m_label(label), m_onChanged(std::move(onChanged))
{
    setObjectName(QStringLiteral("filterBox"));
    setToolTip(label);
    setMenuMatchesWidth(true);
    setOptions(options);
    setValue(value);
}

std::optional<QString> FilterBox::choiceAt(int entry, const QStringList& options)
{
    // With three options, entry 3 gives options.at(2); entries 0 and 4 give none.
    if (entry <= 0 || entry > options.size()) {
        return std::nullopt;
    }
    return options.at(entry - 1);
}

void FilterBox::setValue(const std::optional<QString>& value)
{
    m_value = value;
    // An empty string still counts as a value: it is shown as it is and sets "chosen" to true.
    setShownText(value.value_or(m_label));
    // The border follows the "chosen" property of the style sheet.
    setProperty("chosen", value.has_value());
    // Qt does not apply property selectors again when a property changes, so the style has to be
    // taken off and put back.
    style()->unpolish(this);
    style()->polish(this);
    update();
}

void FilterBox::setOptions(const QStringList& options)
{
    m_options = options;
    setEntries(QStringList{m_label} + options);
    // The options are captured by value, so an entry number is looked up in the same list its menu
    // was built from.
    setOnChosen([onChanged = m_onChanged, options](int entry) {
        if (onChanged) {
            onChanged(choiceAt(entry, options));
        }
    });
}

} // namespace pos
