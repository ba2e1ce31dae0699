#pragma once

#include "hardware/discovery/device_service.h"
#include "hardware/printer/label_printer_system.h"
#include "hardware/scanner/scanner_finder.h"

#include <functional>
#include <memory>

namespace pos {

// Discovery over the print service's queues and the scanner finder. A
// failed scanner listing is handed to `onScannerListFailed` with its error
// text; the printers are still returned.
class HardwareDeviceService final : public DeviceService {
public:
    using ListFailed = std::function<void(const QString& error)>;

    HardwareDeviceService(
        std::shared_ptr<ScannerFinder> finder, std::shared_ptr<SystemLabelPrinter> queues, ListFailed onScannerListFailed);

    QCoro::Task<std::vector<DeviceInfo>> discover() override;

    // The found devices of two listings: label printers before the other
    // queues, file printers left out, real scanners before other keyboards.
    static std::vector<DeviceInfo> devicesOf(
        const std::vector<PrinterDevice>& queues, const std::vector<ScannerDevice>& scanners);

private:
    std::shared_ptr<ScannerFinder> m_finder;
    std::shared_ptr<SystemLabelPrinter> m_queues;
    ListFailed m_onScannerListFailed;
};

} // namespace pos
