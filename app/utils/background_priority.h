#pragma once

namespace pos {

// Bulk work on a worker (decoding and reading a large answer, storing a
// pull, letting it go) runs beside the screen's thread on few processors:
// at the same priority, the screen waits its turn behind it for many
// frames. The calling thread runs at a lower priority from now on, for the
// rest of its life: a raised priority cannot be had back without rights.
void lowerThisThreadPriority();

} // namespace pos
