#pragma once

#include <QString>

namespace pos {

// The state of an upload queue entry. Stored as its text in
// sync_outbox.status; every statement spells it through here.
enum class OutboxStatus { Pending, Sent, Rejected };

inline QString outboxStatusText(OutboxStatus status)
{
    switch (status) {
    case OutboxStatus::Pending:
        return QStringLiteral("pending");
    case OutboxStatus::Sent:
        return QStringLiteral("sent");
    case OutboxStatus::Rejected:
        return QStringLiteral("rejected");
    }
    return {};
}

} // namespace pos
