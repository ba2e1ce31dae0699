#pragma once

#include "widgets/cards/app_card.h"

#include <QDateTime>
#include <optional>

class QLabel;

namespace pos {

class FitLabel;
class ProviderContainer;
struct ConnectionInfo;

// The branch, the backend, the last sync and the connection, one row each.
class ConnectionDetailsCard : public AppCard {
    Q_OBJECT
public:
    explicit ConnectionDetailsCard(ProviderContainer& container, QWidget* parent = nullptr);

    void setInfo(const ConnectionInfo& info, const QDateTime& now);

private:
    FitLabel* m_branch;
    FitLabel* m_backend;
    FitLabel* m_lastSynced;
    QLabel* m_dot;
    FitLabel* m_status;
    std::optional<QDateTime> m_lastSyncedAt;
};

} // namespace pos
