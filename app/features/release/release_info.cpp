/*
 * Turns the release manifest into a ReleaseInfo and picks the installer address for this platform.
 * Parsing checks the shape only and stores addresses as they came; whether one may be opened is
 * decided later, in urlForThisDevice().
 */
#include "features/release/release_info.h"

#include "core/api/download_client.h"
#include "utils/json.h"

#include <QUrl>

namespace pos {

namespace {

[[noreturn]] void refuse(const std::string& why) { throw RecordFormatException("release manifest: " + why); }

// Absent and null both give none, while any other non-text value refuses the manifest: "notes":
// null is accepted, "notes": 5 throws.
std::optional<QString> optionalText(const Json& json, const char* key)
{
    const auto it = json.find(key);
    if (it == json.end() || it->is_null()) {
        return std::nullopt;
    }
    if (!it->is_string()) {
        refuse(std::string("\"") + key + "\" is not text");
    }
    return toQt(it->get<std::string>());
}

} // namespace

ReleaseInfo ReleaseInfo::fromJson(const Json& json)
{
    if (!json.is_object()) {
        refuse("not a JSON object");
    }
    ReleaseInfo info;
    const std::optional<QString> version = optionalText(json, "version");
    if (!version) {
        refuse("\"version\" is missing");
    }
    info.version = *version;
    // Without this key the default "0.0.0" stays, so the manifest requires no update of a till on
    // 1.0.0.
    if (auto min = optionalText(json, "min_version")) {
        info.minVersion = *min;
    }
    if (auto notes = optionalText(json, "notes")) {
        info.notes = *notes;
    }
    const auto files = json.find("files");
    if (files != json.end() && !files->is_null()) {
        if (!files->is_object()) {
            refuse("\"files\" is not an object");
        }
        // Entries for other platforms are checked too, so one malformed entry refuses the whole
        // manifest even when this device's own entry is good.
        for (auto it = files->begin(); it != files->end(); ++it) {
            if (!it.value().is_object()) {
                refuse("a file entry is not an object");
            }
            const std::optional<QString> url = optionalText(it.value(), "url");
            if (!url) {
                refuse("a file entry has no \"url\"");
            }
            info.files.insert(toQt(it.key()), *url);
        }
    }
    return info;
}

std::optional<QString> ReleaseInfo::rawUrlForThisDevice() const
{
    const auto it = files.constFind(QString::fromLatin1(kThisPlatform));
    if (it == files.constEnd()) {
        return std::nullopt;
    }
    return *it;
}

std::optional<QString> ReleaseInfo::urlForThisDevice() const
{
    const std::optional<QString> raw = rawUrlForThisDevice();
    // Strict parsing makes a malformed address invalid instead of repairing it, the same way
    // openDownload() reads it. The text is returned as the manifest wrote it, not as QUrl would
    // print it.
    if (!raw || !isSafeDownloadUrl(QUrl(*raw, QUrl::StrictMode))) {
        return std::nullopt;
    }
    return raw;
}

} // namespace pos
