#pragma once

namespace pos {

// Sets the allocator's policy for the whole run: once, at start-up, on the
// screen's thread, before any worker allocates.
void setAllocatorPolicy();

// A large read or pull leaves its rows freed but held by the allocator,
// which would keep them from the system for the rest of the run. Handing
// them back takes a moment, so it runs off the screen's thread, on the
// interactive pool (not the bulk one: it holds the allocator's locks).
void giveBackFreedMemory();

} // namespace pos
