#pragma once

#include "models/exchange_line.h"
#include "models/refund_line.h"
#include "models/returned_line.h"
#include "models/status_look.h"
#include "utils/json_fwd.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace pos {

// A counter return or exchange as the server booked it.
struct TillReturn {
    QString id;
    QString returnNumber;
    QString kind; // "return" or "exchange"
    QString status;
    QString reasonCode;
    std::optional<QString> reasonNote;
    std::optional<QString> refundMode;
    qint64 itemsValueMinor = 0;
    qint64 refundMinor = 0;
    // Exchanges: what the customer paid on top; below zero a difference.
    qint64 differenceMinor = 0;
    QDateTime createdAt; // local
    QString billNumber;
    QString orderChannel = QStringLiteral("pos");
    QDateTime orderPlacedAt; // local
    qint64 orderTotalMinor = 0;
    QString customerName = QStringLiteral("Walk-in Customer");
    std::optional<QString> customerPhone;
    qint64 quantity = 0;
    QString firstItemName;
    qint64 lineCount = 0;
    std::optional<QString> exchangeOrderNumber;
    std::optional<QString> creditNoteNumber;
    std::optional<QString> createdByName;
    QList<ReturnedLine> items;
    QList<RefundLine> refunds;
    QList<ExchangeLine> exchangeItems;

    // How it was settled: "Exchange", "Exchange + Cash", or the refund mode.
    QString modeLabel() const;
    StatusLook look() const;

    // Numbers are truncated to whole units; a bill number comes from
    // "order_number" when "bill_number" is absent. "source" must be text
    // though it is not kept.
    static TillReturn fromJson(const Json& json);

    friend bool operator==(const TillReturn&, const TillReturn&) = default;
};

} // namespace pos
