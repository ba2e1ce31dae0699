#pragma once

#include "utils/json_fwd.h"

#include <QList>
#include <QString>
#include <optional>

namespace pos {

// One remark of the backend about an accepted sale.
struct SaleFlag {
    QString code;
    std::optional<QString> message;

    static SaleFlag fromJson(const Json& json);
};

// The backend's answer to one uploaded sale.
struct SaleUploadResult {
    std::optional<QString> eventId;
    // True exactly when "status" is "accepted".
    bool accepted = false;
    // The "message" of the answer's "error" object.
    std::optional<QString> message;
    QList<SaleFlag> flags;
    std::optional<QString> orderNumber;

    static SaleUploadResult fromJson(const Json& json);
};

} // namespace pos
