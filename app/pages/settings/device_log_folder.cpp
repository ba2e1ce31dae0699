#include "pages/settings/device_log_folder.h"

#include <QDateTime>
#include <QStandardPaths>

namespace pos {

const Provider<DeviceLogFolder> deviceLogFolderProvider{
    "deviceLogFolderProvider",
    [](ProviderContainer&) {
        return std::make_shared<DeviceLogFolder>(
            [] { return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation); });
    },
};

QString deviceLogFilePath(const QString& folder, const QDateTime& now)
{
    return folder + QStringLiteral("/calvix_device_log_") + now.toString(QStringLiteral("yyyyMMdd_HHmm"))
        + QStringLiteral(".txt");
}

} // namespace pos
