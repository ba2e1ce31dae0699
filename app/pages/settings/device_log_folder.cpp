/*
 * Supplies the folders a device log may be saved in and names the file.
 */
#include "pages/settings/device_log_folder.h"

#include <QDateTime>

namespace pos {

const Provider<DeviceLogFolder> deviceLogFolderProvider{
    "deviceLogFolderProvider",
    [](ProviderContainer&) {
        return std::make_shared<DeviceLogFolder>(&ExportFolders::user);
    },
};

QString deviceLogFilePath(const QString& folder, const QDateTime& now)
{
    // At 14:07 the name ends in _1407.txt.
    return folder + QStringLiteral("/calvix_device_log_") + now.toString(QStringLiteral("yyyyMMdd_HHmm"))
        + QStringLiteral(".txt");
}

} // namespace pos
