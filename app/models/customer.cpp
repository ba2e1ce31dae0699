#include "models/customer.h"

#include "models/name_words.h"

namespace pos {

QString Customer::initials() const
{
    const QStringList words = detail::nameWords(name);
    if (words.isEmpty()) {
        return {};
    }
    QString out = words.first().left(1);
    if (words.size() > 1) {
        out += words.last().left(1);
    }
    return out.toUpper();
}

} // namespace pos
