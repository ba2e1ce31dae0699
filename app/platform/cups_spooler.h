#pragma once

#include "platform/print_spooler.h"

namespace pos {

// Raw jobs through CUPS. Each call opens its own connection to the server,
// so calls on different workers share nothing.
class CupsSpooler final : public PrintSpooler {
public:
    // An empty server means the one the user's CUPS settings name.
    explicit CupsSpooler(QString server = {}, int port = 0);

    QString systemName() const override { return QStringLiteral("CUPS"); }
    bool exists(const QString& queue) const override;
    void send(const QString& queue, const QByteArray& bytes) const override;

private:
    QString m_server;
    int m_port;
};

} // namespace pos
