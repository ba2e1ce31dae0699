#pragma once

// A printer's raw TCP port (9100 style) on loopback, keeping everything sent
// to it.

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

namespace pos::test {

class RawPortListener : public QObject {
    Q_OBJECT
public:
    QByteArray received;
    int connections = 0;
    // Set when the sender closed its end.
    bool peerClosed = false;
    // Drops the connection once this many bytes have come, as a printer
    // that fails mid-job; -1 reads everything.
    qint64 readUpTo = -1;
    // False leaves sent bytes unread, so a sender's buffer fills.
    bool reads = true;

    RawPortListener()
    {
        QVERIFY(m_server.listen(QHostAddress::LocalHost, 0));
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            QTcpSocket* s = m_server.nextPendingConnection();
            ++connections;
            if (!reads) {
                s->setReadBufferSize(1);
                s->setParent(this);
                return;
            }
            connect(s, &QTcpSocket::readyRead, this, [this, s] {
                received += s->readAll();
                if (readUpTo >= 0 && received.size() >= readUpTo) {
                    s->abort();
                }
            });
            connect(s, &QTcpSocket::disconnected, this, [this, s] {
                received += s->readAll();
                peerClosed = true;
                s->deleteLater();
            });
        });
    }
    int port() const { return m_server.serverPort(); }
    QString uri() const { return QStringLiteral("socket://127.0.0.1:%1").arg(port()); }

private:
    QTcpServer m_server;
};

} // namespace pos::test
