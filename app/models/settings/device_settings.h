#pragma once

#include "utils/json_fwd.h"

#include <QString>
#include <optional>

namespace pos {

// The device picks of this till: the one part of the settings kept on disk.
struct DeviceSettings {
    std::optional<QString> receiptPrinterId;
    std::optional<QString> labelPrinterId;
    // The `id` of the chosen scanner's DeviceInfo.
    std::optional<QString> scannerId;
    bool cashDrawer = false;

    // `scannerId` given as an empty optional clears it.
    struct Changes {
        std::optional<QString> receiptPrinterId{};
        std::optional<QString> labelPrinterId{};
        std::optional<std::optional<QString>> scannerId{};
        std::optional<bool> cashDrawer{};
    };
    DeviceSettings copyWith(const Changes& c) const;

    // All four keys, always in this order.
    Json toJson() const;
    // Throws std::invalid_argument when `json` is not an object or an id is
    // neither a string nor null. Anything but JSON true is no cash drawer.
    static DeviceSettings fromJson(const Json& json);

    bool operator==(const DeviceSettings&) const = default;
};

} // namespace pos
