/*
 * Picks the USB port access at compile time; outside Windows the default device and sysfs roots
 * apply.
 */
#include "platform/linux_usb_printer_ports.h"
#include "platform/windows_usb_printer_ports.h"

namespace pos {

std::shared_ptr<UsbPrinterPorts> platformUsbPrinterPorts()
{
#ifdef Q_OS_WIN
    return std::make_shared<WindowsUsbPrinterPorts>();
#else
    return std::make_shared<LinuxUsbPrinterPorts>();
#endif
}

} // namespace pos
