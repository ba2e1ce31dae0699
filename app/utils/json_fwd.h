#pragma once

#include <nlohmann/json_fwd.hpp>

namespace pos {

// JSON that crosses the wire keeps its key order and tells 3 from 3.0.
// Declared only: enough for a header that passes it by reference or returns
// it; a file that reads or builds JSON includes utils/json.h.
using Json = nlohmann::ordered_json;

} // namespace pos
