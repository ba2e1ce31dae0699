#pragma once

#include <QCoroTask>
#include <QString>
#include <optional>
#include <stdexcept>

namespace pos {

// A failure of the OS credential store: unreachable, locked, refused. Never
// means "no such entry"; that is an empty optional.
class SecureStoreException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Named text entries in a per-user protected store.
class SecretBackend {
public:
    virtual ~SecretBackend() = default;
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<void> write(QString key, QString value) = 0;
    // Removing a missing entry succeeds.
    virtual QCoro::Task<void> remove(QString key) = 0;
};

} // namespace pos
