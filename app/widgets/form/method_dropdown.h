#pragma once

#include "widgets/controls/option_picker.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <utility>
#include <vector>

namespace pos {

// The payment-method picker of a back-office payment form, labelled
// "Method". The form keeps the code and sets it back (setValue).
class MethodDropdown : public QWidget {
    Q_OBJECT
public:
    using Option = std::pair<QString, QString>; // code, label

    MethodDropdown(const QString& value, std::vector<Option> options, std::function<void(const QString&)> onChanged,
        QWidget* parent = nullptr);

    void setValue(const QString& value);
    OptionPicker<QString>* picker() const { return m_picker; }

private:
    OptionPicker<QString>* m_picker;
};

} // namespace pos
