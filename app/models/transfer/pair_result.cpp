/*
 * Hands the same answer to both parsers; the clock goes to the token pair alone.
 */
#include "models/transfer/pair_result.h"

namespace pos {

PairResult PairResult::fromJson(const Json& json, const Clock& clock)
{
    return {TerminalInfo::fromJson(json), TokenPair::fromJson(json, clock)};
}

} // namespace pos
