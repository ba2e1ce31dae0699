#pragma once

#include "pages/settings/printer_picker_rules.h"
#include "widgets/controls/bare_layout.h"

#include <QWidget>
#include <functional>

class QBoxLayout;

namespace pos {

// The row both printer pickers show: a "Printer" dropdown with its help
// and, beside it, a button that looks for printers again and turns while
// they load.
class PickerRow : public QWidget {
    Q_OBJECT
public:
    struct Params {
        QString value;
        std::vector<PickerEntry> entries;
        QString placeholder;
        QString help;
        QString refreshTip;
        bool loading = false;
        std::function<void(const QString& key)> onPicked;
        std::function<void()> onRefresh;
    };

    explicit PickerRow(Params params, QWidget* parent = nullptr);
};

} // namespace pos
