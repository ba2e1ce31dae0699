#pragma once

#include "core/providers/async_state.h"
#include "core/providers/notifier.h"
#include "core/providers/provider_container.h"
#include "hardware/printer/label_printer_setup.h"
#include "hardware/printer/receipt_printer_setup.h"

#include <QCoroTask>
#include <functional>
#include <memory>

namespace pos {

class AppDb;

// Loads and saves this till's setup of one printer (receipt or label), kept
// as one JSON preference. Loading never ends in an error: a failed read
// leaves the defaults in force, so billing and labels go on.
template <class Setup>
class PrinterSetupNotifier final : public StateNotifier<AsyncState<Setup>> {
public:
    using DbGetter = std::function<std::shared_ptr<AppDb>()>;

    explicit PrinterSetupNotifier(DbGetter db);

    // Reads the preference and publishes it.
    QCoro::Task<Setup> build();
    // Stores the setup, then publishes it (a receipt setup marked saved). A
    // failed write is passed on and changes nothing.
    QCoro::Task<void> save(Setup setup);

private:
    DbGetter m_db;
    int m_saves = 0;
};

extern template class PrinterSetupNotifier<ReceiptPrinterSetup>;
extern template class PrinterSetupNotifier<LabelPrinterSetup>;

using ReceiptPrinterSetupNotifier = PrinterSetupNotifier<ReceiptPrinterSetup>;
using LabelPrinterSetupNotifier = PrinterSetupNotifier<LabelPrinterSetup>;

// Kept for the whole run; each starts loading when first read.
extern const Provider<ReceiptPrinterSetupNotifier> receiptPrinterSetupProvider;
extern const Provider<LabelPrinterSetupNotifier> labelPrinterSetupProvider;

} // namespace pos
