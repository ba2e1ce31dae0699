/*
 * Reads the two tokens and turns the lifetime in seconds into a point in time: 3600 with the clock
 * at 10:00:00 gives an expiresAt of 11:00:00.
 */
#include "models/transfer/token_pair.h"

#include "utils/clock.h"
#include "utils/json_reader.h"

namespace pos {

TokenPair TokenPair::fromJson(const Json& json, const Clock& clock)
{
    const detail::JsonReader r(json, "TokenPair");
    TokenPair pair;
    pair.accessToken = r.text("access_token");
    pair.refreshToken = r.text("refresh_token");
    pair.expiresAt = clock.now().addSecs(r.number("expires_in", kMaxCount));
    return pair;
}

} // namespace pos
