#pragma once

#include "features/release/update_status.h"

#include <QDateTime>
#include <QWidget>
#include <memory>
#include <optional>

class QLabel;

namespace pos {

class ActionRunner;
class BusyButton;
class ProviderContainer;
class Clock;

// The release check as a row of the about card: what the last check found,
// when it ran, "Check for updates" and, for a newer release, "Get <version>".
class UpdateCheckRow : public QWidget {
    Q_OBJECT
public:
    explicit UpdateCheckRow(ProviderContainer& container, QWidget* parent = nullptr);

    struct View {
        QString status;
        // The status names a release (shown in green).
        bool release = false;
        QString lastChecked;
        bool failed = false;
        // "Get 1.4.0" when there is a release to get.
        std::optional<QString> getLabel;
        bool operator==(const View&) const = default;
    };
    static View viewOf(const UpdateStatus& status, const std::optional<QDateTime>& checkedAt, bool failed, const QDateTime& now);
    // A check failed when it stored no time, or only one from before it began.
    static bool checkFailed(const std::optional<QDateTime>& checkedAt, const QDateTime& startedAt);

    bool isBusy() const;

private:
    void refresh();
    void check();
    void getRelease();

    ProviderContainer& m_container;
    std::shared_ptr<Clock> m_clock;
    UpdateStatus m_status;
    std::optional<QDateTime> m_checkedAt;
    bool m_failed = false;
    QLabel* m_statusLine;
    QLabel* m_lastChecked;
    QLabel* m_failedLine;
    BusyButton* m_check;
    BusyButton* m_get;
    ActionRunner* m_checking;
    ActionRunner* m_getting;
};

} // namespace pos
