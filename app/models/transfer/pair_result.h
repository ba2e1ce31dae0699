#pragma once

#include "models/transfer/terminal_info.h"
#include "models/transfer/token_pair.h"
#include "utils/json_fwd.h"

namespace pos {

class Clock;

// The answer of pairing: the terminal and its first token pair, both read
// from the same object.
struct PairResult {
    TerminalInfo terminal;
    TokenPair tokens;

    static PairResult fromJson(const Json& json, const Clock& clock);
};

} // namespace pos
