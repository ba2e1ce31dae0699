#pragma once

#include <QString>

namespace pos {

// What the sales orders list asks for. Deliberately without equality: every
// filter set is a new one and reads the list again, also with the same
// values.
struct SalesOrderFilter {
    QString status = QStringLiteral("open"); // tab key: "open", "quotes", "done", "all"
    QString query; // as typed; the request trims it
};

} // namespace pos
