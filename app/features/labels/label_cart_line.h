#pragma once

#include <QString>
#include <optional>

namespace pos {

// One line of the label list: a product and how many labels to print, by
// hand or taken over from a label request.
struct LabelCartLine {
    static constexpr int kMaxCopies = 500;

    QString variantId;
    // Always within 1..kMaxCopies.
    int copies = 1;
    std::optional<QString> requestId;

    // A product is in the list once by hand and once per request.
    static QString keyOf(const QString& variantId, const std::optional<QString>& requestId)
    {
        return requestId ? *requestId + QLatin1Char('/') + variantId : variantId;
    }
    QString key() const { return keyOf(variantId, requestId); }

    bool operator==(const LabelCartLine&) const = default;
};

} // namespace pos
