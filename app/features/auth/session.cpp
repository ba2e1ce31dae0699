/*
 * Derives a cashier's display texts and permission set from the stored fields.
 */
#include "features/auth/session.h"

#include "utils/json.h"

namespace pos {

QString Session::roleLabel() const
{
    if (role.isEmpty()) {
        return role;
    }
    return role.left(1).toUpper() + role.mid(1);
}

QString Session::firstName() const
{
    const qsizetype space = name.indexOf(QLatin1Char(' '));
    return space < 0 ? name : name.left(space);
}

QSet<QString> Session::decodePermissions(const QString& permissionsJson)
{
    QSet<QString> out;
    try {
        const Json list = parseJson(permissionsJson.toStdString(), "permissions");
        if (!list.is_array()) {
            return {};
        }
        for (const Json& item : list) {
            if (!item.is_string()) {
                // One item that is not text voids the whole list: ["orders:discount", 5] gives no
                // permissions, not one.
                return {};
            }
            out.insert(QString::fromStdString(item.get<std::string>()));
        }
    } catch (...) {
        // Unparsable text ends here, so the caller gets an empty set and no exception.
        return {};
    }
    return out;
}

} // namespace pos
