#pragma once

#include "widgets/controls/dropdown.h"

#include <functional>
#include <utility>
#include <vector>

namespace pos {

// A menu of (value, label) pairs showing the label of the current value.
// The caller keeps the value: it hears each choice, the empty value too.
template <class T>
class OptionPicker : public Dropdown {
public:
    using Option = std::pair<T, QString>;

    OptionPicker(std::vector<Option> options, T value, std::function<void(const T&)> onSelected, const QIcon& icon = {},
        QWidget* parent = nullptr) :
        Dropdown(Look::field, icon, parent), m_options(std::move(options))
    {
        setObjectName(QStringLiteral("optionPicker"));
        QStringList labels;
        for (const auto& option : m_options) {
            labels << option.second;
        }
        setEntries(labels);
        setOnChosen([options = m_options, onSelected = std::move(onSelected)](int index) {
            if (index >= 0 && index < int(options.size()) && onSelected) {
                onSelected(options[index].first);
            }
        });
        setValue(std::move(value));
    }

    void setValue(T value)
    {
        m_value = std::move(value);
        setShownText(entries().value(shownIndex(m_options, m_value)));
    }
    const T& value() const { return m_value; }
    QString shownLabel() const { return shownText(); }

    // The first option holding the value; the first option when none does.
    static int shownIndex(const std::vector<Option>& options, const T& value)
    {
        for (int i = 0; i < int(options.size()); ++i) {
            if (options[i].first == value) {
                return i;
            }
        }
        return 0;
    }

private:
    std::vector<Option> m_options;
    T m_value{};
};

} // namespace pos
