#pragma once

#include "widgets/controls/dropdown.h"
#include "widgets/form/form_field.h"

#include <QVBoxLayout>
#include <functional>
#include <utility>
#include <vector>

namespace pos {

// A labelled drop-down of a settings card. The box shows the value only
// when an option holds it, else the hint; a choice is reported only while
// the row is enabled.
template <class T>
class DropdownSetting : public QWidget {
public:
    using Option = std::pair<T, QString>;
    struct Options {
        QString hint{};
        QString help{};
        bool enabled = true;
    };

    DropdownSetting(const QString& label, std::optional<T> value, std::vector<Option> options,
        std::function<void(const T&)> onChanged, Options extra = {}, QWidget* parent = nullptr) :
        QWidget(parent), m_options(std::move(options)), m_hint(extra.hint), m_enabled(extra.enabled)
    {
        setObjectName(QStringLiteral("dropdownSetting"));
        m_box = new Dropdown(Dropdown::Look::field);
        m_box->setObjectName(QStringLiteral("dropdownSettingBox"));
        m_box->setMinimumHeight(48);
        m_box->setMaximumHeight(48);
        QStringList labels;
        for (const auto& option : m_options) {
            labels << option.second;
        }
        m_box->setEntries(labels);
        m_box->setEnabled(m_enabled);
        m_box->setOnChosen([this, onChanged = std::move(onChanged)](int index) {
            if (!m_enabled || index < 0 || index >= int(m_options.size())) {
                return;
            }
            setValue(m_options[index].first);
            if (onChanged) {
                onChanged(m_options[index].first);
            }
        });
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(new FormField(labelled(label, extra.help), m_box, this));
        setValue(std::move(value));
    }

    void setValue(std::optional<T> value)
    {
        m_value = std::move(value);
        m_box->setShownText(shownText(m_options, m_value, m_hint));
    }
    const std::optional<T>& value() const { return m_value; }
    Dropdown* box() const { return m_box; }
    // For a row that follows another field of the draft ("Sync every" while
    // "Auto Sync" is on).
    void setChoosable(bool on)
    {
        m_enabled = on;
        m_box->setEnabled(on);
    }
    bool isChoosable() const { return m_enabled; }

    // The option's label holding the value, else the hint.
    static QString shownText(const std::vector<Option>& options, const std::optional<T>& value, const QString& hint)
    {
        if (value) {
            for (const auto& option : options) {
                if (option.first == *value) {
                    return option.second;
                }
            }
        }
        return hint;
    }

private:
    std::vector<Option> m_options;
    QString m_hint;
    bool m_enabled;
    std::optional<T> m_value;
    Dropdown* m_box = nullptr;
};

} // namespace pos
