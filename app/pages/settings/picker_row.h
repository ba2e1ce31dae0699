#pragma once

#include "pages/settings/printer_picker_rules.h"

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

// Puts `next` in the place of `old` in the column: the old one is hidden and
// taken out at once (so a search by name no longer finds it) and deleted
// later, since it may be the sender of the signal that led here.
void swapWidget(QBoxLayout* column, QWidget* old, QWidget* next);

} // namespace pos
