#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace pos {

// Why a file was not saved: a sentence for the user and the system's words
// for the device log.
struct FileSaveError {
    QString message;
    QString detail;
};

// Writes the file whole or not at all: the bytes go to a temporary file
// beside it, which replaces the file only once it is complete, so a failed
// save leaves the old file as it was. None when saved.
std::optional<FileSaveError> saveFileAtomically(const QString& path, const QByteArray& bytes);

} // namespace pos
