/*
 * Runs a child process as a coroutine. Three events compete to end the wait: the process
 * finishing, its failure to start, and the timer. The first one sets Run::finished and wakes the
 * coroutine through a single signal. The outcome is then judged in a fixed order: start error,
 * time-out, crash, exit code.
 */
#include "hardware/scanner/program_run.h"

#include "core/providers/notifier.h"

#include <QCoroSignal>
#include <QProcess>
#include <memory>

#ifdef Q_OS_UNIX
#include <csignal>
#include <unistd.h>
#endif

namespace pos {

namespace {

// Shared by the coroutine and the connected lambdas. The lambdas keep it alive while a killed
// process is still being reaped, after the coroutine has ended.
struct Run {
    Notifier over;
    bool finished = false;
    bool timedOut = false;
    std::optional<QString> startError;

    void end()
    {
        // Only the first event emits, so the finished signal that follows a time-out's kill wakes
        // nobody a second time.
        if (!finished) {
            finished = true;
            emit over.changed();
        }
    }
};

// Ends a program that is still running with all it started, and lets the
// process object go once it has been reaped, so nothing waits here.
void release(QProcess* process)
{
    if (process->state() == QProcess::NotRunning) {
        delete process;
        return;
    }
    // Connected before the kill, so the signal that frees the object cannot be missed.
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
#ifdef Q_OS_UNIX
    // A negative pid addresses the whole process group, which the child leads after setpgid. The
    // check for a positive pid matters: kill with 0 would signal the till's own group.
    const qint64 pid = process->processId();
    if (pid > 0) {
        ::kill(-static_cast<pid_t>(pid), SIGKILL);
    }
#endif
    process->kill();
}

// Makes the unique_ptr in runProgram go through release(), so a return and a throw both end and
// free the process.
struct ProcessDeleter {
    void operator()(QProcess* p) const { release(p); }
};

} // namespace

QCoro::Task<QString> runProgram(QString program, QStringList arguments, const Clock& clock, std::chrono::milliseconds limit)
{
    auto run = std::make_shared<Run>();
    std::unique_ptr<QProcess, ProcessDeleter> process(new QProcess);
    process->setProgram(program);
    process->setArguments(arguments);
#ifdef Q_OS_UNIX
    // Its own process group, so a time-out ends its children too.
    process->setChildProcessModifier([] { ::setpgid(0, 0); });
#endif
    QObject::connect(process.get(), &QProcess::finished, &run->over, [run] { run->end(); });
    QObject::connect(process.get(), &QProcess::errorOccurred, &run->over, [run, p = process.get()](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart) {
            run->startError = p->errorString();
            run->end();
        }
    });
    const auto timeUp = [run] {
        run->timedOut = true;
        run->end();
    };
    std::unique_ptr<ClockTimer> timer = clock.timer(limit, TimerMode::SingleShot, &run->over, timeUp);
    timer->start();
    process->start();
    // start() can report a failure before it returns. Awaiting then would wait for a signal that
    // has already been emitted.
    if (!run->finished) {
        co_await qCoro(&run->over, &Notifier::changed);
    }
    timer.reset();

    if (run->startError) {
        throw ProgramRunException(QStringLiteral("%1 did not start: %2").arg(program, *run->startError).toStdString());
    }
    if (run->timedOut) {
        // Dividing by 1000.0 keeps part seconds: 2500 ms reads 2.5 and 25000 ms reads 25.
        throw ProgramRunException(QStringLiteral("%1 did not answer within %2 seconds")
                                      .arg(program, QString::number(limit.count() / 1000.0))
                                      .toStdString());
    }
    const QString out = QString::fromUtf8(process->readAllStandardOutput());
    if (process->exitStatus() != QProcess::NormalExit) {
        throw ProgramRunException(QStringLiteral("%1 stopped unexpectedly").arg(program).toStdString());
    }
    if (process->exitCode() != 0) {
        const QString err = QString::fromUtf8(process->readAllStandardError()).trimmed();
        throw ProgramRunException(QStringLiteral("%1 failed (exit code %2): %3")
                                      .arg(program, QString::number(process->exitCode()), err)
                                      .toStdString());
    }
    co_return out;
}

} // namespace pos
