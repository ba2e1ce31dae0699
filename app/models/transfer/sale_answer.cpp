/*
 * Packs the backend's remarks on a sale into the text kept on its queue row, and unpacks them
 * again.
 */
#include "models/transfer/sale_answer.h"

#include "utils/json.h"

namespace pos {

std::optional<QString> flagsToJson(const QList<SaleFlag>& flags)
{
    // No remarks give no value at all, not the text "[]".
    if (flags.isEmpty()) {
        return std::nullopt;
    }
    Json list = Json::array();
    for (const SaleFlag& flag : flags) {
        Json j = Json::object();
        j["code"] = toStd(flag.code);
        j["message"] = flag.message ? Json(toStd(*flag.message)) : Json(nullptr);
        list.push_back(j);
    }
    // Compact, on one line. Bytes that are not valid UTF-8 are replaced, where the default handler
    // would throw and lose the whole list.
    return QString::fromStdString(list.dump(-1, ' ', false, Json::error_handler_t::replace));
}

QList<SaleFlag> flagsFromJson(const std::optional<QString>& text)
{
    if (!text || text->isEmpty()) {
        return {};
    }
    const Json list = parseJson(text->toStdString(), "flags_json");
    // Text that failed to parse is no array either, so this one test catches both cases.
    if (!list.is_array()) {
        throw RecordFormatException("flags_json: not a JSON array");
    }
    QList<SaleFlag> flags;
    for (const Json& entry : list) {
        flags.append(SaleFlag::fromJson(entry));
    }
    return flags;
}

} // namespace pos
