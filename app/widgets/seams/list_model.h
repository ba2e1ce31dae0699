#pragma once

#include "widgets/seams/list_column.h"
#include "widgets/seams/list_model_base.h"

#include <QDebug>
#include <QHash>
#include <QList>
#include <algorithm>
#include <concepts>
#include <functional>
#include <optional>
#include <vector>

namespace pos {

// A table model over an immutable list. Each new list is matched to the
// last one by key, and the views hear only of the rows that changed (see
// ListModelBase), so a 200-line bill or a 100,000-item catalogue keeps its
// scroll and selection. Keys should be unique; a repeated key met while
// matching the lists shows the new list whole with a reset (a repeat among
// rows that only come or only go is shown by row changes like any other).
template <class T, class Key>
class ListModel : public ListModelBase {
public:
    using KeyOf = std::function<Key(const T&)>;

    ListModel(std::vector<ListColumn<T>> columns, KeyOf key, QObject* parent = nullptr) :
        ListModelBase(parent), m_columns(std::move(columns)), m_key(std::move(key))
    {
    }

    void setItems(const QList<T>& items) { setItems(std::vector<T>(items.begin(), items.end())); }
    void setItems(std::vector<T> items)
    {
        m_incoming = std::move(items);
        // Only the shorter list is hashed; the longer one is looked up in
        // it, so filtering 100,000 rows down to a few (or back) inserts a
        // few keys, not 200,000.
        const bool oldShorter = m_rows.size() <= m_incoming.size();
        const std::vector<T>& shorter = oldShorter ? m_rows : m_incoming;
        const std::vector<T>& longer = oldShorter ? m_incoming : m_rows;
        std::vector<int> oldToNew(m_rows.size(), -1);
        std::vector<int> newToOld(m_incoming.size(), -1);
        std::vector<int>& shorterTo = oldShorter ? oldToNew : newToOld;
        std::vector<int>& longerTo = oldShorter ? newToOld : oldToNew;
        QHash<Key, int> index;
        bool unique = indexKeys(shorter, index);
        for (int i = 0; unique && i < int(longer.size()); ++i) {
            const auto it = index.constFind(m_key(longer[i]));
            if (it == index.constEnd()) {
                continue;
            }
            // Two rows of the longer list answer to one key.
            unique = shorterTo[*it] < 0;
            shorterTo[*it] = i;
            longerTo[i] = *it;
        }
        if (!unique) {
            qWarning() << "ListModel: a key repeats in the list; the view is reset";
            resetToIncoming();
            return;
        }
        apply(oldToNew, newToOld);
    }

    const std::vector<T>& items() const { return m_rows; }
    const T& at(int row) const { return m_rows[row]; }
    // The row of the item with this key; -1 when there is none.
    int rowOfKey(const std::optional<Key>& key) const
    {
        for (int i = 0; key && i < int(m_rows.size()); ++i) {
            if (m_key(m_rows[i]) == *key) {
                return i;
            }
        }
        return -1;
    }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_columns.size()); }

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override
    {
        if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
            return {};
        }
        const auto& roles = m_columns[index.column()].roles;
        const auto it = roles.find(role);
        return it == roles.end() ? QVariant() : it->second(m_rows[index.row()]);
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < int(m_columns.size())) {
            return m_columns[section].header;
        }
        return ListModelBase::headerData(section, orientation, role);
    }

protected:
    void eraseRows(int first, int count) override { m_rows.erase(m_rows.begin() + first, m_rows.begin() + first + count); }
    void moveRow(int from, int to) override
    {
        if (from < to) {
            std::rotate(m_rows.begin() + from, m_rows.begin() + from + 1, m_rows.begin() + to + 1);
        } else {
            std::rotate(m_rows.begin() + to, m_rows.begin() + from, m_rows.begin() + from + 1);
        }
    }
    void permuteRows(const std::vector<int>& order) override
    {
        std::vector<int> source(order.size());
        for (std::size_t k = 0; k < order.size(); ++k) {
            source[order[k]] = int(k);
        }
        std::vector<T> next;
        next.reserve(m_rows.size());
        for (int k : source) {
            next.push_back(std::move(m_rows[k]));
        }
        m_rows = std::move(next);
    }
    void insertIncoming(int first, int count) override
    {
        m_rows.insert(m_rows.begin() + first, m_incoming.begin() + first, m_incoming.begin() + first + count);
    }
    bool differsFromIncoming(int row) const override
    {
        if constexpr (std::equality_comparable<T>) {
            return !(m_rows[row] == m_incoming[row]);
        } else {
            return true;
        }
    }
    void adoptIncoming() override
    {
        m_rows = std::move(m_incoming);
        m_incoming.clear();
    }

private:
    bool indexKeys(const std::vector<T>& rows, QHash<Key, int>& out) const
    {
        out.reserve(qsizetype(rows.size()));
        for (int i = 0; i < int(rows.size()); ++i) {
            out.insert(m_key(rows[i]), i);
            if (out.size() != i + 1) {
                return false;
            }
        }
        return true;
    }

    std::vector<ListColumn<T>> m_columns;
    KeyOf m_key;
    std::vector<T> m_rows;
    std::vector<T> m_incoming; // the list being applied
};

} // namespace pos
