/*
 * Lists printers and scanners by asking the print queues first and the scanner finder second, one
 * after the other. Both answers go to devicesOf(), a static function without state or I/O that
 * sorts, filters and labels them. A scanner error goes to the callback and does not stop the
 * result, so the printers found still reach the caller.
 */
#include "hardware/discovery/hardware_device_service.h"

#include "hardware/printer/printer_choice.h"

namespace pos {

HardwareDeviceService::HardwareDeviceService(
    std::shared_ptr<ScannerFinder> finder, std::shared_ptr<SystemLabelPrinter> queues, ListFailed onScannerListFailed) :
    m_finder(std::move(finder)), m_queues(std::move(queues)), m_onScannerListFailed(std::move(onScannerListFailed))
{
}

QCoro::Task<std::vector<DeviceInfo>> HardwareDeviceService::discover()
{
    // Copies of what outlives the awaits.
    const std::shared_ptr<ScannerFinder> finder = m_finder;
    const std::shared_ptr<SystemLabelPrinter> queues = m_queues;
    // The callback is copied as well, since it runs after both awaits, when this object may be
    // gone.
    const ListFailed onFailed = m_onScannerListFailed;

    QCoro::Task<PrinterStatus> listingQueues = queues->status();
    const PrinterStatus printers = co_await std::move(listingQueues);
    QCoro::Task<ScannerStatus> listingScanners = finder->status();
    const ScannerStatus scanners = co_await std::move(listingScanners);
    // An empty callback is allowed and skips the report. Whatever devices came with the error are
    // still listed.
    if (scanners.error && onFailed) {
        onFailed(*scanners.error);
    }
    std::vector<DeviceInfo> found = devicesOf(printers.printers, scanners.devices);
    co_return found;
}

std::vector<DeviceInfo> HardwareDeviceService::devicesOf(
    const std::vector<PrinterDevice>& queues, const std::vector<ScannerDevice>& scanners)
{
    std::vector<DeviceInfo> out;
    std::vector<PrinterDevice> ordered;
    // Two passes over the same list put label printers first and keep the given order within each
    // group: queues A, label B, C, label D come out as B, D, A, C.
    for (const PrinterDevice& q : queues) {
        if (looksLikeLabelPrinter(q.name)) {
            ordered.push_back(q);
        }
    }
    for (const PrinterDevice& q : queues) {
        if (!looksLikeLabelPrinter(q.name)) {
            ordered.push_back(q);
        }
    }
    for (const PrinterDevice& q : ordered) {
        // Tested on the name after ordering, so a file printer is left out even when its name also
        // looks like a label printer.
        if (isFilePrinter(q.name)) {
            continue;
        }
        DeviceInfo info;
        info.id = q.id;
        info.name = q.name;
        // A name with both kinds of word is taken for a label printer.
        info.kind = looksLikeLabelPrinter(q.name) ? DeviceKind::labelPrinter
            : looksLikeReceiptPrinter(q.name)     ? DeviceKind::receiptPrinter
                                                  : DeviceKind::printer;
        info.detail = QStringLiteral("Added to this computer");
        out.push_back(info);
    }
    // The first round takes real scanners and the second the other keyboards, each in the order
    // given. A keyboard named "K" is listed as "K (keyboard)" with the keyboard flag set, yet its
    // kind is still barcodeScanner.
    for (const bool scanner : {true, false}) {
        for (const ScannerDevice& d : scanners) {
            if (d.isScanner != scanner) {
                continue;
            }
            DeviceInfo info;
            info.id = d.id;
            info.name = scanner ? d.name : d.name + QStringLiteral(" (keyboard)");
            info.kind = DeviceKind::barcodeScanner;
            info.detail = d.connection;
            info.keyboard = !scanner;
            out.push_back(info);
        }
    }
    return out;
}

} // namespace pos
