#pragma once

#include "core/providers/notifier.h"
#include "core/providers/provider_container.h"
#include "hardware/log/hardware_log.h"
#include "hardware/printer/label_printer_logged.h"
#include "hardware/printer/printer_setup_notifier.h"
#include "hardware/transport/raw_transport.h"

#include <functional>
#include <memory>

namespace pos {

class Clock;
class PrintSpooler;

// The printer for a setup, not logged: the label PDF through the print
// service for a system setup, else the printer's language through a byte
// transport, whose limits are measured on `clock`. `spooler` empty takes
// the platform's.
std::shared_ptr<LabelPrinter> labelPrinterFor(const LabelPrinterSetup& setup, std::shared_ptr<PrintingGateway> gateway,
    const Clock& clock, std::shared_ptr<PrintSpooler> spooler = {});

// The logged printer ("print") for the stored setup: the defaults until the
// setup has been read, a new printer whenever the setup changes.
class LabelPrinterNotifier final : public StateNotifier<std::shared_ptr<LoggedLabelPrinter>> {
    Q_OBJECT
public:
    LabelPrinterNotifier(std::shared_ptr<LabelPrinterSetupNotifier> setup, std::shared_ptr<PrintingGateway> gateway,
        std::shared_ptr<HardwareLog> log, const Clock& clock, std::shared_ptr<PrintSpooler> spooler = {});

    const std::shared_ptr<LoggedLabelPrinter>& printer() const { return state(); }

private:
    void follow();

    std::shared_ptr<LabelPrinterSetupNotifier> m_setup;
    std::shared_ptr<PrintingGateway> m_gateway;
    std::shared_ptr<HardwareLog> m_log;
    std::shared_ptr<PrintSpooler> m_spooler;
    const Clock* m_clock;
};

extern const Provider<LabelPrinterNotifier> labelPrinterProvider;

// The printer and the byte channel of a setup that need not be saved, so
// the settings can try a setup (test label, measuring, language test)
// before it is stored. Tests replace them as a whole.
using LabelPrinterFactory = std::function<std::shared_ptr<LabelPrinter>(LabelPrinterSetup)>;
using RawTransportFactory = std::function<std::shared_ptr<RawTransport>(LabelPrinterSetup)>;

// A logged printer ("test_label") over labelPrinterFor.
extern const Provider<LabelPrinterFactory> labelPrinterFactoryProvider;
// RawLabelPrinter::transportFor.
extern const Provider<RawTransportFactory> rawTransportFactoryProvider;

} // namespace pos
