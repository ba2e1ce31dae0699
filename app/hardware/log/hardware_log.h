#pragma once

#include "core/db/tables/hardware_events.h"
#include "hardware/log/hardware_device.h"
#include "hardware/log/hardware_outcome.h"
#include "utils/clock.h"

#include <QObject>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

namespace pos {

class AppDb;

// The append-only device log. record() returns at once and never fails; the
// rows are written one after another in call order, so a slow insert is
// never overtaken by a later one.
class HardwareLog : public QObject {
    Q_OBJECT
public:
    // Asked afresh for each write, so a reopened database is used.
    using DbGetter = std::function<std::shared_ptr<AppDb>()>;

    HardwareLog(DbGetter db, const Clock& clock, QObject* parent = nullptr);
    ~HardwareLog() override;

    void record(HardwareDevice device, const QString& action, HardwareOutcome outcome, const QString& message,
        const std::optional<QString>& detail = std::nullopt);

    // True while rows wait to be written.
    bool isBusy() const;

signals:
    // Every row recorded so far has been written or dropped.
    void idle();

public:
    struct Chain; // shared with the running write, which may outlive this

private:
    std::shared_ptr<Chain> m_chain;
    const Clock& m_clock;
};

} // namespace pos
