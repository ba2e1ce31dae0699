#pragma once

#include "core/providers/provider_container.h"
#include "models/settings/device_info.h"
#include "models/settings/device_settings.h"

#include <QPointer>
#include <QWidget>
#include <optional>
#include <vector>

class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace pos {

class ActionRunner;
class BusyButton;
class Binding;
template <class T>
class DraftScope;
template <class T>
class SettingsFormCard;

// Settings > Devices: the scanner this till prefers (the one pick its
// Save stores), the receipt and label printer cards (each saves its own),
// what discovery found, the scanner test and the device log.
class DevicesSection : public QWidget {
    Q_OBJECT
public:
    explicit DevicesSection(ProviderContainer& container, QWidget* parent = nullptr);

    bool showsKeyboards() const { return m_showKeyboards; }

private:
    QWidget* makeCard(const DeviceSettings& value);
    QWidget* makeFields(DraftScope<DeviceSettings>& d);
    QWidget* makeLower();
    void followDevices();
    void refreshDevices();
    void showScanner();
    void showRows();
    void showLastScan();

    ProviderContainer& m_container;
    bool m_showKeyboards = false;
    // The latest list; kept while a new discovery runs.
    std::vector<DeviceInfo> m_devices;
    std::vector<DeviceInfo> m_shownRows;
    bool m_known = false;
    bool m_discovering = false;
    std::optional<QString> m_lastScan;

    DraftScope<DeviceSettings>* m_scope = nullptr;
    QPointer<Binding> m_devicesBinding;
    ActionRunner* m_testing;
    ActionRunner* m_refreshing;
    // Made once: the printer cards keep their drafts when the scanner pick
    // is discarded and the card's fields are made again.
    QPointer<QWidget> m_lower;
    QPointer<QWidget> m_scannerSlot;
    QPointer<QWidget> m_scanner;
    std::vector<std::pair<QString, QString>> m_scannerOptions;
    QString m_scannerWords;
    QPointer<QWidget> m_lastScanRow;
    QPointer<QLabel> m_lastScanLine;
    QProgressBar* m_discovery = nullptr;
    QLabel* m_nothing = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QPushButton* m_keyboards = nullptr;
};

} // namespace pos
