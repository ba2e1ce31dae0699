#pragma once

#include <QColor>
#include <QDateTime>
#include <QString>
#include <optional>

namespace pos {

// What the page status bar needs to know of the sync state; the shell fills
// it from the sync controller.
struct StatusBarSync {
    bool online = false;
    bool syncing = false;
    std::optional<QDateTime> lastSuccessAt;
    int unsentCount = 0;
    std::optional<QString> lastError;

    bool operator==(const StatusBarSync&) const = default;
};

// The texts and colours of the bar's connection and sync part. All empty
// while the sync state is not known: the bar claims nothing it has not been
// told.
struct StatusBarLine {
    QString connectionText;
    QColor dotColor;
    QString syncText;
    QColor syncColor;
    QString syncTooltip;

    bool operator==(const StatusBarLine&) const = default;
};

StatusBarLine statusBarLine(const std::optional<StatusBarSync>& sync);

} // namespace pos
