#pragma once

#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace pos::test {

// A private CUPS server for one test: its own configuration, spool, logs
// and port on loopback, never the machine's own service. It holds one raw
// queue whose device is a socket:// address given by the test, so what a
// job carries arrives at a listener inside the test.
//
// Runs as root (the backend then runs as "lp", so the folders are opened to
// it) and as an ordinary user.
class CupsdFixture {
public:
    CupsdFixture();
    ~CupsdFixture();
    CupsdFixture(const CupsdFixture&) = delete;
    CupsdFixture& operator=(const CupsdFixture&) = delete;

    struct Queue {
        QString name;
        QString deviceUri;
        // A queue that refuses new jobs, as one stopped by an administrator.
        bool accepting = true;
        // The server's default destination.
        bool isDefault = false;
        // The description the print service shows.
        QString info = QStringLiteral("Test printer");
    };

    // Starts the server with the queues; false with skipReason() set when
    // cupsd is missing or does not come up.
    bool start(const QList<Queue>& queues);
    QString skipReason() const { return m_skipReason; }

    QString host() const { return QStringLiteral("127.0.0.1"); }
    int port() const { return m_port; }
    // The server's error log, for a failure message.
    QString errorLog() const;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_cupsd;
    int m_port = 0;
    QString m_skipReason;
};

} // namespace pos::test
