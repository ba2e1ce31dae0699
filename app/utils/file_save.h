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

// Where an export may be written: the user's documents folder, else the
// home folder. Built from a documents folder alone, there is no fallback.
struct ExportFolders {
    ExportFolders(QString documentsFolder = {}, QString homeFolder = {}) :
        documents(std::move(documentsFolder)), home(std::move(homeFolder))
    {
    }
    QString documents;
    QString home;

    // This user's, as the platform names them (either may be empty).
    static ExportFolders user();
};

// The folder an export goes into: the documents folder, made when it is
// missing; the home folder when there is none or it cannot be made. Empty
// when neither serves, never the filesystem root.
QString exportFolder(const ExportFolders& folders);

// Writes the file whole or not at all: the bytes go to a temporary file
// beside it, which replaces the file only once it is complete, so a failed
// save leaves the old file as it was. None when saved.
std::optional<FileSaveError> saveFileAtomically(const QString& path, const QByteArray& bytes);

} // namespace pos
