#pragma once

#include "core/providers/notifier.h"
#include "features/release/update_status.h"

#include <QWidget>
#include <functional>
#include <memory>

class QToolButton;

namespace pos {

// The top bar's notice of an available update; shows nothing for any other
// status. A press hands the release to `onOpen` (showUpdateDialog). Follows
// updateStatusProvider's notifier.
class UpdateChip final : public QWidget {
    Q_OBJECT
public:
    UpdateChip(std::shared_ptr<StateNotifier<UpdateStatus>> status, std::function<void(const ReleaseInfo&)> onOpen,
        bool compact = false, QWidget* parent = nullptr);

private:
    void follow();

    std::shared_ptr<StateNotifier<UpdateStatus>> m_status;
    std::function<void(const ReleaseInfo&)> m_onOpen;
    bool m_compact;
    QToolButton* m_button = nullptr;
};

} // namespace pos
