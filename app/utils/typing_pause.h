#pragma once

#include "utils/clock.h"

#include <QString>
#include <chrono>
#include <functional>
#include <memory>

class QObject;

namespace pos {

// A list page's search as it is typed: the last text is sent once no key
// has come for `settle`, each key counting the whole pause anew.
class TypingPause {
public:
    TypingPause(const Clock& clock, QObject* context, std::function<void(const QString&)> send,
        std::chrono::milliseconds settle = std::chrono::milliseconds(300));

    void type(const QString& text);

private:
    QString m_pending;
    std::function<void(const QString&)> m_send;
    std::unique_ptr<ClockTimer> m_timer;
};

} // namespace pos
