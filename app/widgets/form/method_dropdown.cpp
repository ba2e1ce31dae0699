/*
 * Wraps an option picker and its "Method" label into one widget and passes each choice on to the
 * form's callback.
 */
#include "widgets/form/method_dropdown.h"

#include "widgets/controls/bare_layout.h"
#include "widgets/form/form_field.h"

#include <QVBoxLayout>

namespace pos {

MethodDropdown::MethodDropdown(
    const QString& value, std::vector<Option> options, std::function<void(const QString&)> onChanged, QWidget* parent) :
    QWidget(parent)
{
    setObjectName(QStringLiteral("methodDropdown"));
    // A choice that names no code reports the current one again.
    auto report = [this, onChanged = std::move(onChanged)](const QString& code) {
        // m_picker is looked up through `this` when a choice is made, so the lambda can be written
        // before the picker exists, but it must not run before the assignment below.
        if (onChanged) {
            onChanged(code.isEmpty() ? m_picker->value() : code);
        }
    };
    m_picker = new OptionPicker<QString>(std::move(options), value, report);
    m_picker->setObjectName(QStringLiteral("methodPicker"));
    m_picker->setMenuMatchesWidth(true);
    auto* column = bareColumn(this);
    column->addWidget(new FormField(labelled(QStringLiteral("Method")), m_picker, this));
}

void MethodDropdown::setValue(const QString& value) { m_picker->setValue(value); }

} // namespace pos
