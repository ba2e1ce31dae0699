/*
 * Builds the settings page where a till picks its scanner and sees printers, found devices and the
 * last code read. Saved settings arrive through a card whose draft scope holds the pick; two
 * bindings copy the device list and the last scan into members. showScanner, showRows and
 * showLastScan redraw from that state and return early while their widgets are not made, so
 * bindings and card may come up in either order. A new draft scope gets new upper fields, while
 * the lower half is built once and moved across. Separate runners keep the scanner test and the
 * refresh from marking each other busy.
 */
#include "pages/settings/devices_section.h"

#include "features/settings/settings_providers.h"
#include "hardware/discovery/device_providers.h"
#include "hardware/scanner/last_scan_notifier.h"
#include "pages/settings/device_log_panel.h"
#include "pages/settings/devices_view.h"
#include "pages/settings/label_printer_panel.h"
#include "pages/settings/picker_row.h"
#include "pages/settings/receipt_printer_panel.h"
#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "theme/text_style.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/controls/busy_button.h"
#include "widgets/controls/elided_label.h"
#include "widgets/controls/tinted_pill.h"
#include "widgets/controls/title_over_detail.h"
#include "widgets/scanner/scanner_check.h"
#include "widgets/seams/action_runner.h"
#include "widgets/seams/binding.h"
#include "widgets/settings/dropdown_setting.h"
#include "widgets/settings/settings_form_card.h"
#include "widgets/settings/with_settings.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace pos {

namespace {

using DevicesCard = SettingsFormCard<DeviceSettings>;

QFrame* devicesDivider()
{
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::border())));
    return line;
}

// The switch names four kinds; the return after it gives any other value the printer icon, so the
// function has a result on every path.
AppIcon deviceIcon(DeviceKind kind)
{
    switch (kind) {
    case DeviceKind::printer:
        return AppIcon::printer;
    case DeviceKind::receiptPrinter:
        return AppIcon::receipt;
    case DeviceKind::labelPrinter:
        return AppIcon::priceTag;
    case DeviceKind::barcodeScanner:
        return AppIcon::scan;
    }
    return AppIcon::printer;
}

// The row comes back without a parent and is owned by whatever layout takes it in. Its divider
// sits inside it, so deleting the row removes the line too and showRows has one widget per device
// to manage.
QWidget* deviceRow(const DeviceInfo& d)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("deviceRow"));
    row->setProperty("deviceId", d.id);
    auto* column = bareColumn(row, 8);
    auto* line = new QHBoxLayout;
    line->setSpacing(12);
    auto* icon = new QLabel;
    icon->setPixmap(tinted(appIcon(deviceIcon(d.kind)), AppColors::secondaryText(), 22));
    line->addWidget(icon, 0, Qt::AlignVCenter);
    auto* name = new ElidedLabel(d.name);
    name->setObjectName(QStringLiteral("deviceRowName"));
    auto* detail = new QLabel(label(d.kind) + QStringLiteral(" · ") + d.detail);
    detail->setWordWrap(true);
    line->addLayout(titleOverDetail(name, detail), 1);
    // Only the barcode scanner kind is called "Connected", in green. The other kinds get a blue
    // "Added", which makes no claim about the device being reachable.
    const bool scanner = d.kind == DeviceKind::barcodeScanner;
    auto* pill = new TintedPill(scanner ? QStringLiteral("Connected") : QStringLiteral("Added"),
        scanner ? AppColors::positive() : AppColors::defaultBlue());
    line->addWidget(pill, 0, Qt::AlignVCenter);
    column->addLayout(line);
    column->addWidget(devicesDivider());
    return row;
}

} // namespace

DevicesSection::DevicesSection(ProviderContainer& container, QWidget* parent) :
    QWidget(parent), m_container(container), m_testing(new ActionRunner(this)), m_refreshing(new ActionRunner(this))
{
    setObjectName(QStringLiteral("devicesSection"));
    auto* column = bareColumn(this);
    // The first function builds the card, the second pushes later settings into the same card. The
    // cast holds because makeCard returns nothing but a DevicesCard.
    column->addWidget(withSettings(
        container, [this](const AppSettings& s) { return makeCard(s.devices); },
        [](QWidget* card, const AppSettings& s) { static_cast<DevicesCard*>(card)->setValue(s.devices); }));
    followDevices();
    bindState(this, m_container, lastScanProvider, [this](const std::optional<QString>& code) {
        m_lastScan = code;
        showLastScan();
    });
}

