/*
 * Derives two display texts for a supplier, the avatar initials and the payment terms, without
 * storing either.
 */
#include "models/supplier.h"

#include "models/name_words.h"

namespace pos {

QString Supplier::initials() const
{
    const QStringList words = detail::nameWords(name);
    if (words.isEmpty()) {
        return {};
    }
    const QString& first = words.first();
    // Digits have no case, so a first word of "24" passes as an abbreviation too. "Raj" fails the
    // test and goes on to give "R".
    if (first.size() <= 3 && first == first.toUpper()) {
        return first;
    }
    QString out = first.left(1);
    if (words.size() > 1) {
        out += words.at(1).left(1);
    }
    return out.toUpper();
}

QString Supplier::termsText(std::optional<qint64> days)
{
    // No days given is not the same as 0 days, which means payment on receipt.
    if (!days) {
        return {};
    }
    return *days == 0 ? QStringLiteral("Payment on receipt") : QStringLiteral("%1 days").arg(*days);
}

} // namespace pos
