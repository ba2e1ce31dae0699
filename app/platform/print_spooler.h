#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

namespace pos {

// The OS print spooler, for raw jobs: the bytes reach the printer as they
// are. Calls block; callers run each on a worker of its own, so an
// implementation keeps no state that two calls could share.
class PrintSpooler {
public:
    virtual ~PrintSpooler() = default;

    // The spooler's name in texts for the log ("CUPS", "Windows").
    virtual QString systemName() const = 0;
    // Whether a queue of that name is set up. Never throws.
    virtual bool exists(const QString& queue) const = 0;
    // Hands the bytes over as one raw job called "Labels"; returns once the
    // spooler holds the whole job. Throws PlatformCallException naming the
    // failed call.
    virtual void send(const QString& queue, const QByteArray& bytes) const = 0;
};

// The spooler of the platform the till runs on.
std::shared_ptr<PrintSpooler> platformPrintSpooler();

} // namespace pos
