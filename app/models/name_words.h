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

} // namespace pos::detail