QWidget* DevicesSection::makeCard(const DeviceSettings& value)
{
    DevicesCard::Params p;
    p.title = QStringLiteral("Devices");
    p.subtitle = QStringLiteral("Printers and scanners connected to this till.");
    p.scope = SettingScope::device;
    p.value = value;
    p.editable = true;
    // There is nothing to reject here: having no scanner picked is as valid as having one.
    p.validate = [](const DeviceSettings&) { return FieldErrors{}; };
    // The save function holds the container and not this widget, so it does not touch the section
    // while it runs.
    ProviderContainer* container = &m_container;
    // The change is given as a function from the current settings to the new ones. Replacing just
    // the devices part there keeps what other sections have saved since this card was filled.
    p.onSave = [container](DeviceSettings v) {
        return container->read(settingsControllerProvider)->apply([v](const AppSettings& all) {
            return all.copyWith({.devices = v});
        });
    };
    p.builder = [this](DraftScope<DeviceSettings>& d) { return makeFields(d); };
    auto* card = new DevicesCard(std::move(p));
    card->setObjectName(QStringLiteral("devicesCard"));
    return card;
}

// Can run more than once for the same section, so it first drops what pointed into the earlier
// fields and then fills the new ones from the members.
QWidget* DevicesSection::makeFields(DraftScope<DeviceSettings>& d)
{
    // A plain pointer, not owned: showScanner and showRows read the pick through it, so it has to
    // name the scope of the fields now on screen.
    m_scope = &d;
    auto* fields = new QWidget;
    fields->setObjectName(QStringLiteral("devicesFields"));
    auto* column = bareColumn(fields, 18);
    auto* slot = new QWidget;
    bareColumn(slot, 10);
    m_scannerSlot = slot;
    // The earlier drop-down lives in the earlier slot. Forgetting it makes showScanner build one
    // for the new slot; otherwise it would just set a value on the old widget and leave this slot
    // empty.
    m_scanner = nullptr;
    m_scannerOptions.clear();
    m_scannerWords.clear();
    auto* lastScan = new QWidget;
    auto* lastScanRow = bareRow(lastScan, 8);
    auto* check = new QLabel;
    check->setPixmap(tinted(appIcon(AppIcon::checkCircleOutline), AppColors::positive(), 18));
    auto* lastScanText = new QLabel;
    lastScanText->setObjectName(QStringLiteral("devicesLastScan"));
    lastScanText->setWordWrap(true);
    AppTextStyles::body().withSize(13).withColor(AppColors::positive()).applyTo(lastScanText);
    lastScanRow->addWidget(check, 0, Qt::AlignTop);
    lastScanRow->addWidget(lastScanText, 1);
    m_lastScanRow = lastScan;
    m_lastScanLine = lastScanText;
    column->addWidget(slot);
    column->addWidget(lastScan);
    // Empty on the first pass, and also if the widget has been destroyed since, because a QPointer
    // clears itself. In both cases a new lower half is made.
    if (!m_lower) {
        m_lower = makeLower();
    }
    // Taken over from the fields made before, which go once these are in.
    column->addWidget(m_lower);
    // The pick decides more than the drop-down: a chosen keyboard is listed even while the others
    // are hidden, so the rows are worked out again too. This is set up after the slot and the
    // lower half exist, so that both can be filled.
    d.follow([this](const DraftScope<DeviceSettings>&) {
        showScanner();
        showRows();
    });
    // A code may have been read before these fields were made, and the new label starts out empty.
    showLastScan();
    return fields;
}

