#pragma once

#include "features/release/release_info.h"

#include <QCoroTask>
#include <QDialog>
#include <QUrl>
#include <functional>

class QLabel;

namespace pos {

// Tells about a newer release and offers its installer in the browser.
class UpdateDialog final : public QDialog {
    Q_OBJECT
public:
    // open hands an address to the default browser; by default the desktop's.
    UpdateDialog(const ReleaseInfo& release, const QString& runningVersion, std::function<bool(const QUrl&)> open = {},
        QWidget* parent = nullptr);

private:
    void download();

    ReleaseInfo m_release;
    std::function<bool(const QUrl&)> m_open;
    QLabel* m_message = nullptr;
};

// The desktop's default browser.
bool openInBrowser(const QUrl& url);
// openDownload with the default browser.
bool openDownload(const ReleaseInfo& release);

// Shows the dialog modally (without a nested event loop) and completes when
// it closes or its parent goes.
QCoro::Task<void> showUpdateDialog(QWidget* parent, ReleaseInfo release, std::function<bool(const QUrl&)> open = {});

} // namespace pos
