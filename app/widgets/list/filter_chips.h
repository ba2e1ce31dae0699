#pragma once

#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

class QAbstractButton;

namespace pos {

// One single-choice chip per option, wrapping onto further runs. The page
// keeps the filter: a tap reports the chip's value (the selected one too,
// which stays selected), and the page sets the new value back.
class FilterChips : public QWidget {
    Q_OBJECT
public:
    using Value = std::optional<QString>;
    struct Option {
        Value value; // none for "All"
        QString label;
    };

    FilterChips(QList<Option> options, Value selected, std::function<void(const Value&)> onChanged, QWidget* parent = nullptr);

    void setSelected(const Value& value);
    // A new label for the chip of option `index` (a count that changed).
    void setLabel(int index, const QString& label);
    Value selected() const { return m_selected; }
    // New labels in the options' order, for chips that show a count.
    void setLabels(const QStringList& labels);
    // The chip showing this option's label, for tests and screens.
    QAbstractButton* chip(const QString& label) const;

    // Which chip shows as selected: the first whose value equals `selected`
    // (none equals none), else none of them (-1).
    static int selectedIndex(const QList<Option>& options, const Value& selected);

private:
    QList<Option> m_options;
    Value m_selected;
    std::function<void(const Value&)> m_onChanged;
    QList<QAbstractButton*> m_chips;
};

} // namespace pos
