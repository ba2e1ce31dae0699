#pragma once

#include <QString>
#include <stdexcept>

namespace pos {

// A failure of the local database. Carries the engine's own message so the
// storage-error screen and the logs say what SQLite said.
class DatabaseException : public std::runtime_error {
public:
    explicit DatabaseException(const QString& message, int code = 0) :
        std::runtime_error(message.toStdString()), m_message(message), m_code(code)
    {
    }
    const QString& message() const { return m_message; }
    // SQLite's (extended) result code, 0 when the failure is not the engine's.
    int code() const { return m_code; }

private:
    QString m_message;
    int m_code;
};

// A write refused before any SQL ran: a required column missing or a null
// where none is allowed.
class InvalidDataException : public DatabaseException {
public:
    using DatabaseException::DatabaseException;
};

} // namespace pos
