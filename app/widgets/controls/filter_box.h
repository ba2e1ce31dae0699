#pragma once

#include "widgets/controls/dropdown.h"

#include <QStringList>
#include <functional>
#include <optional>

namespace pos {

// A labelled filter menu. The first entry is the label itself and stands
// for no filter. The caller keeps the value: it hears each choice and sets
// the value back.
class FilterBox : public Dropdown {
    Q_OBJECT
public:
    FilterBox(const QString& label, const QStringList& options, const std::optional<QString>& value,
        std::function<void(const std::optional<QString>&)> onChanged, QWidget* parent = nullptr);

    void setValue(const std::optional<QString>& value);
    void setOptions(const QStringList& options);
    std::optional<QString> value() const { return m_value; }

    // What choosing a menu entry reports: none for the first, else its option.
    static std::optional<QString> choiceAt(int entry, const QStringList& options);

private:
    QString m_label;
    QStringList m_options;
    std::optional<QString> m_value;
    std::function<void(const std::optional<QString>&)> m_onChanged;
};

} // namespace pos
