#pragma once

#include "core/db/tables/terminal_configs.h"
#include "core/providers/provider_container.h"
#include "hardware/printer/label_printer_setup.h"

#include <QCoroTask>
#include <QDateTime>
#include <QStringList>
#include <optional>

namespace pos {

// The system the till runs on, as the device-log export names it: "windows"
// and its version on Windows, the kernel's own name and version elsewhere.
QString operatingSystemText();

// The four lines about this till above the rows of the export: the till,
// the program and system, the label printer, the picked scanner.
QStringList deviceLogHeader(const std::optional<TerminalConfig>& terminal, const QString& appVersion, const QString& system,
    const LabelPrinterSetup& labelPrinter, const std::optional<QString>& scannerId);

// The whole device log as text for a developer, every row whatever the
// panel's filter, with the header of this till as it is now.
QCoro::Task<QString> deviceLogExport(ProviderContainer& container, QDateTime savedAt);

} // namespace pos
