#pragma once

#include <QString>
#include <optional>

namespace pos {

// What the sales history lists: search text, status group ("completed",
// "open", "closed"; none for all) and period code.
struct SalesFilter {
    QString query;
    std::optional<QString> status;
    QString period = QStringLiteral("all");

    // A field not given keeps its value; `status` given as none clears it.
    SalesFilter copyWith(std::optional<QString> query = std::nullopt, std::optional<std::optional<QString>> status = std::nullopt,
        std::optional<QString> period = std::nullopt) const;

    friend bool operator==(const SalesFilter&, const SalesFilter&) = default;
};

} // namespace pos
