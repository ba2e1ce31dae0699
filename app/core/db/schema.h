#pragma once

namespace pos {

class Connection;

// How a file reaches the current schema: a new file gets every table at
// once, an older one runs the upgrade steps after its version.
class Schema {
public:
    static constexpr int version = 16;

    // Creates every table in registration order, then the indexes.
    static void create(Connection& c);
    // Lookup indexes beyond the primary keys. They change no result, only
    // how fast the catalog lookups and the catalog list run.
    static void createIndexes(Connection& c);
    // Brings a file at an older version up to date. A version above the
    // current one finds no step to run.
    static void upgrade(Connection& c, int from);
};

} // namespace pos
