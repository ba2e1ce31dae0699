#include "core/db/app_db.h"
#include "core/storage/memory_secret_backend.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "support/db_support.h"
#include "support/test_main.h"

using namespace pos;
using pos::test::runNow;

namespace {

const QString kSaleCrashKey = QStringLiteral("0123456789abcdef0123456789abcdef");
constexpr int kKills = 30;

std::unique_ptr<AppDb> openDb(const QString& folder)
{
    auto secrets = std::make_shared<MemorySecretBackend>();
    secrets->entries.insert(QStringLiteral("db_key"), kSaleCrashKey);
    return AppDb::encrypted(std::make_shared<SecureStore>(secrets), folder);
}

// What the file holds after a kill; every broken promise is one line of `faults`.
struct Check {
    QStringList faults;
    QSet<QString> numbers;
    qint64 sales = 0;
};

Check inspect(AppDb& db)
{
    const auto read = [](Connection& c) {
        Check out;
        const QString integrity = c.scalar(QStringLiteral("PRAGMA integrity_check"))->toText();
        if (integrity != QLatin1String("ok")) {
            out.faults << QStringLiteral("integrity: ") + integrity;
        }
        qint64 highest = 0;
        c.query(QStringLiteral("SELECT s.id, s.invoice_number, s.notes, s.outbox_id, "
                               "(SELECT COUNT(*) FROM sale_items i WHERE i.sale_id = s.id), "
                               "(SELECT COUNT(*) FROM sale_payments p WHERE p.sale_id = s.id), "
                               "(SELECT COUNT(*) FROM sync_outbox o WHERE o.id = s.outbox_id), "
                               "(SELECT payload_json FROM sync_outbox o WHERE o.id = s.outbox_id) FROM sales s"),
            {}, [&](const ResultRow& r) {
                const QString id = r.text(0), number = r.text(1);
                ++out.sales;
                if (out.numbers.contains(number)) {
                    out.faults << QStringLiteral("%1: number used twice").arg(number);
                }
                out.numbers.insert(number);
                highest = std::max(highest, number.section(QLatin1Char('/'), -1).toLongLong());
                if (QStringLiteral("lines=%1").arg(r.integer(4)) != r.text(2)) {
                    out.faults << QStringLiteral("%1: %2 lines for %3").arg(number).arg(r.integer(4)).arg(r.text(2));
                }
                if (r.integer(5) != 2) {
                    out.faults << QStringLiteral("%1: %2 payments").arg(number).arg(r.integer(5));
                }
                if (r.isNull(3) || r.integer(6) != 1) {
                    out.faults << QStringLiteral("%1: no queue entry").arg(number);
                    return;
                }
                const QJsonObject payload = QJsonDocument::fromJson(r.text(7).toUtf8()).object();
                if (payload[QStringLiteral("event_id")].toString() != id
                    || payload[QStringLiteral("invoice_number")].toString() != number) {
                    out.faults << QStringLiteral("%1: payload of another sale").arg(number);
                }
            });
        const qint64 entries = c.scalar(QStringLiteral("SELECT COUNT(*) FROM sync_outbox"))->toInteger();
        if (entries != out.sales) {
            out.faults << QStringLiteral("%1 queue entries for %2 sales").arg(entries).arg(out.sales);
        }
        const qint64 counter = c.scalar(QStringLiteral("SELECT invoice_counter FROM terminal_config"))->toInteger();
        if (counter < highest) {
            out.faults << QStringLiteral("counter %1 below number %2").arg(counter).arg(highest);
        }
        return out;
    };
    return runNow(db, read);
}

} // namespace

