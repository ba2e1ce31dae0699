#pragma once

#include "core/providers/notifier.h"
#include "core/providers/provider_container.h"
#include "features/receipts/receipt_builder.h"
#include "features/receipts/receipt_doc.h"
#include "hardware/printer/receipt_printer.h"
#include "hardware/printer/printer_setup_notifier.h"
#include "models/new_sale.h"

#include <functional>
#include <memory>

namespace pos {

// Makes a printer for a setup that need not be saved (the settings' test
// bill and drawer test).
using ReceiptPrinterFactory = std::function<std::shared_ptr<ReceiptPrinter>(ReceiptPrinterSetup)>;

// The bill of a saved sale with its HSN codes and the current shop block;
// `options` carries the cash tendered and whether the sale was read back
// from the database. Fails with ReceiptException when the shop block
// cannot be read, after a device-log row.
using ReceiptBuilder = std::function<QCoro::Task<ReceiptDoc>(SavedSale sale, ReceiptBuildOptions options)>;

// The printer for the stored setup: the defaults until the setup has been
// read, a new printer whenever the setup changes.
class ReceiptPrinterNotifier final : public StateNotifier<std::shared_ptr<ReceiptPrinter>> {
    Q_OBJECT
public:
    ReceiptPrinterNotifier(std::shared_ptr<ReceiptPrinterSetupNotifier> setup, ReceiptPrinterFactory factory);

    const std::shared_ptr<ReceiptPrinter>& printer() const { return state(); }

private:
    void follow();

    std::shared_ptr<ReceiptPrinterSetupNotifier> m_setup;
    ReceiptPrinterFactory m_factory;
};

extern const Provider<ReceiptPrinterFactory> receiptPrinterFactoryProvider;
extern const Provider<ReceiptPrinterNotifier> receiptPrinterProvider;
extern const Provider<ReceiptBuilder> receiptBuilderProvider;

} // namespace pos
