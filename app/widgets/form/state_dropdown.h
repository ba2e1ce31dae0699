#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace pos {

class Dropdown;

// A form's state picker that follows the GSTIN typed beside it: a valid
// GSTIN decides the state and locks the picker; otherwise the cashier picks
// one of the 36 states. The form keeps the chosen state and the GSTIN text
// and sets them back (setValue, setGstin) as they change.
class StateDropdown : public QWidget {
    Q_OBJECT
public:
    struct View {
        std::optional<QString> shown; // the state the picker shows
        bool locked = false; // decided by the GSTIN
        std::optional<QString> note; // the line under the picker
        bool operator==(const View&) const = default;
    };
    // What the picker shows for the chosen state and the GSTIN text.
    static View view(const std::optional<QString>& value, const QString& gstin);

    StateDropdown(const std::optional<QString>& value, std::function<void(const QString&)> onChanged, const QString& gstin,
        const QString& label, QWidget* parent = nullptr);

    void setValue(const std::optional<QString>& value);
    void setGstin(const QString& gstin);

    Dropdown* picker() const { return m_picker; }
    QLabel* note() const { return m_note; }

private:
    void refresh();

    std::optional<QString> m_value;
    std::function<void(const QString&)> m_onChanged;
    QString m_gstin;
    QString m_label;
    std::optional<QString> m_pickerFor; // the GSTIN state the picker was made for
    QVBoxLayout* m_column;
    Dropdown* m_picker = nullptr;
    QLabel* m_note;
};

} // namespace pos
