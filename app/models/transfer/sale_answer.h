#pragma once

#include "models/transfer/sale_upload_result.h"

#include <QList>
#include <QString>
#include <optional>

namespace pos {

// What the backend answered for an accepted sale; kept on its queue row as
// server_ref and flags_json.
struct SaleAnswer {
    std::optional<QString> orderNumber;
    QList<SaleFlag> flags;
};

// flags_json: none for no remarks, else [{"code":...,"message":...|null},...].
std::optional<QString> flagsToJson(const QList<SaleFlag>& flags);
// The remarks back from flags_json; none or empty text gives none. Text that
// is not such an array throws RecordFormatException.
QList<SaleFlag> flagsFromJson(const std::optional<QString>& text);

} // namespace pos
