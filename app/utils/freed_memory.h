#pragma once

namespace pos {

// A large read or pull leaves its rows freed but held by the allocator,
// which would keep them from the system for the rest of the run. Handing
// them back takes a moment, so it runs on a short-lived thread of its own.
void giveBackFreedMemory();

} // namespace pos
