#pragma once

#include "utils/json_fwd.h"

#include <QList>
#include <QPair>
#include <QString>

namespace pos {

// What this till printed for one label request, told to the backend once.
struct LabelReport {
    QString requestId;
    // The cashier signed in when the labels were printed, whoever is signed
    // in when the report is finally sent.
    QString cashierId;
    // Variant id and labels printed, in the order printed.
    QList<QPair<QString, int>> printed;
    // Sent as the idempotency key on every attempt, so a report sent again
    // after a lost answer counts once.
    QString key;

    // A new report with a key of its own.
    static LabelReport make(QString requestId, QString cashierId, QList<QPair<QString, int>> printed);

    // The queued entry as stored: "request_id", "cashier_id", "printed" and
    // the key.
    Json toJson() const;
    // A stored entry; one stored without a key gets a new one. Throws
    // RecordFormatException for an entry of the wrong shape.
    static LabelReport fromJson(const Json& entry);
    // The body of the report's post.
    Json body() const;

    bool operator==(const LabelReport&) const = default;
};

} // namespace pos
