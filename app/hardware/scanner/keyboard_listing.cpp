/*
 * Gets the attached keyboards as JSON text in one of two ways: a PowerShell script run as a child
 * process, or the kernel's device file converted by keyboardsFromInputDevices.
 * platformKeyboardListing picks the way at compile time. Both report failure by throwing out of
 * the awaited task.
 */
#include "hardware/scanner/keyboard_listing.h"

#include "hardware/scanner/program_run.h"
#include "platform/linux_input_devices.h"

#include <QFile>
#include <stdexcept>

namespace pos {

PowerShellKeyboardListing::PowerShellKeyboardListing(const Clock& clock, std::chrono::milliseconds limit) :
    m_clock(clock), m_limit(limit)
{
}

QString PowerShellKeyboardListing::script()
{
    // The @() keeps $kb an array even for one device, so Count and the id list work. With no
    // device the script prints nothing, which parseWindowsKeyboards reads as an empty list.
    // ConvertTo-Json takes its input from the pipeline, so a single device comes out as a bare
    // object, not an array.
    return QStringLiteral(
        "$kb = @(Get-PnpDevice -PresentOnly -Class Keyboard | Where-Object Status -eq 'OK')\n"
        "if ($kb.Count -eq 0) { return }\n"
        "$desc = @{}\n"
        "Get-PnpDeviceProperty -InstanceId $kb.InstanceId -KeyName 'DEVPKEY_Device_BusReportedDeviceDesc' -ErrorAction "
        "SilentlyContinue |\n"
        "  ForEach-Object { $desc[$_.InstanceId] = $_.Data }\n"
        "$kb | ForEach-Object { [pscustomobject]@{ name = $_.FriendlyName; desc = $desc[$_.InstanceId]; id = "
        "$_.InstanceId } } |\n"
        "  ConvertTo-Json -Compress\n");
}

QCoro::Task<QString> PowerShellKeyboardListing::list()
{
    const QStringList args{QStringLiteral("-NoProfile"), QStringLiteral("-NonInteractive"), QStringLiteral("-Command"), script()};
    QString out = co_await runProgram(QStringLiteral("powershell"), args, m_clock, m_limit);
    co_return out;
}

LinuxKeyboardListing::LinuxKeyboardListing(QString devicesFile) : m_file(std::move(devicesFile)) { }

QCoro::Task<QString> LinuxKeyboardListing::list()
{
    // A kernel file: read at once, nothing to wait for.
    QFile file(m_file);
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error(QStringLiteral("cannot read %1: %2").arg(m_file, file.errorString()).toStdString());
    }
    QString out = keyboardsFromInputDevices(QString::fromUtf8(file.readAll()));
    co_return out;
}

std::shared_ptr<KeyboardListing> platformKeyboardListing(const Clock& clock)
{
#ifdef Q_OS_WIN
    return std::make_shared<PowerShellKeyboardListing>(clock);
#else
    // Every platform other than Windows takes this branch, so list() throws where the default file
    // does not exist.
    Q_UNUSED(clock);
    return std::make_shared<LinuxKeyboardListing>();
#endif
}

} // namespace pos
