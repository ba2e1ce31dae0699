#pragma once

#include "core/providers/provider_container.h"
#include "hardware/scanner/keyboard_listing.h"
#include "hardware/scanner/scanner_status.h"

#include <QCoroTask>
#include <memory>

namespace pos {

// A search for the scanners plugged in. Never fails: a failed search is a
// status with ok false and an error.
class ScannerFinder {
public:
    virtual ~ScannerFinder() = default;
    virtual QCoro::Task<ScannerStatus> status() = 0;
};

// Judges the keyboards a listing reports.
class ListingScannerFinder final : public ScannerFinder {
public:
    explicit ListingScannerFinder(std::shared_ptr<KeyboardListing> listing);
    QCoro::Task<ScannerStatus> status() override;

private:
    std::shared_ptr<KeyboardListing> m_listing;
};

// The one finder of the run, over the platform's listing. Tests override it
// with a fake.
extern const Provider<ScannerFinder> scannerFinderProvider;

} // namespace pos
