#pragma once

#include "features/catalog/catalog_index_notifier.h"
#include "models/product.h"
#include "utils/newest_wins.h"
#include "utils/work_pool.h"

#include <QList>
#include <QObject>
#include <functional>
#include <memory>
#include <utility>

namespace pos {

// A screen's own table over the catalog's products (a search's texts and
// codes, names by variant id), made again for each catalog it is given: a
// small catalog at once, a large one on the bulk pool as the shared index
// is, a newer catalog meanwhile winning. While a large one is made the
// screen keeps the table it had; the first is made from no products, as for
// a catalog still loading. A replaced large table is let go on the bulk pool.
template <class T>
class CatalogTable {
public:
    using Make = std::function<T(const QList<Product>&)>;

    // `onTable` runs once a new table is in, on `context`'s thread and never
    // once `context` is gone.
    CatalogTable(QObject* context, Make make, std::function<void()> onTable) :
        m_make(std::move(make)), m_onTable(std::move(onTable)), m_making(context, WorkPool::bulk())
    {
        m_made = Made(std::make_shared<const T>(m_make(QList<Product>())), 0);
    }
    CatalogTable(const CatalogTable&) = delete;
    CatalogTable& operator=(const CatalogTable&) = delete;

    void setProducts(QList<Product> products)
    {
        const qsizetype size = products.size();
        // Shared into the worker, never copied.
        auto making = [build = m_make, products = std::move(products), size] {
            return Made(std::make_shared<const T>(build(products)), size);
        };
        m_making.run(size > CatalogIndexNotifier::inlineEntries, std::move(making), [this](Made made) { take(std::move(made)); });
    }

    const T& table() const { return *m_made.table; }

private:
    // A table and how many products it was made from. A large one is let go
    // on the bulk pool wherever it is dropped: also one a newer catalog
    // overtook, which is dropped on the context's thread.
    struct Made {
        std::shared_ptr<const T> table;
        qsizetype size = 0;

        Made() = default;
        Made(std::shared_ptr<const T> t, qsizetype n) : table(std::move(t)), size(n) { }
        Made(Made&& other) noexcept : table(std::move(other.table)), size(other.size) { }
        Made& operator=(Made&& other) noexcept
        {
            if (this != &other) {
                letGo();
                table = std::move(other.table);
                size = other.size;
            }
            return *this;
        }
        Made(const Made&) = delete;
        Made& operator=(const Made&) = delete;
        ~Made() { letGo(); }

        void letGo()
        {
            if (table && size > CatalogIndexNotifier::inlineEntries) {
                WorkPool::bulk().letGo(std::exchange(table, nullptr));
            }
        }
    };

    void take(Made made)
    {
        std::swap(m_made, made);
        m_onTable();
        // `made` now holds the old table, let go as it leaves.
    }

    Make m_make;
    std::function<void()> m_onTable;
    Made m_made;
    NewestWins m_making;
};

} // namespace pos
