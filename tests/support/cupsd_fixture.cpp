/*
 * Writes a complete cupsd configuration into a temporary folder, runs the server on it as a child
 * process and polls its port until a connection succeeds. The steps of start build on each other:
 * find the installed programs, pick a port, create folders and files, launch, poll. The first step
 * that fails stores its reason in m_skipReason and returns false. The destructor ends whatever
 * process start left running, and errorLog reads from the same folder, so the log lasts only as
 * long as the fixture.
 */
#include "support/cupsd_fixture.h"
#include "support/test_waits.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace pos::test {

namespace {

bool writeFile(const QString& path, const QString& text)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return false;
    }
    // Compares byte counts, not characters: "é" is one QChar but two bytes in UTF-8.
    return f.write(text.toUtf8()) == text.toUtf8().size();
}

// Listening on port 0 makes the system choose a free port. The probe closes on return, which lets
// cupsd bind that number.
int freePort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0)) {
        return 0;
    }
    return probe.serverPort();
}

} // namespace

CupsdFixture::CupsdFixture() = default;

CupsdFixture::~CupsdFixture()
{
    // m_cupsd is null when start gave up before launching. The server is ended here, before m_dir
    // is destroyed and removes the folder it works in.
    if (m_cupsd && m_cupsd->state() != QProcess::NotRunning) {
        m_cupsd->terminate();
        if (!m_cupsd->waitForFinished(5000)) {
            m_cupsd->kill();
            m_cupsd->waitForFinished(2000);
        }
    }
}

QString CupsdFixture::errorLog() const
{
    // Gives an empty string when the log can't be opened, as when cupsd stopped before creating
    // it.
    QFile f(m_dir.filePath(QStringLiteral("log/error_log")));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

bool CupsdFixture::start(const QList<Queue>& queues)
{
    // Given explicit folders, findExecutable ignores PATH, which often lacks the sbin folders for
    // ordinary users.
    const QString cupsd = QStandardPaths::findExecutable(
        QStringLiteral("cupsd"), {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin"), QStringLiteral("/usr/local/sbin")});
    if (cupsd.isEmpty()) {
        m_skipReason = QStringLiteral("cupsd is not installed (install the cups package)");
        return false;
    }
    if (!QFile::exists(QStringLiteral("/usr/lib/cups/backend/socket"))) {
        m_skipReason = QStringLiteral("the CUPS socket backend is not installed (install the cups package)");
        return false;
    }
    if (!m_dir.isValid()) {
        m_skipReason = QStringLiteral("no temporary folder");
        return false;
    }
    m_port = freePort();
    const QString root = m_dir.path();
    QDir(root).mkpath(QStringLiteral("conf/ssl"));
    QDir(root).mkpath(QStringLiteral("spool/tmp"));
    QDir(root).mkpath(QStringLiteral("cache"));
    QDir(root).mkpath(QStringLiteral("state"));
    QDir(root).mkpath(QStringLiteral("log"));
    if (::geteuid() == 0) {
        // The server hands jobs to the backend as "lp"; it must reach them.
        for (const QString& d : {QString(), QStringLiteral("spool"), QStringLiteral("spool/tmp")}) {
            // QTemporaryDir is open to its owner only. The empty entry in the list is the root
            // folder itself, which "lp" must pass through to reach the spool.
            QFile::setPermissions(root + QLatin1Char('/') + d,
                QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                    | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);
        }
    }

    const QString cupsdConf = QStringLiteral("Listen 127.0.0.1:%1\n"
                                             "LogLevel info\n"
                                             "Browsing No\n"
                                             "BrowseLocalProtocols none\n"
                                             "DefaultEncryption Never\n"
                                             "WebInterface No\n"
                                             "DefaultShared No\n"
                                             "IdleExitTimeout 0\n"
                                             "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                             "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
                                  .arg(m_port);
    // A single arg call replaces every %1, so all paths stay inside the temporary folder.
    QString files = QStringLiteral("ServerRoot %1/conf\n"
                                   "CacheDir %1/cache\n"
                                   "StateDir %1/state\n"
                                   "RequestRoot %1/spool\n"
                                   "TempDir %1/spool/tmp\n"
                                   "AccessLog %1/log/access_log\n"
                                   "ErrorLog %1/log/error_log\n"
                                   "PageLog %1/log/page_log\n"
                                   "ServerKeychain %1/conf/ssl\n"
                                   "FileDevice No\n")
                        .arg(root);
    // Only root can switch to another user.
    if (::geteuid() == 0) {
        files += QStringLiteral("User lp\nGroup lp\n");
    }
    QString printers;
    for (const Queue& q : queues) {
        // The multi-argument arg fills all markers in one pass, so a "%20" in a device URI is left
        // alone. A default queue named "till" opens with "<DefaultPrinter till>".
        printers += QStringLiteral("<%4 %1>\n"
                                   "Info %5\n"
                                   "DeviceURI %2\n"
                                   "State Idle\n"
                                   "Accepting %3\n"
                                   "Shared No\n"
                                   "JobSheets none none\n"
                                   "ErrorPolicy abort-job\n"
                                   "</Printer>\n")
                        .arg(q.name, q.deviceUri, q.accepting ? QStringLiteral("Yes") : QStringLiteral("No"),
                            q.isDefault ? QStringLiteral("DefaultPrinter") : QStringLiteral("Printer"), q.info);
    }
    // printers.conf isn't named on the command line; cupsd finds it through ServerRoot.
    if (!writeFile(root + QStringLiteral("/conf/cupsd.conf"), cupsdConf)
        || !writeFile(root + QStringLiteral("/conf/cups-files.conf"), files)
        || !writeFile(root + QStringLiteral("/conf/printers.conf"), printers)) {
        m_skipReason = QStringLiteral("could not write the cupsd configuration");
        return false;
    }

    m_cupsd = std::make_unique<QProcess>();
    m_cupsd->setProcessChannelMode(QProcess::MergedChannels);
    // A test that aborts must not leave its server running.
    m_cupsd->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    // With -f cupsd stays in the foreground, so the QProcess state, terminate and the death signal
    // apply to the server itself.
    m_cupsd->start(cupsd,
        {QStringLiteral("-f"), QStringLiteral("-c"), root + QStringLiteral("/conf/cupsd.conf"), QStringLiteral("-s"),
            root + QStringLiteral("/conf/cups-files.conf")});
    // This only proves the program was launched; a rejected configuration shows up in the loop
    // below as an early exit.
    if (!m_cupsd->waitForStarted(pos::test::kWaitMs)) {
        m_skipReason = QStringLiteral("cupsd could not be started: ") + m_cupsd->errorString();
        return false;
    }
    // Up once it takes connections on its port.
    const QDeadlineTimer deadline(pos::test::kWaitMs);
    while (!deadline.hasExpired()) {
        if (m_cupsd->state() == QProcess::NotRunning) {
            m_skipReason = QStringLiteral("cupsd stopped at start: ") + QString::fromUtf8(m_cupsd->readAll()) + errorLog();
            return false;
        }
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, quint16(m_port));
        if (probe.waitForConnected(200)) {
            return true;
        }
        // Besides pausing, qWait runs the event loop, which lets QProcess notice that the server
        // has exited.
        QTest::qWait(50);
    }
    m_skipReason = QStringLiteral("cupsd did not listen within %1 s: ").arg(pos::test::kWaitMs / 1000) + errorLog();
    return false;
}

} // namespace pos::test
