#pragma once

#include "models/settings/field_errors.h"

#include <QString>
#include <optional>

namespace pos {

// The shop as its bills name it.
struct BusinessProfile {
    QString name;
    QString gstin;
    // One line.
    QString address;
    QString phone;
    QString email;
    std::optional<QString> logoName;
    QString invoicePrefix;
    // The first invoice number as digits; its length is the number's width.
    QString invoiceStart;

    // What a copy changes: a member left out keeps its value. `logoName`
    // given as an empty optional clears it.
    struct Changes {
        std::optional<QString> name{};
        std::optional<QString> gstin{};
        std::optional<QString> address{};
        std::optional<QString> phone{};
        std::optional<QString> email{};
        std::optional<std::optional<QString>> logoName{};
        std::optional<QString> invoicePrefix{};
        std::optional<QString> invoiceStart{};
    };
    BusinessProfile copyWith(const Changes& c) const;

    FieldErrors validate() const;
    // "INV-0099, INV-0100 ...", or empty text when the prefix or start is not
    // usable.
    QString invoicePreview() const;

    bool operator==(const BusinessProfile&) const = default;
};

} // namespace pos
