#pragma once

#include "core/providers/async_state.h"
#include "core/providers/notifier.h"
#include "core/providers/provider_container.h"
#include "hardware/scanner/scanner_finder.h"

#include <QCoroTask>
#include <memory>

namespace pos {

// The last search for scanners, kept until the next. Loading until the
// first search ends.
class ScannerStatusNotifier final : public StateNotifier<AsyncState<ScannerStatus>> {
    Q_OBJECT
public:
    explicit ScannerStatusNotifier(std::shared_ptr<ScannerFinder> finder);

    // Searches afresh and completes with the new status.
    QCoro::Task<ScannerStatus> refresh();
    // The kept status, or a first search when there is none.
    QCoro::Task<ScannerStatus> current();

private:
    std::shared_ptr<ScannerFinder> m_finder;
    quint64 m_generation = 0;
};

// Lives for the run; searches only when asked.
extern const Provider<ScannerStatusNotifier> scannerStatusProvider;

} // namespace pos
