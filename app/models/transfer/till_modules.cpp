/*
 * Converts the module switches to and from JSON and stored text: fromJsonString parses and passes
 * on to fromJson, toJsonString dumps what toJson builds.
 */
#include "models/transfer/till_modules.h"

#include "utils/json_reader.h"

namespace pos {

TillModules TillModules::fromJson(const Json& json)
{
    if (json.is_null()) {
        return {};
    }
    const detail::JsonReader r(json, "TillModules");
    TillModules m;
    m.procurement = r.optBoolean("procurement").value_or(true);
    m.inventory = r.optBoolean("inventory").value_or(true);
    return m;
}

TillModules TillModules::fromJsonString(const QString& text)
{
    if (text.isEmpty()) {
        return {};
    }
    const Json json = parseJson(toStd(text), "TillModules");
    // Stored text holding other valid JSON, such as "[]" or "null", throws too, so the null
    // shortcut of fromJson is not reached from here.
    if (json.is_discarded() || !json.is_object()) {
        throw RecordFormatException("TillModules: the stored text is not a JSON object");
    }
    return fromJson(json);
}

Json TillModules::toJson() const
{
    Json j = Json::object();
    // Equality and qHash work on the dumped text, so both keys are written every time and in one
    // fixed order.
    j["procurement"] = procurement;
    j["inventory"] = inventory;
    return j;
}

QString TillModules::toJsonString() const { return toQt(toJson().dump()); }

} // namespace pos