// A child process saves sales in a loop and is killed with SIGKILL at random
// moments; after each kill the file must hold only whole sales, each once.
class SaleCrashTest : public QObject {
    Q_OBJECT

private slots:
    void killedMidSaveLosesOrHalvesNothing()
    {
        QTemporaryDir dir;
        {
            auto db = openDb(dir.path());
            const auto pair = [](Connection& c) {
                c.insert(TerminalConfigsCompanion()
                             .set(&TerminalConfig::terminalId, QStringLiteral("term-1"))
                             .set(&TerminalConfig::tenantId, QStringLiteral("tenant-1"))
                             .set(&TerminalConfig::branchId, QStringLiteral("branch-1"))
                             .set(&TerminalConfig::branchName, QStringLiteral("Indiranagar"))
                             .set(&TerminalConfig::pairedAt, QDateTime::currentDateTime())
                             .set(&TerminalConfig::installId, QStringLiteral("install-1"))
                             .set(&TerminalConfig::branchCode, QStringLiteral("BLR01"))
                             .set(&TerminalConfig::code, QStringLiteral("BLR01-T2")));
            };
            runNow(*db, pair);
        }

        const quint32 seed = QRandomGenerator::global()->generate();
        QRandomGenerator rng(seed);
        qInfo("seed %u", seed);
        QSet<QString> acknowledged;
        // How long the child takes to its first save, measured once: a
        // sanitizer build starts far slower, and kills that all land before
        // the first save would test nothing.
        qint64 warmupMs = -1;
        for (int round = 0; round < kKills; ++round) {
            QProcess child;
            QSignalSpy finished(&child, &QProcess::finished);
            QElapsedTimer sinceStart;
            sinceStart.start();
            child.start(QStringLiteral(SALE_CRASH_CHILD), {dir.path(), kSaleCrashKey});
            QVERIFY2(child.waitForStarted(pos::test::kWaitMs), qPrintable(child.errorString()));
            if (warmupMs < 0) {
                QSignalSpy saved(&child, &QProcess::readyReadStandardOutput);
                QVERIFY(saved.wait(pos::test::kWaitMs));
                warmupMs = sinceStart.elapsed();
            }
            // Some kills land while the file opens and a hot journal is rolled
            // back; every other one waits for saves, so however slowly a
            // loaded machine starts the child, half the kills land mid-saving.
            qint64 at = 0;
            if (round % 2 == 1) {
                // Three saves seen (not taken: they are read below), so these
                // rounds alone leave more sales than there are kills.
                const auto savedLines = [&child] { return child.peek(child.bytesAvailable()).count('\n'); };
                QVERIFY(QTest::qWaitFor([&] { return savedLines() >= 3; }, pos::test::kWaitMs));
                at = rng.bounded(0, int(warmupMs) + 50);
            } else {
                at = std::max<qint64>(0, rng.bounded(20, int(2 * warmupMs) + 400) - sinceStart.elapsed());
            }
            QTimer::singleShot(int(at), &child, [&child] { child.kill(); });
            QVERIFY(finished.wait(pos::test::kWaitMs));
            QVERIFY2(child.exitStatus() == QProcess::CrashExit, child.readAllStandardError().constData());

            // Only whole lines: a number printed halfway was not yet seen by anyone.
            const QList<QByteArray> out = child.readAllStandardOutput().split('\n');
            for (qsizetype i = 0; i + 1 < out.size(); ++i) {
                acknowledged.insert(QString::fromUtf8(out[i]));
            }

            auto db = openDb(dir.path());
            const Check check = inspect(*db);
            QVERIFY2(check.faults.isEmpty(), qPrintable(QStringLiteral("round %1: %2").arg(round).arg(check.faults.join("; "))));
            for (const QString& number : std::as_const(acknowledged)) {
                QVERIFY2(check.numbers.contains(number),
                    qPrintable(QStringLiteral("round %1: saved %2 is gone").arg(round).arg(number)));
            }
            if (round == kKills - 1) {
                qInfo("%lld sales over %d kills", check.sales, kKills);
                QVERIFY(check.sales > kKills); // the kills did not all land before the first save
            }
        }
    }
};

POS_TEST_GUILESS_MAIN(SaleCrashTest)
#include "sale_crash_test.moc"
