#pragma once

#include <QSet>
#include <QString>
#include <memory>

namespace pos {

// The signed-in cashier, as read from the users row at sign-in.
struct Session {
    QString cashierId;
    QString name;
    QString role;
    // The server permission strings of the cashier.
    QSet<QString> permissions;

    // "manager" -> "Manager"; only the first character changes.
    QString roleLabel() const;
    // The name up to its first space.
    QString firstName() const;

    // permissions_json as a set; anything but a JSON list of texts gives none.
    static QSet<QString> decodePermissions(const QString& permissionsJson);
};

// The session and the screen-lock flag. A state with no session is never
// locked. The session is shared so an unlock keeps the very same object.
struct SessionState {
    std::shared_ptr<const Session> session;
    bool locked = false;
};

} // namespace pos
