/*
 * Finds the USB printers present through their device interfaces and writes to one by opening its
 * interface path like a file. list() walks the device set, reads a path and a readable name for
 * each entry, and skips entries whose details cannot be read. write() opens the path unchanged,
 * because a "#" in it belongs to the path. Handles live only within one call.
 */
#include "platform/windows_usb_printer_ports.h"

#ifdef Q_OS_WIN

#include "platform/platform_call_exception.h"

#include <initguid.h>
#include <setupapi.h>
#include <windows.h>

#include <vector>

namespace pos {

namespace {

// GUID_DEVINTERFACE_USBPRINT
const GUID kUsbPrint = {0x28d78fad, 0x5a12, 0x11d1, {0xae, 0x5b, 0x00, 0x00, 0xf8, 0x03, 0xa8, 0xc2}};

// Takes the thread's last error, so it is called before CloseHandle can change it.
PlatformCallException portsFailure(const char* function)
{
    return PlatformCallException(QString::fromLatin1(function), QStringLiteral("Windows"), GetLastError());
}

QString property(HDEVINFO set, SP_DEVINFO_DATA* device, DWORD which)
{
    // Room for 255 characters and a terminator, which is set again after the call in case the
    // stored value has none. A missing or longer value gives an empty string, and list() then
    // tries its next choice of name.
    wchar_t buffer[256] = {};
    if (!SetupDiGetDeviceRegistryPropertyW(
            set, device, which, nullptr, reinterpret_cast<PBYTE>(buffer), sizeof buffer, nullptr)) {
        return {};
    }
    buffer[255] = 0;
    return QString::fromWCharArray(buffer).trimmed();
}

} // namespace

std::vector<UsbPrinterPort> WindowsUsbPrinterPorts::list() const
{
    HDEVINFO set = SetupDiGetClassDevsW(&kUsbPrint, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
    if (set == INVALID_HANDLE_VALUE) {
        throw portsFailure("SetupDiGetClassDevs");
    }
    std::vector<UsbPrinterPort> ports;
    SP_DEVICE_INTERFACE_DATA iface{};
    // SetupAPI rejects a structure whose cbSize is not filled in beforehand.
    iface.cbSize = sizeof iface;
    for (DWORD i = 0; SetupDiEnumDeviceInterfaces(set, nullptr, &kUsbPrint, i, &iface); ++i) {
        DWORD needed = 0;
        // This call is expected to fail: without a buffer it only reports how many bytes the path
        // needs.
        SetupDiGetDeviceInterfaceDetailW(set, &iface, nullptr, 0, &needed, nullptr);
        if (needed == 0) {
            continue;
        }
        std::vector<BYTE> buffer(needed);
        auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_W*>(buffer.data());
        // The size of the fixed structure, not of the buffer, which also has to hold the path
        // behind it.
        detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W);
        SP_DEVINFO_DATA device{};
        device.cbSize = sizeof device;
        if (!SetupDiGetDeviceInterfaceDetailW(set, &iface, detail, needed, nullptr, &device)) {
            continue;
        }
        UsbPrinterPort port;
        port.path = QString::fromWCharArray(detail->DevicePath);
        QString name = property(set, &device, SPDRP_FRIENDLYNAME);
        if (name.isEmpty()) {
            name = property(set, &device, SPDRP_DEVICEDESC);
        }
        port.description = name.isEmpty() ? QStringLiteral("USB printer") : name;
        // A path with vid_0416&pid_5011 adds ", VID_0416 PID_5011"; without a pair the description
        // is the name alone.
        if (const std::optional<QString> pair = usbModel(port.path)) {
            port.description += QStringLiteral(", ") + pair->toUpper().replace(QLatin1Char('&'), QLatin1Char(' '));
        }
        ports.push_back(port);
    }
    SetupDiDestroyDeviceInfoList(set);
    return ports;
}

void WindowsUsbPrinterPorts::write(const UsbPrinterPort& port, const QByteArray& bytes) const
{
    const std::wstring path = port.path.toStdWString();
    // Sharing both ways lets this handle exist beside others that share too; OPEN_EXISTING is
    // required for a device.
    HANDLE device
        = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (device == INVALID_HANDLE_VALUE) {
        throw portsFailure("CreateFile");
    }
    DWORD written = 0;
    const BOOL ok = WriteFile(device, bytes.constData(), DWORD(bytes.size()), &written, nullptr);
    // A write that took only part of the bytes is a failure too, since the rest is not sent again.
    if (!ok || written != DWORD(bytes.size())) {
        const PlatformCallException e = portsFailure("WriteFile");
        CloseHandle(device);
        throw e;
    }
    CloseHandle(device);
}

} // namespace pos

#endif
