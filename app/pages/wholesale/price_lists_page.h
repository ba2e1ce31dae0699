#pragma once

#include "core/db/tables/price_lists.h"
#include "core/providers/async_state.h"
#include "features/catalog/catalog_table.h"
#include "features/wholesale/wholesale_providers.h"

#include <QHash>
#include <QPointer>
#include <QWidget>
#include <optional>

namespace pos {

class BackOfficeFrame;
class BackOfficeList;
class ProviderContainer;
struct BackOfficeRow;
template <class T, class Key>
class ListModel;

// The wholesale price lists of the till's copy with their quantity breaks,
// product names from the local catalog. Works offline.
class PriceListsPage : public QWidget {
    Q_OBJECT
public:
    explicit PriceListsPage(ProviderContainer& container, QWidget* parent = nullptr);
    ~PriceListsPage() override;

    std::optional<QString> shownId() const { return m_shownId; }

private:
    void showLists(const AsyncState<QList<PriceListRow>>& state);
    void showPrices();

    ProviderContainer& m_container;
    std::optional<QString> m_selectedId;
    std::optional<QString> m_shownId;
    QList<PriceListRow> m_lists;
    // Product names by variant id; until the catalog's are in, a price
    // line shows its variant id.
    CatalogTable<QHash<QString, QString>> m_names;
    std::optional<ListPrices> m_prices;
    ListModel<BackOfficeRow, QString>* m_model;
    BackOfficeList* m_listCard;
    BackOfficeFrame* m_frame;
    QPointer<QObject> m_pricesHold;
};

} // namespace pos
