/*
 * Turns a listing's JSON text into a ScannerStatus. status() awaits the listing and parses its
 * answer, and an exception from either step becomes a failed status that starts with the listing's
 * own prefix.
 */
#include "hardware/scanner/scanner_finder.h"

#include "core/providers/clock_provider.h"
#include "hardware/scanner/windows_keyboards.h"

namespace pos {

const Provider<ScannerFinder> scannerFinderProvider{
    "scannerFinderProvider",
    [](ProviderContainer& c) -> std::shared_ptr<ScannerFinder> {
        // The PowerShell listing keeps a reference to this clock, so the clock must outlive the
        // finder.
        return std::make_shared<ListingScannerFinder>(platformKeyboardListing(*c.read(clockProvider)));
    },
};

ListingScannerFinder::ListingScannerFinder(std::shared_ptr<KeyboardListing> listing) : m_listing(std::move(listing)) { }

QCoro::Task<ScannerStatus> ListingScannerFinder::status()
{
    // The local copy keeps the listing alive if the finder is destroyed during the wait; no member
    // is used after it.
    std::shared_ptr<KeyboardListing> listing = m_listing;
    ScannerStatus result;
    try {
        const QString output = co_await listing->list();
        result = ScannerStatus::listed(parseWindowsKeyboards(output));
    } catch (const std::exception& e) {
        result = ScannerStatus::failed(listing->errorPrefix() + QString::fromStdString(e.what()));
    } catch (...) {
        result = ScannerStatus::failed(listing->errorPrefix() + QStringLiteral("unknown failure"));
    }
    co_return result;
}

} // namespace pos
