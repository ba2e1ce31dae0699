/*
 * Wires the receipt printer and the bill builder into the provider container. The factory captures
 * one gateway, log and clock, so the printers it makes share them; the notifier feeds that factory
 * the stored setup and swaps its printer when the setup changes. The builder is a coroutine that
 * collects the HSN codes of a sale and the shop's details, then hands both to buildReceipt. A
 * failed code lookup is tolerated, while unreadable shop details stop the bill.
 */
#include "hardware/printer/receipt_printer_providers.h"

#include "core/db/db_provider.h"
#include "core/providers/clock_provider.h"
#include "features/receipts/receipt_builder.h"
#include "features/receipts/receipt_exception.h"
#include "features/receipts/receipt_seller_notifier.h"
#include "hardware/log/hardware_action.h"
#include "hardware/log/hardware_log_provider.h"
#include "hardware/printer/system_printers_notifier.h"

namespace pos {

const Provider<ReceiptPrinterFactory> receiptPrinterFactoryProvider{
    "receiptPrinterFactoryProvider",
    [](ProviderContainer& c) {
        auto gateway = c.read(printingGatewayProvider);
        auto log = c.read(hardwareLogProvider);
        auto clock = c.read(clockProvider);
        return std::make_shared<ReceiptPrinterFactory>([gateway, log, clock](ReceiptPrinterSetup setup) {
            ReceiptPrinter::Devices devices;
            // Only the clock is filled in; the spooler, USB ports and logo loader stay empty, so
            // the printer takes the platform's.
            devices.clock = clock;
            return std::make_shared<ReceiptPrinter>(std::move(setup), gateway, log, devices);
        });
    },
};

const Provider<ReceiptPrinterNotifier> receiptPrinterProvider{
    "receiptPrinterProvider",
    [](ProviderContainer& c) {
        return std::make_shared<ReceiptPrinterNotifier>(
            c.read(receiptPrinterSetupProvider), *c.read(receiptPrinterFactoryProvider));
    },
};

const Provider<ReceiptBuilder> receiptBuilderProvider{
    "receiptBuilderProvider",
    [](ProviderContainer& c) {
        auto seller = c.read(receiptSellerProvider);
        auto log = c.read(hardwareLogProvider);
        // The database is asked for at each bill, so a reopened one is used.
        ProviderContainer* container = &c;
        // The container is held as a plain pointer, so a bill may be built only while it lives.
        // The captures sit in the function object, not in the running coroutine, so that object
        // must also outlive a build that is still waiting.
        return std::make_shared<ReceiptBuilder>([container, seller, log](
                                                    SavedSale sale, ReceiptBuildOptions options) -> QCoro::Task<ReceiptDoc> {
            QStringList variantIds;
            for (const auto& line : sale.sale.items) {
                variantIds << line.variantId;
            }
            HsnCodeMap codes;
            try {
                const std::shared_ptr<AppDb> db = container->read(dbProvider);
                QCoro::Task<CatalogStore::HsnCodes> reading = db->hsnCodes(variantIds);
                codes = co_await std::move(reading);
            } catch (const std::exception&) {
                // A bill without HSN codes beats no bill.
                codes.clear();
            }
            // Without its branch details a registered shop's bill would
            // go out as a plain invoice without its GSTIN.
            const ReceiptSellerState shop = seller->state();
            // The seller state is copied after the database wait, so details that arrived during
            // the wait still count.
            if (shop.problem) {
                const QString message = QStringLiteral("Bill ") + sale.invoiceNumber
                    + QStringLiteral(" cannot be printed: this till could not read the shop's address and GST "
                                     "details. The sale is saved. Let the till sync with the office, then print "
                                     "the bill again.");
                const QString detail = QStringLiteral("Branch details of the terminal row: ") + *shop.problem;
                // The row is written before the throw, so the failure is on record whatever the
                // caller does with the exception. A sale read back from the database is logged as
                // a reprint.
                log->record(HardwareDevice::receiptPrinter, options.rebuilt ? hardware_action::reprint : hardware_action::print,
                    HardwareOutcome::failed, message, detail);
                throw ReceiptException(message, detail);
            }
            ReceiptDoc doc = buildReceipt(sale, codes, shop.seller, options);
            co_return doc;
        });
    },
};

ReceiptPrinterNotifier::ReceiptPrinterNotifier(
    std::shared_ptr<ReceiptPrinterSetupNotifier> setup, ReceiptPrinterFactory factory) :
    StateNotifier<std::shared_ptr<ReceiptPrinter>>(nullptr), m_setup(std::move(setup)), m_factory(std::move(factory))
{
    connect(m_setup.get(), &Notifier::changed, this, &ReceiptPrinterNotifier::follow);
    // The signal tells only of later changes; without this call there would be no printer until
    // the first one.
    follow();
}

void ReceiptPrinterNotifier::follow()
{
    const auto& value = m_setup->state().value;
    const ReceiptPrinterSetup next = value ? *value : ReceiptPrinterSetup{};
    // The comparison includes `saved`, so reading a stored setup that equals the defaults still
    // makes a new printer. An unchanged setup keeps the present one.
    if (!state() || !(state()->setup() == next)) {
        setState(m_factory(next));
    }
}

} // namespace pos
