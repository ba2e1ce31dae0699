#pragma once

#include <QColor>
#include <QDateTime>
#include <QString>
#include <optional>

namespace pos {

// What the sync badge says, the first matching state winning: refused
// uploads, offline, nothing waiting, waiting.
enum class SyncBadgeKind { refused, offline, synced, pending };

struct SyncBadgeView {
    SyncBadgeKind kind = SyncBadgeKind::synced;
    QColor color;
    QString text;

    bool operator==(const SyncBadgeView&) const = default;
};

// Counts are 0 while still loading. The suffix gives the last sync's time of
// day, whatever day it was.
SyncBadgeView syncBadgeView(qint64 waiting, qint64 refused, bool offline, const std::optional<QDateTime>& lastSyncAt);

// The bar's clock needs the full bar and 850 px of it.
constexpr int kClockFrom = 850;
inline bool topBarShowsClock(int barWidth, bool compact) { return !compact && barWidth >= kClockFrom; }

// The account button's text: "<first name> (<role label>)", empty without a cashier.
QString accountButtonText(const QString& firstName, const QString& roleLabel);

} // namespace pos
