#pragma once

#include "core/providers/provider_container.h"

#include <QDateTime>
#include <QString>
#include <functional>

namespace pos {

// The folder "Save log file" writes in: the user's documents folder. A
// provider so that the folder can be replaced as a whole.
using DeviceLogFolder = std::function<QString()>;
extern const Provider<DeviceLogFolder> deviceLogFolderProvider;

// The file a save at `now` writes: one per minute, a second save in the
// same minute replaces it.
QString deviceLogFilePath(const QString& folder, const QDateTime& now);

} // namespace pos
