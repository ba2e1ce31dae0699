#pragma once

#include "utils/json.h"
#include "utils/work_pool.h"

#include <type_traits>
#include <utility>

namespace pos {

// A server's answer turned into records on `pool`: a large one takes many
// frames to read, and letting it go there keeps the free off the screen's thread.
template <class Read>
QCoro::Task<std::invoke_result_t<Read&, const Json&>> readOnPool(WorkPool& pool, Json answer, Read read)
{
    auto job = [answer = std::move(answer), read = std::move(read)]() mutable {
        const Json mine = std::move(answer);
        return read(mine);
    };
    return pool.run(std::move(job));
}

} // namespace pos
