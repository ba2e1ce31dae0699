#pragma once

#include "core/providers/provider_container.h"
#include "features/backoffice/keyed_bo_send.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <map>
#include <memory>
#include <optional>

namespace pos {

class AppDb;

// The office writes whose outcome is unknown, kept past the dialog that sent
// them (closed by the cashier, or gone with its page on a sign-out or a route
// change) and past a restart: each is stored before its first attempt goes
// out and let go once the office books or refuses it. The sync sends each
// one again, under its key and as it went, until its outcome is known; the
// next dialog for the same write takes it and does the same. So nothing is
// booked twice and nothing is forgotten.
class KeptBoWrites : public QObject {
    Q_OBJECT
public:
    explicit KeptBoWrites(std::shared_ptr<AppDb> db);

    // The send kept under `write` while its outcome is unknown.
    std::optional<KeyedBoSend> kept(const QString& write) const;
    // Keeps `send` under `write` while its outcome is unknown (or its attempt
    // is still on its way); lets it go once the office's answer is known.
    void follow(const QString& write, const KeyedBoSend& send);

    // Stores `send` with `body` before its first attempt goes out. When an
    // earlier run left a write of the same name unknown, that one is
    // answered instead, to go first, and nothing is stored.
    QCoro::Task<std::optional<KeyedBoSend>> keepBeforeSending(KeyedBoSend send, Json body);
    // The outcome of `write` under `key` is known: it is no longer stored.
    QCoro::Task<void> letGo(QString write, QString key);

    // Reads what is stored; what this run holds of a stored write is kept as
    // it is, and what is no longer stored (a wiped till) goes.
    QCoro::Task<void> load();
    // Sends every kept write not on its way again; an
    // outcome still unknown waits for the next call.
    QCoro::Task<void> sendKept(ProviderContainer& ref);

signals:
    // An attempt of `write` has ended, or gone out; a dialog holding it
    // follows what it became.
    void followed(const QString& write);

private:
    std::shared_ptr<AppDb> m_db;
    std::map<QString, KeyedBoSend> m_kept;
    // When each write was last followed, counted in follows: a read of the
    // database begun before then does not undo it.
    std::map<QString, quint64> m_followedAt;
    quint64 m_follows = 0;
};

extern const Provider<KeptBoWrites> keptBoWritesProvider;

} // namespace pos
