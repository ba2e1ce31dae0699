/*
 * Puts the whole device log together as one text with a short header about this till. The header
 * values come from the current provider states, with fallbacks for those that hold no value yet.
 * The rows are then read from the database, and hardwareLogText() joins both parts. Taking the
 * header before the await keeps it at the moment the export was asked for.
 */
#include "hardware/log/device_log_export.h"

#include "core/config/env.h"
#include "core/db/app_db.h"
#include "core/db/db_provider.h"
#include "core/db/terminal_config_provider.h"
#include "features/settings/settings_providers.h"
#include "hardware/log/hardware_log_text.h"
#include "hardware/printer/printer_setup_notifier.h"

#include <QSysInfo>

namespace pos {

QString operatingSystemText()
{
#ifdef Q_OS_WIN
    // kernelType() answers "winnt" on Windows, so the word is written out here, followed by the
    // product name and the kernel version in brackets.
    return QStringLiteral("windows ") + QSysInfo::prettyProductName() + QStringLiteral(" (") + QSysInfo::kernelVersion()
        + QLatin1Char(')');
#else
    return QSysInfo::kernelType() + QLatin1Char(' ') + QSysInfo::kernelVersion();
#endif
}

QStringList deviceLogHeader(const std::optional<TerminalConfig>& terminal, const QString& appVersion, const QString& system,
    const LabelPrinterSetup& labelPrinter, const std::optional<QString>& scannerId)
{
    // A till named "Front" with code "T1" in branch "Main" gives "Front (T1), Main".
    const QString till = terminal
        ? terminal->name + QStringLiteral(" (") + terminal->code + QStringLiteral("), ") + terminal->branchName
        : QStringLiteral("not paired");
    // A missing scanner id and an empty one both read as "none".
    const QString scanner = scannerId && !scannerId->isEmpty() ? *scannerId : QStringLiteral("none");
    return {QStringLiteral("Till: ") + till, QStringLiteral("App: ") + appVersion + QStringLiteral(", ") + system,
        QStringLiteral("Label printer: ") + labelPrinter.technical(), QStringLiteral("Scanner picked: ") + scanner};
}

QCoro::Task<QString> deviceLogExport(ProviderContainer& container, QDateTime savedAt)
{
    // The header is taken before the read, from the state the screens see.
    std::optional<TerminalConfig> terminal;
    // Two levels can be empty here: the state may have no value yet, or its value may hold no
    // terminal. Both end as "not paired" in the header.
    if (const auto& row = container.read(terminalConfigProvider)->state().value) {
        terminal = *row;
    }
    const auto& label = container.read(labelPrinterSetupProvider)->state().value;
    std::optional<QString> scannerId;
    if (const auto& settings = container.read(settingsControllerProvider)->state().value) {
        scannerId = settings->devices.scannerId;
    }
    // A label printer setup that is not loaded is described by a default LabelPrinterSetup, so the
    // header keeps its four lines.
    const QStringList header
        = deviceLogHeader(terminal, Env::appVersion, operatingSystemText(), label ? *label : LabelPrinterSetup{}, scannerId);

    // The shared pointer keeps the database object alive until the rows have been read.
    const std::shared_ptr<AppDb> db = container.read(dbProvider);
    QCoro::Task<std::vector<HardwareEventRow>> reading = db->hardwareEventsNow();
    const std::vector<HardwareEventRow> rows = co_await std::move(reading);
    const QString text = hardwareLogText(header, rows, savedAt);
    co_return text;
}

} // namespace pos
