#include "models/till_return.h"

#include "utils/json_reader.h"

namespace pos {

TillReturn TillReturn::fromJson(const Json& json)
{
    const detail::JsonReader r(json, "TillReturn");
    TillReturn out;
    out.returnNumber = r.text("return_number");
    return out;
}

} // namespace pos
