#pragma once

#include <QString>
#include <utility>
#include <vector>

namespace pos {

// The fixed choices of the settings drop-downs, as value and label.
using IntOption = std::pair<int, QString>;

// "1 minute", else "<n> minutes".
QString minutesLabel(int minutes);
// Under a minute in seconds, exactly one as "1 minute", above in minutes.
QString secondsLabel(int seconds);

std::vector<IntOption> gstRateOptions();
std::vector<IntOption> idleLockOptions();
std::vector<IntOption> pinAttemptOptions();
std::vector<IntOption> lockoutOptions();
std::vector<IntOption> syncIntervalOptions();

// The options with `value` added, labelled by `labelOf`, when it is not
// among them: a read-only box shows the value in force, never a blank.
std::vector<IntOption> withValue(std::vector<IntOption> options, int value, QString (*labelOf)(int));

} // namespace pos
