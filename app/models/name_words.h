#pragma once

#include <QRegularExpression>
#include <QStringList>

namespace pos::detail {

// A display name split at runs of white space, for avatar initials.
inline QStringList nameWords(const QString& name)
{
    static const QRegularExpression space(QStringLiteral("\\s+"));
    return name.trimmed().split(space, Qt::SkipEmptyParts);
}

// The first letters of the first and the last word, in capitals ("Asha
// Rao" gives "AR", "Ravi" gives "R"); empty for a blank name.
inline QString nameInitials(const QString& name)
{
    const QStringList words = nameWords(name);
    if (words.isEmpty()) {
        return {};
    }
    QString out = words.first().left(1);
    if (words.size() > 1) {
        out += words.last().left(1);
    }
    return out.toUpper();
}

} // namespace pos::detail
