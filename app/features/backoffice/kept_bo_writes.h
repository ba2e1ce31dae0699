#pragma once

#include "core/providers/provider_container.h"
#include "features/backoffice/keyed_bo_send.h"

#include <QObject>
#include <QString>
#include <map>
#include <optional>

namespace pos {

// The office writes whose outcome is unknown, kept for the run past the
// dialog that sent them: closed by the cashier, or gone with its page on a
// sign-out or a route change. The next dialog for the same write takes the
// kept one and sends what went under the same key, so nothing is booked
// twice and nothing is forgotten.
class KeptBoWrites : public QObject {
    Q_OBJECT
public:
    // The send kept under `write` while its outcome is unknown.
    std::optional<KeyedBoSend> kept(const QString& write) const;
    // Keeps `send` under `write` while its outcome is unknown (or its attempt
    // is still on its way); lets it go once the office's answer is known.
    void follow(const QString& write, const KeyedBoSend& send);

signals:
    // An attempt of `write` has ended, or gone out; a dialog holding it
    // follows what it became.
    void followed(const QString& write);

private:
    std::map<QString, KeyedBoSend> m_kept;
};

extern const Provider<KeptBoWrites> keptBoWritesProvider;

} // namespace pos
