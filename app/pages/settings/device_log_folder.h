#pragma once

#include "core/providers/provider_container.h"
#include "utils/file_save.h"

#include <QDateTime>
#include <QString>
#include <functional>

namespace pos {

// Where "Save log file" may write (exportFolder picks one): the user's
// documents and home folders. A provider so that they can be replaced.
using DeviceLogFolder = std::function<ExportFolders()>;
extern const Provider<DeviceLogFolder> deviceLogFolderProvider;

// The file a save at `now` writes: one per minute, a second save in the
// same minute replaces it.
QString deviceLogFilePath(const QString& folder, const QDateTime& now);

} // namespace pos
