#pragma once

#include "core/db/catalog_entry.h"

#include <QList>
#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

namespace pos {

// The whole catalog as its watch gives it, read like a list of entries. The
// entries are shared and never changed once made, so copying the list, or
// patching the few entries a sale moves, copies pointers, never entries.
// The pointers are held in blocks shared between copies: a patch copies the
// block of each entry it replaces, never the whole catalog's pointers, which
// after every sale would touch each entry's count of owners.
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
        const_iterator(const CatalogList* list, qsizetype i) : m_list(list), m_i(i) { }

        reference operator*() const { return m_list->at(m_i); }
        pointer operator->() const { return &m_list->at(m_i); }
        reference operator[](difference_type n) const { return m_list->at(m_i + n); }
        const_iterator& operator++()
        {
            ++m_i;
            return *this;
        }
        const_iterator operator++(int) { return const_iterator(m_list, m_i++); }
        const_iterator& operator--()
        {
            --m_i;
            return *this;
        }
        const_iterator operator--(int) { return const_iterator(m_list, m_i--); }
        const_iterator& operator+=(difference_type n)
        {
            m_i += n;
            return *this;
        }
        const_iterator& operator-=(difference_type n)
        {
            m_i -= n;
            return *this;
        }
        friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
        friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
        friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const const_iterator& a, const const_iterator& b) { return a.m_i - b.m_i; }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.m_i == b.m_i; }
        friend bool operator!=(const const_iterator& a, const const_iterator& b) { return a.m_i != b.m_i; }
        friend bool operator<(const const_iterator& a, const const_iterator& b) { return a.m_i < b.m_i; }
        friend bool operator>(const const_iterator& a, const const_iterator& b) { return b < a; }
        friend bool operator<=(const const_iterator& a, const const_iterator& b) { return !(b < a); }
        friend bool operator>=(const const_iterator& a, const const_iterator& b) { return !(a < b); }

    private:
        const CatalogList* m_list = nullptr;
        qsizetype m_i = 0;
    };
    using iterator = const_iterator;
    using value_type = CatalogEntry;
    using size_type = qsizetype;

    CatalogList() = default;

    qsizetype size() const { return m_size; }
    qsizetype count() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }
    bool empty() const { return m_size == 0; }
    const CatalogEntry& at(qsizetype i) const { return *shared(i); }
    const CatalogEntry& operator[](qsizetype i) const { return *shared(i); }
    const CatalogEntry& first() const { return *shared(0); }
    const CatalogEntry& last() const { return *shared(m_size - 1); }
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, m_size); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }

    // The entry itself, to keep or to tell whether two lists hold the same one.
    const Shared& shared(qsizetype i) const
    {
        Q_ASSERT(i >= 0 && i < m_size);
        return (*m_blocks.at(i >> kBlockBits))[std::size_t(i & kBlockMask)];
    }

    void reserve(qsizetype n) { m_blocks.reserve((n + kBlockMask) >> kBlockBits); }
    void append(Shared entry)
    {
        if ((m_size & kBlockMask) == 0) {
            auto block = std::make_shared<Block>();
            block->reserve(std::size_t(kBlockMask + 1));
            m_blocks.append(std::move(block));
        }
        own(m_blocks.size() - 1).push_back(std::move(entry));
        ++m_size;
    }
    void append(CatalogEntry entry) { append(std::make_shared<const CatalogEntry>(std::move(entry))); }
    // Puts another entry in place `i`; other copies of the list keep theirs.
    void replace(qsizetype i, Shared entry)
    {
        Q_ASSERT(i >= 0 && i < m_size);
        own(i >> kBlockBits)[std::size_t(i & kBlockMask)] = std::move(entry);
    }

    // Takes each block of `other` that holds the very entries this list
    // holds in the same places: a catalog read again over an unchanged one
    // then shares its blocks too, not only its entries.
    void shareBlocksWith(const CatalogList& other)
    {
        const qsizetype n = std::min(m_blocks.size(), other.m_blocks.size());
        for (qsizetype b = 0; b < n; ++b) {
            const std::shared_ptr<Block>& mine = m_blocks.at(b);
            const std::shared_ptr<Block>& theirs = other.m_blocks.at(b);
            if (mine != theirs && *mine == *theirs) {
                m_blocks[b] = other.m_blocks[b];
            }
        }
    }

private:
    using Block = std::vector<Shared>;
    static constexpr int kBlockBits = 9;
    static constexpr qsizetype kBlockMask = (qsizetype(1) << kBlockBits) - 1;

    // Block `b`, copied first when another list shares it.
    Block& own(qsizetype b)
    {
        std::shared_ptr<Block>& block = m_blocks[b]; // the list of blocks is this list's alone from here
        if (block.use_count() != 1) {
            block = std::make_shared<Block>(*block);
        }
        return *block;
    }

    QList<std::shared_ptr<Block>> m_blocks;
    qsizetype m_size = 0;
};

} // namespace pos
