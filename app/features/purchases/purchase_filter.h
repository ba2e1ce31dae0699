#pragma once

#include "core/providers/notifier.h"
#include "core/providers/provider_container.h"

#include <QList>
#include <QString>
#include <optional>
#include <utility>

namespace pos {

// What the purchases list asks the backend for.
struct PurchaseFilter {
    QString query;
    // Stock-receipt code; none lists every status.
    std::optional<QString> stock;
    QString period = QStringLiteral("all");

    // A field not given keeps its value; `stock` given as none clears it.
    PurchaseFilter copyWith(std::optional<QString> nextQuery = std::nullopt,
        std::optional<std::optional<QString>> nextStock = std::nullopt, std::optional<QString> nextPeriod = std::nullopt) const;

    bool operator==(const PurchaseFilter&) const = default;
};

// The period codes with their labels, in the order the page offers them.
QList<std::pair<QString, QString>> purchasePeriodOptions();
// The stock codes (none for every status) with their labels.
QList<std::pair<std::optional<QString>, QString>> purchaseStockOptions();

class PurchaseFilterNotifier final : public StateNotifier<PurchaseFilter> {
    Q_OBJECT
public:
    using StateNotifier<PurchaseFilter>::StateNotifier;

    PurchaseFilter setQuery(const QString& query);
    PurchaseFilter setPeriod(const QString& period);
    PurchaseFilter setStock(const std::optional<QString>& stock);
};

// Goes with the purchases page, so it opens again on the default filter.
extern const Provider<PurchaseFilterNotifier> purchaseFilterProvider;

} // namespace pos
