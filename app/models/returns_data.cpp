/*
 * Builds a returns answer from JSON, handing each list record and the counts object to their own
 * readers.
 */
#include "models/returns_data.h"

#include "utils/json_reader.h"

namespace pos {

ReturnsData ReturnsData::fromJson(const Json& json)
{
    const detail::JsonReader r(json, "ReturnsData");
    ReturnsData out;
    out.returns = r.objects<TillReturn>("returns", &TillReturn::fromJson);
    out.counts = ReturnCounts::fromJson(r.object("counts"));
    return out;
}

} // namespace pos
