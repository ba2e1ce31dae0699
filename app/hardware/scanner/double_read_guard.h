#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace pos {

// A scanner in auto or continuous mode may send one label twice: the same
// code again within 350 ms of the accepted read is dropped. A repeat does
// not move the accepted time, so every repeat inside the window is dropped.
// Times come from the injected clock.
class DoubleReadGuard {
public:
    static constexpr qint64 windowMs = 350;

    // True when the code is taken (and remembered with its time).
    bool accept(const QString& code, const QDateTime& at);

    // The device-log line of a dropped repeat; `where` names the screen.
    static QString logMessage(const QString& where, const QString& code);
    static QString logDetail();

private:
    std::optional<QString> m_code;
    QDateTime m_at;
};

} // namespace pos
