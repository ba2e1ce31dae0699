#pragma once

#include "utils/json_fwd.h"

#include <QString>

namespace pos {

// One replacement line of an exchange.
struct ExchangeLine {
    QString name;
    qint64 quantity = 0;
    qint64 lineTotalMinor = 0;

    static ExchangeLine fromJson(const Json& json);

    friend bool operator==(const ExchangeLine&, const ExchangeLine&) = default;
};

} // namespace pos
