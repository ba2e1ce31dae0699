#pragma once

#include "core/db/catalog_entry.h"

#include <QList>
#include <iterator>
#include <memory>

namespace pos {

// The whole catalog as its watch gives it, read like a list of entries. The
// entries are shared and never changed once made, so copying the list, or
// patching the few entries a sale moves, copies pointers, never entries.
class CatalogList {
public:
    using Shared = std::shared_ptr<const CatalogEntry>;

    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = CatalogEntry;
        using difference_type = qsizetype;
        using pointer = const CatalogEntry*;
        using reference = const CatalogEntry&;

        const_iterator() = default;
        explicit const_iterator(QList<Shared>::const_iterator it) : m_it(it) { }

        reference operator*() const { return **m_it; }
        pointer operator->() const { return m_it->get(); }
        reference operator[](difference_type n) const { return *m_it[n]; }
        const_iterator& operator++()
        {
            ++m_it;
            return *this;
        }
        const_iterator operator++(int) { return const_iterator(m_it++); }
        const_iterator& operator--()
        {
            --m_it;
            return *this;
        }
        const_iterator operator--(int) { return const_iterator(m_it--); }
        const_iterator& operator+=(difference_type n)
        {
            m_it += n;
            return *this;
        }
        const_iterator& operator-=(difference_type n)
        {
            m_it -= n;
            return *this;
        }
        friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
        friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
        friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const const_iterator& a, const const_iterator& b) { return a.m_it - b.m_it; }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.m_it == b.m_it; }
        friend bool operator!=(const const_iterator& a, const const_iterator& b) { return a.m_it != b.m_it; }
        friend bool operator<(const const_iterator& a, const const_iterator& b) { return a.m_it < b.m_it; }
        friend bool operator>(const const_iterator& a, const const_iterator& b) { return b < a; }
        friend bool operator<=(const const_iterator& a, const const_iterator& b) { return !(b < a); }
        friend bool operator>=(const const_iterator& a, const const_iterator& b) { return !(a < b); }

    private:
        QList<Shared>::const_iterator m_it;
    };
    using iterator = const_iterator;
    using value_type = CatalogEntry;
    using size_type = qsizetype;

    CatalogList() = default;

    qsizetype size() const { return m_entries.size(); }
    qsizetype count() const { return m_entries.size(); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    bool empty() const { return m_entries.isEmpty(); }
    const CatalogEntry& at(qsizetype i) const { return *m_entries.at(i); }
    const CatalogEntry& operator[](qsizetype i) const { return *m_entries.at(i); }
    const CatalogEntry& first() const { return *m_entries.first(); }
    const CatalogEntry& last() const { return *m_entries.last(); }
    const_iterator begin() const { return const_iterator(m_entries.cbegin()); }
    const_iterator end() const { return const_iterator(m_entries.cend()); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }

    // The entry itself, to keep or to tell whether two lists hold the same one.
    const Shared& shared(qsizetype i) const { return m_entries.at(i); }

    void reserve(qsizetype n) { m_entries.reserve(n); }
    void append(Shared entry) { m_entries.append(std::move(entry)); }
    void append(CatalogEntry entry) { m_entries.append(std::make_shared<const CatalogEntry>(std::move(entry))); }
    // Puts another entry in place `i`; other copies of the list keep theirs.
    void replace(qsizetype i, Shared entry) { m_entries.replace(i, std::move(entry)); }

private:
    QList<Shared> m_entries;
};

} // namespace pos
