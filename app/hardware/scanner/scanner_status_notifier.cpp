/*
 * Keeps the newest search result as shared state. refresh() starts a search each time, while
 * current() does so only when no value is kept. Searches may overlap, and each caller gets the
 * status of its own search even when that one is not stored.
 */
#include "hardware/scanner/scanner_status_notifier.h"

#include <QPointer>

namespace pos {

const Provider<ScannerStatusNotifier> scannerStatusProvider{
    "scannerStatusProvider",
    [](ProviderContainer& c) { return std::make_shared<ScannerStatusNotifier>(c.read(scannerFinderProvider)); },
};

ScannerStatusNotifier::ScannerStatusNotifier(std::shared_ptr<ScannerFinder> finder) : m_finder(std::move(finder)) { }

QCoro::Task<ScannerStatus> ScannerStatusNotifier::refresh()
{
    // The notifier may be destroyed during the wait: the QPointer then reads null, and the local
    // finder keeps the search's object alive.
    QPointer<ScannerStatusNotifier> self(this);
    std::shared_ptr<ScannerFinder> finder = m_finder;
    // With searches 1 and 2 running, m_generation is 2, so search 1 ending last does not match and
    // is not stored.
    const quint64 generation = ++m_generation;
    ScannerStatus status = co_await finder->status();
    // An older search that ends late does not replace a newer one.
    if (self && generation == self->m_generation) {
        self->setState(self->state().withValue(status));
    }
    co_return status;
}

QCoro::Task<ScannerStatus> ScannerStatusNotifier::current()
{
    if (state().value) {
        ScannerStatus kept = *state().value;
        co_return kept;
    }
    ScannerStatus fresh = co_await refresh();
    co_return fresh;
}

} // namespace pos
