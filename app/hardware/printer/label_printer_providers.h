#pragma once

#include "core/providers/notifier.h"
#include "core/providers/provider_container.h"
#include "hardware/log/hardware_log.h"
#include "hardware/printer/label_printer_logged.h"
#include "hardware/printer/printer_setup_notifier.h"

#include <memory>

namespace pos {

class PrintSpooler;

// The printer for a setup, not logged: the label PDF through the print
// service for a system setup, else the printer's language through a byte
// transport. `spooler` empty takes the platform's.
std::shared_ptr<LabelPrinter> labelPrinterFor(
    const LabelPrinterSetup& setup, std::shared_ptr<PrintingGateway> gateway, std::shared_ptr<PrintSpooler> spooler = {});

// The logged printer ("print") for the stored setup: the defaults until the
// setup has been read, a new printer whenever the setup changes.
class LabelPrinterNotifier final : public StateNotifier<std::shared_ptr<LoggedLabelPrinter>> {
    Q_OBJECT
public:
    LabelPrinterNotifier(std::shared_ptr<LabelPrinterSetupNotifier> setup, std::shared_ptr<PrintingGateway> gateway,
        std::shared_ptr<HardwareLog> log, std::shared_ptr<PrintSpooler> spooler = {});

    const std::shared_ptr<LoggedLabelPrinter>& printer() const { return state(); }

private:
    void follow();

    std::shared_ptr<LabelPrinterSetupNotifier> m_setup;
    std::shared_ptr<PrintingGateway> m_gateway;
    std::shared_ptr<HardwareLog> m_log;
    std::shared_ptr<PrintSpooler> m_spooler;
};

extern const Provider<LabelPrinterNotifier> labelPrinterProvider;

} // namespace pos
