#pragma once

#include "models/settings/business_profile.h"
#include "models/settings/device_settings.h"
#include "models/settings/invoice_settings.h"
#include "models/settings/payment_settings.h"
#include "models/settings/security_settings.h"
#include "models/settings/sync_settings.h"

#include <optional>

namespace pos {

// The one value the settings screen shows and edits. Only `devices` is kept
// on disk; the rest starts from the built-in values on every start.
struct AppSettings {
    BusinessProfile business;
    InvoiceSettings invoice;
    DeviceSettings devices;
    PaymentSettings payments;
    SecuritySettings security;
    SyncSettings sync;

    struct Changes {
        std::optional<BusinessProfile> business{};
        std::optional<InvoiceSettings> invoice{};
        std::optional<DeviceSettings> devices{};
        std::optional<PaymentSettings> payments{};
        std::optional<SecuritySettings> security{};
        std::optional<SyncSettings> sync{};
    };
    AppSettings copyWith(const Changes& c) const
    {
        return {c.business.value_or(business), c.invoice.value_or(invoice), c.devices.value_or(devices),
            c.payments.value_or(payments), c.security.value_or(security), c.sync.value_or(sync)};
    }

    bool operator==(const AppSettings&) const = default;
};

} // namespace pos
