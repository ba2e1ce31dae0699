/*
 * Sends raw bytes to a named Windows print queue as one document with one page, all within a
 * single call. On failure, send() ends the document if it was started and closes the printer
 * handle before it throws.
 */
#include "platform/windows_spooler.h"

#ifdef Q_OS_WIN

#include "platform/platform_call_exception.h"

#include <windows.h>
#include <winspool.h>

namespace pos {

namespace {

// Reads the thread's last error, so it has to run before any cleanup call can replace the code.
PlatformCallException spoolerFailure(const char* function)
{
    return PlatformCallException(QString::fromLatin1(function), QStringLiteral("Windows"), GetLastError());
}

} // namespace

bool WindowsSpooler::exists(const QString& queue) const
{
    // OpenPrinterW takes a non-const name, hence the local copy. A queue that cannot be opened
    // counts as absent, whatever the reason.
    std::wstring name = queue.toStdWString();
    HANDLE printer = nullptr;
    if (!OpenPrinterW(name.data(), &printer, nullptr)) {
        return false;
    }
    ClosePrinter(printer);
    return true;
}

void WindowsSpooler::send(const QString& queue, const QByteArray& bytes) const
{
    std::wstring name = queue.toStdWString();
    HANDLE printer = nullptr;
    if (!OpenPrinterW(name.data(), &printer, nullptr)) {
        throw spoolerFailure("OpenPrinter");
    }
    std::wstring docName = L"Labels";
    // The RAW type has the spooler pass the bytes on without rendering them.
    std::wstring dataType = L"RAW";
    DOC_INFO_1W doc{docName.data(), nullptr, dataType.data()};
    if (StartDocPrinterW(printer, 1, reinterpret_cast<LPBYTE>(&doc)) == 0) {
        const PlatformCallException e = spoolerFailure("StartDocPrinter");
        ClosePrinter(printer);
        throw e;
    }
    if (!StartPagePrinter(printer)) {
        const PlatformCallException e = spoolerFailure("StartPagePrinter");
        EndDocPrinter(printer);
        ClosePrinter(printer);
        throw e;
    }
    DWORD written = 0;
    // Taking fewer bytes than offered counts as a failure even when the call itself succeeds.
    if (!WritePrinter(printer, const_cast<char*>(bytes.constData()), DWORD(bytes.size()), &written)
        || written != DWORD(bytes.size())) {
        const PlatformCallException e = spoolerFailure("WritePrinter");
        EndDocPrinter(printer);
        ClosePrinter(printer);
        throw e;
    }
    EndPagePrinter(printer);
    EndDocPrinter(printer);
    ClosePrinter(printer);
}

} // namespace pos

#endif
