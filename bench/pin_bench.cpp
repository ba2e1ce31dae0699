// One PIN check at the backend's default cost, and the longest stall of the
// screen's thread while it runs (a 1 ms timer records the largest gap).
#include "features/auth/pin_hasher.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>

using namespace pos;

namespace {

constexpr int kIterations = 210000;

QCoro::Task<void> check(QString hash, QString salt, qint64* elapsedMs, bool* ok)
{
    QElapsedTimer t;
    t.start();
    *ok = co_await PinHasher::verify(QStringLiteral("482913"), hash, kIterations, salt, QStringLiteral("pbkdf2_sha256"));
    *elapsedMs = t.elapsed();
    QCoreApplication::quit();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString salt = QStringLiteral("9f86d081884c7d659a2feaa0c55ad015");
    const QByteArray saltBytes = *PinHasher::decodeHex(salt);

    // The same derivation on this thread, as the raw baseline.
    QElapsedTimer raw;
    raw.start();
    const QString hash = QString::fromLatin1(PinHasher::pbkdf2("482913", saltBytes, kIterations, 32).toHex());
    const qint64 rawMs = raw.elapsed();

    qint64 longestGap = 0;
    QElapsedTimer gap;
    gap.start();
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [&] { longestGap = std::max(longestGap, gap.restart()); });
    tick.start();

    qint64 elapsedMs = 0;
    bool ok = false;
    QTimer::singleShot(0, [&] {
        gap.restart();
        check(hash, salt, &elapsedMs, &ok);
    });
    app.exec();

    std::printf("pin check at %d iterations: %lld ms (raw on one thread: %lld ms, ratio %.2f), verified: %s\n", kIterations,
        static_cast<long long>(elapsedMs), static_cast<long long>(rawMs), rawMs > 0 ? double(elapsedMs) / double(rawMs) : 0.0,
        ok ? "yes" : "no");
    std::printf("longest UI-thread gap while it ran: %lld ms (target: at most 16 ms)\n", static_cast<long long>(longestGap));
    return ok && longestGap <= 16 ? 0 : 1;
}
