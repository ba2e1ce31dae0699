#pragma once

#include <QString>

namespace pos {

// How a device action ended. The order matters to the log panel, which
// colours by position (green, red, amber).
enum class HardwareOutcome { ok, failed, cancelled };

// The stored key ("ok", "failed", "cancelled").
QString hardwareOutcomeKey(HardwareOutcome outcome);
// The label shown and exported ("Worked", "Failed", "Cancelled").
QString hardwareOutcomeLabel(HardwareOutcome outcome);
// The outcome of a stored key; a key not listed reads as failed, so an
// unknown row is never shown as having worked.
HardwareOutcome hardwareOutcomeFrom(const QString& key);

} // namespace pos
