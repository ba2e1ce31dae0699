/*
 * Finds headers by name without regard to case: setting "authorization" when "Authorization" is
 * present replaces its value but keeps the first spelling and its place in the list.
 */
#include "core/api/api_request.h"

namespace pos {

void ApiRequest::setHeader(const QByteArray& name, const QByteArray& value)
{
    for (auto& [key, current] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) {
            current = value;
            return;
        }
    }
    headers.append({name, value});
}

std::optional<QByteArray> ApiRequest::header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) {
            return value;
        }
    }
    return std::nullopt;
}

} // namespace pos
