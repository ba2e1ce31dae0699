#include "utils/file_save.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace pos {

namespace {

FileSaveError failed(const QString& path, const QString& reason)
{
    return FileSaveError{QStringLiteral("The file could not be saved on this device."), path + QStringLiteral(": ") + reason};
}

} // namespace

ExportFolders ExportFolders::user()
{
    return ExportFolders(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), QDir::homePath());
}

QString exportFolder(const ExportFolders& folders)
{
    // A machine without a Documents folder still has somewhere to save.
    if (!folders.documents.isEmpty() && QDir().mkpath(folders.documents)) {
        return folders.documents;
    }
    if (!folders.home.isEmpty() && QFileInfo(folders.home).isDir()) {
        return folders.home;
    }
    return {};
}

std::optional<FileSaveError> saveFileAtomically(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return failed(path, file.errorString());
    }
    // QSaveFile buffers: a write that stops short (a full disk) shows only
    // in flush(), and commit() would rename the cut file into place.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return failed(path, reason);
    }
    if (!file.commit()) {
        return failed(path, file.errorString());
    }
    return std::nullopt;
}

} // namespace pos
