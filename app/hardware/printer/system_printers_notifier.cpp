/*
 * Provides the shared printing gateway and the list of system printers for the settings. The list
 * notifier asks the gateway through printerStatus when it is made and again at each reload, and
 * publishes the answer as its state.
 */
#include "hardware/printer/system_printers_notifier.h"

#include "core/providers/clock_provider.h"
#include "hardware/printer/system_printing_gateway.h"

#include <QPointer>

namespace pos {

const Provider<PrintingGateway> printingGatewayProvider{
    "printingGatewayProvider",
    [](ProviderContainer& c) -> std::shared_ptr<PrintingGateway> {
        return std::make_shared<SystemPrintingGateway>(platformPrintService(), c.read(clockProvider));
    },
};

const Provider<SystemPrintersNotifier> systemPrintersProvider{
    "systemPrintersProvider",
    [](ProviderContainer& c) {
        auto notifier = std::make_shared<SystemPrintersNotifier>(c.read(printingGatewayProvider));
        // The task is not awaited, so the provider returns at once and the printers appear when
        // the query ends.
        notifier->reload();
        return notifier;
    },
    true,
};

SystemPrintersNotifier::SystemPrintersNotifier(std::shared_ptr<PrintingGateway> gateway) : m_gateway(std::move(gateway)) { }

QCoro::Task<void> SystemPrintersNotifier::reload()
{
    QPointer<SystemPrintersNotifier> self(this);
    // The gateway is held here, so it outlives a notifier dropped meanwhile.
    const std::shared_ptr<PrintingGateway> gateway = m_gateway;
    const PrinterStatus status = co_await printerStatus(*gateway);
    // The notifier may have been released during the query; its answer is then dropped.
    if (self) {
        setState(state().withValue(status));
    }
}

} // namespace pos
