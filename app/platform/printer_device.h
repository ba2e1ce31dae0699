#pragma once

#include <QString>

namespace pos {

// One printer of the system print service.
struct PrinterDevice {
    // As the service shows it.
    QString name;
    // The service's identifier, stored as the setups' printer id.
    QString id;
    bool isDefault = false;

    bool operator==(const PrinterDevice&) const = default;
};

} // namespace pos
