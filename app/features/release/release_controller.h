#pragma once

#include "core/providers/async_state.h"
#include "core/providers/notifier.h"
#include "features/release/release_info.h"
#include "features/release/update_status.h"

#include <QCoroTask>
#include <memory>
#include <optional>

namespace pos {

class UpdateChecker;

using ReleaseState = AsyncState<std::optional<ReleaseInfo>>;

// The kept release as the screens follow it: first the kept manifest, then
// whatever each check gives.
class ReleaseController final : public StateNotifier<ReleaseState> {
    Q_OBJECT
public:
    explicit ReleaseController(std::shared_ptr<UpdateChecker> checker);

    // Completes after the checker's refresh and publishes its result.
    QCoro::Task<void> check(bool force = false);

    // The release, none while loading or after an error.
    std::optional<ReleaseInfo> current() const;

private:
    std::shared_ptr<UpdateChecker> m_checker;
};

// statusFor of the running version and the current release.
class UpdateStatusNotifier final : public StateNotifier<UpdateStatus> {
    Q_OBJECT
public:
    UpdateStatusNotifier(std::shared_ptr<ReleaseController> release, QString runningVersion);

private:
    void follow();

    std::shared_ptr<ReleaseController> m_release;
    QString m_running;
};

// Hands the installer address to `open` (the default browser); false
// without a usable address or when opening fails. An address that is not
// HTTPS is never opened, and is logged.
bool openDownload(const ReleaseInfo& release, const std::function<bool(const QUrl&)>& open);

} // namespace pos
