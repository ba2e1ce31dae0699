#pragma once

#include <QIcon>
#include <QMenu>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <utility>
#include <vector>

namespace pos {

class DropdownBox;

// The widget half of OptionPicker: a pressable DropdownBox that opens a
// menu of labels and reports the chosen entry's index.
class OptionPickerBase : public QWidget {
    Q_OBJECT
public:
    QString shownLabel() const;
    // The open menu, while it is open.
    QMenu* menu() const { return m_menu; }
    void openMenu();

protected:
    OptionPickerBase(const QIcon& icon, QWidget* parent);
    void setEntries(const QStringList& labels, int shown);
    virtual void chosen(int index) = 0;

    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    DropdownBox* m_box;
    QStringList m_labels;
    QPointer<QMenu> m_menu;
};

// A menu of (value, label) pairs showing the label of the current value.
// The caller keeps the value: it hears each choice, the empty value too.
template <class T>
class OptionPicker : public OptionPickerBase {
public:
    using Option = std::pair<T, QString>;

    OptionPicker(std::vector<Option> options, T value, std::function<void(const T&)> onSelected, const QIcon& icon = {},
        QWidget* parent = nullptr) :
        OptionPickerBase(icon, parent), m_options(std::move(options)), m_onSelected(std::move(onSelected))
    {
        setValue(std::move(value));
    }

    void setValue(T value)
    {
        m_value = std::move(value);
        QStringList labels;
        for (const auto& option : m_options) {
            labels << option.second;
        }
        setEntries(labels, shownIndex(m_options, m_value));
    }
    const T& value() const { return m_value; }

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

protected:
    void chosen(int index) override
    {
        if (index < 0 || index >= int(m_options.size()) || !m_onSelected) {
            return;
        }
        // A copy: the caller may rebuild the picker while it hears the choice.
        const T choice = m_options[index].first;
        const auto onSelected = m_onSelected;
        onSelected(choice);
    }

private:
    std::vector<Option> m_options;
    T m_value{};
    std::function<void(const T&)> m_onSelected;
};

} // namespace pos
