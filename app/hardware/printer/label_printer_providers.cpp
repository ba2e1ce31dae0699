/*
 * Chooses and builds the label printer for a setup and keeps the current one in step with the
 * stored setup. labelPrinterFor() makes the choice; the notifier and the test factory both wrap
 * its result in a LoggedLabelPrinter, under different log actions. The transport factory gives the
 * settings a bare byte channel without a printer around it.
 */
#include "hardware/printer/label_printer_providers.h"

#include "core/providers/clock_provider.h"
#include "hardware/log/hardware_action.h"
#include "hardware/log/hardware_log_provider.h"
#include "hardware/printer/label_printer_raw.h"
#include "hardware/printer/label_printer_system.h"
#include "hardware/printer/system_printers_notifier.h"

namespace pos {

const Provider<LabelPrinterNotifier> labelPrinterProvider{
    "labelPrinterProvider",
    [](ProviderContainer& c) {
        // The notifier keeps only the clock's address, so the clock must outlive it.
        return std::make_shared<LabelPrinterNotifier>(c.read(labelPrinterSetupProvider), c.read(printingGatewayProvider),
            c.read(hardwareLogProvider), *c.read(clockProvider));
    },
};

const Provider<LabelPrinterFactory> labelPrinterFactoryProvider{
    "labelPrinterFactoryProvider",
    [](ProviderContainer& c) {
        // Held as shared pointers in the closure, because the factory is called after this
        // function has returned.
        auto gateway = c.read(printingGatewayProvider);
        auto log = c.read(hardwareLogProvider);
        auto clock = c.read(clockProvider);
        return std::make_shared<LabelPrinterFactory>(
            [gateway, log, clock](LabelPrinterSetup setup) -> std::shared_ptr<LabelPrinter> {
                return std::make_shared<LoggedLabelPrinter>(
                    labelPrinterFor(setup, gateway, *clock), log, setup, hardware_action::testLabel);
            });
    },
};

const Provider<RawTransportFactory> rawTransportFactoryProvider{
    "rawTransportFactoryProvider",
    [](ProviderContainer& c) {
        auto clock = c.read(clockProvider);
        // No spooler is passed, so a queue setup gets the platform's.
        return std::make_shared<RawTransportFactory>(
            [clock](LabelPrinterSetup setup) { return RawLabelPrinter::transportFor(setup, *clock); });
    },
};

std::shared_ptr<LabelPrinter> labelPrinterFor(const LabelPrinterSetup& setup, std::shared_ptr<PrintingGateway> gateway,
    const Clock& clock, std::shared_ptr<PrintSpooler> spooler)
{
    // The print service takes a PDF and needs neither clock nor spooler. Both other connections,
    // queue and network, go through transportFor().
    if (setup.connection == LabelConnection::system) {
        return std::make_shared<SystemLabelPrinter>(std::move(gateway), setup.printerId, setup.printerName);
    }
    return std::make_shared<RawLabelPrinter>(setup, RawLabelPrinter::transportFor(setup, clock, std::move(spooler)));
}

LabelPrinterNotifier::LabelPrinterNotifier(std::shared_ptr<LabelPrinterSetupNotifier> setup,
    std::shared_ptr<PrintingGateway> gateway, std::shared_ptr<HardwareLog> log, const Clock& clock,
    std::shared_ptr<PrintSpooler> spooler) :
    StateNotifier<std::shared_ptr<LoggedLabelPrinter>>(nullptr),
    m_setup(std::move(setup)),
    m_gateway(std::move(gateway)),
    m_log(std::move(log)),
    m_spooler(std::move(spooler)),
    m_clock(&clock)
{
    // Connected before the first follow(), which runs at once to replace the null initial state,
    // so printer() has a printer as soon as construction ends.
    connect(m_setup.get(), &Notifier::changed, this, &LabelPrinterNotifier::follow);
    follow();
}

void LabelPrinterNotifier::follow()
{
    const auto& value = m_setup->state().value;
    const LabelPrinterSetup next = value ? *value : LabelPrinterSetup{};
    // A change signal with an equal setup keeps the present printer. Otherwise the whole wrapper
    // is replaced; a print under way holds its own pointers to the old inner printer and log and
    // can finish.
    if (!state() || !(state()->setup() == next)) {
        setState(std::make_shared<LoggedLabelPrinter>(
            labelPrinterFor(next, m_gateway, *m_clock, m_spooler), m_log, next, hardware_action::print));
    }
}

} // namespace pos
