/*
 * Picks the print spooler at compile time: winspool on Windows, CUPS on other platforms.
 */
#include "platform/cups_spooler.h"
#include "platform/windows_spooler.h"

namespace pos {

std::shared_ptr<PrintSpooler> platformPrintSpooler()
{
#ifdef Q_OS_WIN
    return std::make_shared<WindowsSpooler>();
#else
    return std::make_shared<CupsSpooler>();
#endif
}

} // namespace pos
