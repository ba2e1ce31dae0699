/*
 * Lays out a printer dropdown and a refresh button from one Params value and passes their events
 * to its two callbacks. The row has no way to change afterwards, so a new value, list or loading
 * state needs a new row.
 */
#include "pages/settings/picker_row.h"

#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/controls/busy_button.h"
#include "widgets/settings/dropdown_setting.h"

#include <QBoxLayout>
#include <algorithm>

namespace pos {

PickerRow::PickerRow(Params params, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pickerRow"));
    std::vector<std::pair<QString, QString>> options;
    for (const PickerEntry& e : params.entries) {
        options.emplace_back(e.key, e.label);
    }
    // The empty key is a real entry ("Automatic"), so a value is always given.
    const bool hasValue
        = std::any_of(params.entries.begin(), params.entries.end(), [&](const PickerEntry& e) { return e.key == params.value; });
    // A value that matches no entry is passed as nullopt: with the keys "" and "A", the value ""
    // selects the first entry while "B" selects none.
    auto* dropdown = new DropdownSetting<QString>(QStringLiteral("Printer"),
        hasValue ? std::optional<QString>(params.value) : std::nullopt, std::move(options),
        [onPicked = params.onPicked](const QString& key) {
            // Either callback may be left empty, and calling an empty std::function would throw.
            if (onPicked) {
                onPicked(key);
            }
        },
        {.hint = params.placeholder, .help = params.help});
    dropdown->setObjectName(QStringLiteral("printerPicker"));

    auto* refresh = new BusyButton(QString(), false);
    refresh->setObjectName(QStringLiteral("printerPickerRefresh"));
    refresh->setToolTip(params.refreshTip);
    refresh->setIcon(tintedIcon(appIcon(AppIcon::refresh), AppColors::text(), 20));
    refresh->setIconSize(QSize(20, 20));
    refresh->setFixedSize(48, 48);
    refresh->setBusy(params.loading);
    connect(refresh, &QPushButton::clicked, this, [onRefresh = params.onRefresh] {
        if (onRefresh) {
            onRefresh();
        }
    });

    auto* row = bareRow(this, 8);
    row->addWidget(dropdown, 1);
    // Level with the box, under the field's label.
    auto* side = new QVBoxLayout;
    side->addSpacing(24);
    side->addWidget(refresh);
    // Spare height goes below the button, so a tall dropdown does not push it away from the box.
    side->addStretch(1);
    row->addLayout(side);
}

} // namespace pos
