#pragma once

#include "core/providers/async_state.h"
#include "core/providers/notifier.h"
#include "core/providers/provider_container.h"
#include "hardware/printer/label_printer_setup.h"

#include <QCoroTask>
#include <functional>
#include <memory>

namespace pos {

class AppDb;

// Loads and saves this till's label printer setup. Loading never ends in an
// error: a failed read leaves the defaults in force.
class LabelPrinterSetupNotifier : public StateNotifier<AsyncState<LabelPrinterSetup>> {
    Q_OBJECT
public:
    using DbGetter = std::function<std::shared_ptr<AppDb>()>;

    explicit LabelPrinterSetupNotifier(DbGetter db);

    // Reads the preference and publishes it.
    QCoro::Task<LabelPrinterSetup> build();
    // Stores the setup, then publishes it. A failed write is passed on and
    // changes nothing.
    QCoro::Task<void> save(LabelPrinterSetup setup);

private:
    DbGetter m_db;
    int m_saves = 0;
};

// Kept for the whole run; starts loading when first read.
extern const Provider<LabelPrinterSetupNotifier> labelPrinterSetupProvider;

} // namespace pos
