#pragma once

#include <QByteArray>
#include <QCoroTask>

namespace pos {

// The byte channel to a printer that takes its own command language
// (ESC/POS, TSPL, ZPL, EZPL).
class RawTransport {
public:
    virtual ~RawTransport() = default;

    // Completes once every byte has been handed over. Fails with
    // NoPrinterException (not found or not reached) or PrintFailedException
    // (found, but it did not take the bytes).
    virtual QCoro::Task<void> send(QByteArray bytes) = 0;
    // Whether the printer can be reached now; never fails.
    virtual QCoro::Task<bool> reachable() = 0;
};

} // namespace pos
