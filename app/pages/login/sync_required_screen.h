#pragma once

#include <QWidget>
#include <functional>

namespace pos {

class BusyButton;

// Not synced for too long: sales wait for a sync.
class SyncRequiredScreen : public QWidget {
    Q_OBJECT
public:
    SyncRequiredScreen(bool busy, std::function<void()> retry, QWidget* parent = nullptr);

    void setBusy(bool busy);

private:
    BusyButton* m_retry;
};

} // namespace pos
