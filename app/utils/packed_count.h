#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

namespace pos {

// A count as a base-128 number, low bits first: most counts and text
// lengths in a packed block take one byte. Packed texts are their length
// plus one, then their bytes, with a lone 0 for an absent text.
inline void appendPackedCount(QByteArray& block, quint64 n)
{
    while (n >= 0x80) {
        block.append(char(0x80 | (n & 0x7f)));
        n >>= 7;
    }
    block.append(char(n));
}

// A text as its length plus one, then its bytes; a null view is absent.
inline void appendPackedText(QByteArray& block, QByteArrayView utf8)
{
    if (utf8.isNull()) {
        block.append('\0');
        return;
    }
    appendPackedCount(block, quint64(utf8.size()) + 1);
    block.append(utf8);
}

// Reads the count at `at` and moves past it.
inline quint64 readPackedCount(const char* data, qsizetype& at)
{
    quint64 n = 0;
    for (int shift = 0;; shift += 7) {
        const auto byte = quint8(data[at++]);
        n |= quint64(byte & 0x7f) << shift;
        if (!(byte & 0x80)) {
            return n;
        }
    }
}

} // namespace pos
