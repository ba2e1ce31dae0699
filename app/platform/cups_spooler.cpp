/*
 * Sends label bytes to a queue as a raw job and checks that a queue exists, over a fresh
 * connection per call.
 */
#include "platform/cups_spooler.h"

#include "platform/cups_connection.h"

#include <cups/cups.h>

namespace pos {

CupsSpooler::CupsSpooler(QString server, int port) : m_server(std::move(server)), m_port(port) { }

bool CupsSpooler::exists(const QString& queue) const
{
    try {
        CupsConnection c(m_server, m_port);
        return c.hasQueue(queue);
    } catch (const std::exception&) {
        // A failed connection reads as a missing queue here, while send() lets it throw.
        return false;
    }
}

void CupsSpooler::send(const QString& queue, const QByteArray& bytes) const
{
    CupsConnection c(m_server, m_port);
    c.submit(queue, QStringLiteral("Labels"), CUPS_FORMAT_RAW, bytes);
}

} // namespace pos
