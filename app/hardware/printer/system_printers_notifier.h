#pragma once

#include "core/providers/async_state.h"
#include "core/providers/notifier.h"
#include "core/providers/provider_container.h"
#include "hardware/printer/printing_gateway.h"

#include <memory>

namespace pos {

// The print service's printers for the settings' pickers. Loads when made;
// a failure shows as a status with an error text, never as an error state.
class SystemPrintersNotifier : public StateNotifier<AsyncState<PrinterStatus>> {
    Q_OBJECT
public:
    explicit SystemPrintersNotifier(std::shared_ptr<PrintingGateway> gateway);

    QCoro::Task<void> reload();

private:
    std::shared_ptr<PrintingGateway> m_gateway;
};

// The one gateway of the run.
extern const Provider<PrintingGateway> printingGatewayProvider;
// Released when no picker watches it; invalidate it to list again.
extern const Provider<SystemPrintersNotifier> systemPrintersProvider;

} // namespace pos
