/*
 * Converts outcomes to stored keys and shown labels, and finds the outcome of a stored key by
 * trying the key of each one.
 */
#include "hardware/log/hardware_outcome.h"

namespace pos {

QString hardwareOutcomeKey(HardwareOutcome outcome)
{
    switch (outcome) {
    case HardwareOutcome::ok:
        return QStringLiteral("ok");
    case HardwareOutcome::failed:
        return QStringLiteral("failed");
    case HardwareOutcome::cancelled:
        return QStringLiteral("cancelled");
    }
    // Only a value outside the enum gets here, and it counts as failed.
    return QStringLiteral("failed");
}

QString hardwareOutcomeLabel(HardwareOutcome outcome)
{
    switch (outcome) {
    case HardwareOutcome::ok:
        return QStringLiteral("Worked");
    case HardwareOutcome::failed:
        return QStringLiteral("Failed");
    case HardwareOutcome::cancelled:
        return QStringLiteral("Cancelled");
    }
    return QStringLiteral("Failed");
}

HardwareOutcome hardwareOutcomeFrom(const QString& key)
{
    // An outcome missing from this list would read back as failed even though its key is written
    // correctly.
    for (HardwareOutcome o : {HardwareOutcome::ok, HardwareOutcome::failed, HardwareOutcome::cancelled}) {
        if (hardwareOutcomeKey(o) == key) {
            return o;
        }
    }
    return HardwareOutcome::failed;
}

} // namespace pos