// The section is the parent for the moment; adding the widget to the fields' layout in makeFields
// gives it its new parent.
QWidget* DevicesSection::makeLower()
{
    auto* lower = new QWidget(this);
    lower->setObjectName(QStringLiteral("devicesLower"));
    auto* column = bareColumn(lower, 18);
    column->addWidget(new ReceiptPrinterPanel(m_container));
    column->addWidget(new LabelPrinterPanel(m_container));
    column->addWidget(devicesDivider());

    auto* heading = new QHBoxLayout;
    auto* found = new QLabel(QStringLiteral("Devices found"));
    AppTextStyles::cardTitle().applyTo(found);
    auto* refresh = new BusyButton(QStringLiteral("Refresh"), false);
    refresh->setObjectName(QStringLiteral("devicesRefresh"));
    refresh->setIcon(tintedIcon(appIcon(AppIcon::refresh), AppColors::text(), 18));
    refresh->setMinimumHeight(40);
    refresh->setAutoDefault(false);
    // Busy while a listing runs: taps meanwhile start no second one.
    m_refreshing->showBusyOn(refresh);
    connect(refresh, &QPushButton::clicked, this, &DevicesSection::refreshDevices);
    heading->addWidget(found, 1);
    heading->addWidget(refresh);
    column->addLayout(heading);

    m_discovery = new QProgressBar;
    m_discovery->setObjectName(QStringLiteral("devicesDiscovering"));
    // Equal minimum and maximum turn the bar into Qt's moving busy indicator, as a discovery has
    // no measurable progress.
    m_discovery->setRange(0, 0);
    m_discovery->setTextVisible(false);
    m_discovery->setFixedHeight(3);
    column->addWidget(m_discovery);
    m_nothing = new QLabel(DevicesView::nothingFoundText());
    m_nothing->setObjectName(QStringLiteral("devicesNothingFound"));
    m_nothing->setWordWrap(true);
    AppTextStyles::muted().withSize(13).applyTo(m_nothing);
    column->addWidget(m_nothing);
    auto* rows = new QWidget;
    rows->setObjectName(QStringLiteral("devicesRows"));
    // showRows tests m_rows alone before it uses the progress bar, the empty text and the
    // keyboards button. Nothing may call it between this line and the creation of m_keyboards
    // below.
    m_rows = bareColumn(rows, 8);
    column->addWidget(rows);

    m_keyboards = new QPushButton;
    m_keyboards->setObjectName(QStringLiteral("devicesKeyboards"));
    m_keyboards->setProperty("role", "textButton");
    m_keyboards->setAutoDefault(false);
    m_keyboards->setCursor(Qt::PointingHandCursor);
    // Showing or hiding keyboards changes both the scanner choices and the found rows, so both are
    // redrawn. The button's own text is set in showRows.
    connect(m_keyboards, &QPushButton::clicked, this, [this] {
        m_showKeyboards = !m_showKeyboards;
        showScanner();
        showRows();
    });
    column->addWidget(m_keyboards, 0, Qt::AlignLeft);

    auto* test = new BusyButton(QStringLiteral("Test scanner"), false);
    test->setObjectName(QStringLiteral("devicesTestScanner"));
    test->setIcon(tintedIcon(appIcon(AppIcon::scan), AppColors::text(), 18));
    test->setMinimumHeight(44);
    m_testing->showBusyOn(test);
    connect(test, &QPushButton::clicked, this, [this] {
        ProviderContainer* container = &m_container;
        // A QPointer is captured in place of this, so the dialog code receives null and not a
        // dangling parent if the section goes first.
        const auto testing
            = [context = QPointer<QWidget>(this), container] { return showScannerTestDialog(context, *container); };
        m_testing->run(testing);
    });
    column->addWidget(test, 0, Qt::AlignLeft);
    column->addWidget(devicesDivider());
    column->addWidget(new DeviceLogPanel(m_container));
    return lower;
}

void DevicesSection::followDevices()
{
    // Deleting a null pointer does nothing on the first call. Any later call drops the old binding
    // first, so one list never triggers two redraws.
    delete m_devicesBinding;
    m_devicesBinding = bindState(this, m_container, devicesProvider, [this](const AsyncState<std::vector<DeviceInfo>>& s) {
        // A value is tested before an error, so a state carrying both still shows its list.
        if (s.value) {
            m_devices = *s.value;
            m_known = true;
            m_discovering = false;
        } else if (s.error) {
            // A failed discovery shows as nothing found.
            m_devices.clear();
            m_known = true;
            m_discovering = false;
        } else {
            // Neither value nor error means a listing is under way. m_known is left alone: once a
            // first result has come, later discoveries do not bring the progress bar back.
            m_discovering = true;
        }
        showScanner();
        showRows();
    });
}

