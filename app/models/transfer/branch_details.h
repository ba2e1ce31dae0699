#pragma once

#include "utils/json_fwd.h"

#include <QString>
#include <optional>

namespace pos {

// The paired branch's address and receipt texts; every field may be absent.
struct BranchDetails {
    std::optional<QString> addressLine;
    std::optional<QString> addressLine2;
    std::optional<QString> city;
    std::optional<QString> state;
    std::optional<QString> pincode;
    std::optional<QString> phone;
    std::optional<QString> email;
    std::optional<QString> gstin;
    std::optional<QString> receiptHeader;
    std::optional<QString> receiptFooter;

    // JSON null gives the empty value.
    static BranchDetails fromJson(const Json& json);
    // Empty text gives the empty value.
    static BranchDetails fromJsonString(const QString& text);
    Json toJson() const;
    QString toJsonString() const;

    // "line 1, line 2, city, state pincode", skipping what is missing.
    QString oneLineAddress() const;
};

} // namespace pos
