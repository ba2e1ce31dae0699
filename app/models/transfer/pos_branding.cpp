/*
 * Reads the business's branding from JSON or a stored string, writes it back, and decides on the
 * powered-by line. Missing fields take the defaults that the struct's members start with. The text
 * form also serves as identity, because equality and hashing compare toJsonString().
 */
#include "models/transfer/pos_branding.h"

#include "utils/json_reader.h"

namespace pos {

PosBranding PosBranding::fromJson(const Json& json)
{
    PosBranding b;
    if (json.is_null()) {
        return b;
    }
    const detail::JsonReader r(json, "PosBranding");
    // At this point the member still holds its default, so passing it to value_or keeps that
    // default when the key is absent.
    b.appName = r.optText("app_name").value_or(b.appName);
    b.primaryColor = r.optText("primary_color").value_or(b.primaryColor);
    b.sidebarColor = r.optText("sidebar_color");
    b.logoUrl = r.optText("logo_url");
    b.showPoweredBy = r.optBoolean("show_powered_by").value_or(true);
    b.version = r.optNumber("version").value_or(0);
    return b;
}

PosBranding PosBranding::fromJsonString(const QString& text)
{
    if (text.isEmpty()) {
        return {};
    }
    const Json json = parseJson(toStd(text), "PosBranding");
    // The stored text "null" is refused here, while a null value given to fromJson() means the
    // default branding.
    if (json.is_discarded() || !json.is_object()) {
        throw RecordFormatException("PosBranding: the stored text is not a JSON object");
    }
    return fromJson(json);
}

// A field left out here would no longer count in equality or the hash. Defaults are written in
// full, so branding read from {} equals one that spells the same defaults out.
Json PosBranding::toJson() const
{
    Json j = Json::object();
    j["app_name"] = toStd(appName);
    j["primary_color"] = toStd(primaryColor);
    j["sidebar_color"] = sidebarColor ? Json(toStd(*sidebarColor)) : Json(nullptr);
    j["logo_url"] = logoUrl ? Json(toStd(*logoUrl)) : Json(nullptr);
    j["show_powered_by"] = showPoweredBy;
    j["version"] = version;
    return j;
}

QString PosBranding::toJsonString() const { return toQt(toJson().dump()); }

bool PosBranding::showsPoweredByLine() const
{
    return showPoweredBy && appName.compare(QLatin1String(kDefaultAppName), Qt::CaseInsensitive) != 0;
}

} // namespace pos