void DevicesSection::refreshDevices()
{
    // The rows shown stay until the new list arrives.
    const std::shared_ptr<DevicesNotifier> devices = m_container.read(devicesProvider);
    // The captured shared pointer keeps the notifier alive until its refresh has ended.
    m_refreshing->run([devices] { return devices->refresh(); });
}

// Either updates the drop-down in place or swaps in a new one, depending on whether its choices or
// its texts have changed.
void DevicesSection::showScanner()
{
    if (!m_scope || !m_scannerSlot) {
        return;
    }
    const std::optional<QString> chosen = m_scope->value().scannerId;
    const DevicesView view = DevicesView::of(m_devices, chosen, m_showKeyboards);
    auto* existing = static_cast<DropdownSetting<QString>*>(m_scanner.data());
    // Hint and help are joined into one string, so a single comparison notices a change in either.
    const QString words = view.scannerHint + QLatin1Char('\n') + view.scannerHelp;
    // With the same choices and texts just the pick can differ, so the widget stays. Anything else
    // needs a new one, as choices and texts are given to the constructor.
    if (existing && view.scanners == m_scannerOptions && words == m_scannerWords) {
        existing->setValue(chosen);
        return;
    }
    m_scannerOptions = view.scanners;
    m_scannerWords = words;
    // The local copy ties the drop-down to the scope it was built for; reading m_scope at the time
    // of the click could reach a later one.
    DraftScope<DeviceSettings>* scope = m_scope;
    auto* next = new DropdownSetting<QString>(QStringLiteral("Barcode Scanner"), chosen, view.scanners,
        [scope](const QString& id) { scope->update(scope->value().copyWith({.scannerId = std::optional<QString>(id)})); },
        {.hint = view.scannerHint, .help = view.scannerHelp});
    next->setObjectName(QStringLiteral("devicesScanner"));
    auto* column = static_cast<QBoxLayout*>(m_scannerSlot->layout());
    // The swap takes place within the slot, so the drop-down stays above the last scan line.
    if (m_scanner) {
        swapWidget(column, m_scanner, next);
    } else {
        column->addWidget(next);
    }
    m_scanner = next;
}

// Works out the view from the device list, the pick and the keyboards switch, rebuilds the rows if
// they differ, and then sets the visibility of the parts around them.
void DevicesSection::showRows()
{
    if (!m_rows) {
        return;
    }
    const std::optional<QString> chosen = m_scope ? m_scope->value().scannerId : std::nullopt;
    const DevicesView view = DevicesView::of(m_devices, chosen, m_showKeyboards);
    // The same rows stay as they are (a refresh that is still running).
    if (view.rows != m_shownRows || m_rows->count() == 0) {
        m_shownRows = view.rows;
        // Takes the first item until none is left. A layout item does not own its widget, so the
        // two are deleted separately.
        while (QLayoutItem* item = m_rows->takeAt(0)) {
            if (QWidget* w = item->widget()) {
                // deleteLater waits for the event loop; hiding the row now keeps it from showing
                // among the new ones until then.
                w->hide();
                w->deleteLater();
            }
            delete item;
        }
        for (const DeviceInfo& d : view.rows) {
            m_rows->addWidget(deviceRow(d));
        }
    }
    // The bar is for the first discovery, the empty text for a finished one. Before any result the
    // bar shows; after a failure the list is empty and known, so the bar goes and the text
    // appears.
    m_discovery->setVisible(m_discovering && !m_known);
    m_nothing->setVisible(m_known && view.rows.empty());
    m_keyboards->setVisible(view.keyboardsButton.has_value());
    m_keyboards->setText(view.keyboardsButton.value_or(QString()));
}

void DevicesSection::showLastScan()
{
    if (!m_lastScanLine) {
        return;
    }
    // With no code the whole row is hidden, tick included, and the text is left unchanged.
    m_lastScanRow->setVisible(m_lastScan.has_value());
    if (m_lastScan) {
        m_lastScanLine->setText(DevicesView::lastScanLine(*m_lastScan));
    }
}

} // namespace pos
