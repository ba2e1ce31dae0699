/*
 * Copies the till's device picks and converts them to and from their stored JSON. An unset id is
 * written as null, and reading takes null and a missing key alike as unset, so a round trip keeps
 * the picks.
 */
#include "models/settings/device_settings.h"

#include "utils/json.h"

#include <stdexcept>

namespace pos {

namespace {

Json idOrNull(const std::optional<QString>& id) { return id ? Json(toStd(*id)) : Json(nullptr); }

// Naming the key in the exception shows which stored id was of the wrong type.
std::optional<QString> readDeviceId(const Json& json, const char* key)
{
    const auto it = json.find(key);
    if (it == json.end() || it->is_null()) {
        return std::nullopt;
    }
    if (!it->is_string()) {
        throw std::invalid_argument(std::string("device settings: ") + key + " is not a string");
    }
    return toQt(it->get<std::string>());
}

} // namespace

DeviceSettings DeviceSettings::copyWith(const Changes& c) const
{
    DeviceSettings next = *this;
    // The printer ids have a single optional, so an empty one means "keep"; a copy can replace a
    // printer but not clear it.
    if (c.receiptPrinterId) {
        next.receiptPrinterId = c.receiptPrinterId;
    }
    if (c.labelPrinterId) {
        next.labelPrinterId = c.labelPrinterId;
    }
    if (c.scannerId) {
        // One dereference leaves the inner optional, which may be empty and then clears the
        // scanner.
        next.scannerId = *c.scannerId;
    }
    next.cashDrawer = c.cashDrawer.value_or(cashDrawer);
    return next;
}

Json DeviceSettings::toJson() const
{
    Json json = Json::object();
    json["receipt_printer_id"] = idOrNull(receiptPrinterId);
    json["label_printer_id"] = idOrNull(labelPrinterId);
    json["scanner_id"] = idOrNull(scannerId);
    json["cash_drawer"] = cashDrawer;
    return json;
}

DeviceSettings DeviceSettings::fromJson(const Json& json)
{
    if (!json.is_object()) {
        throw std::invalid_argument("device settings: not an object");
    }
    DeviceSettings d;
    d.receiptPrinterId = readDeviceId(json, "receipt_printer_id");
    d.labelPrinterId = readDeviceId(json, "label_printer_id");
    d.scannerId = readDeviceId(json, "scanner_id");
    const auto drawer = json.find("cash_drawer");
    // The type is tested before get<bool>(), which would throw on a non-boolean value.
    d.cashDrawer = drawer != json.end() && drawer->is_boolean() && drawer->get<bool>();
    return d;
}

} // namespace pos
