#pragma once

#include "features/labels/label_request_line.h"
#include "utils/json_fwd.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace pos {

// Labels the backend asks this branch to print: raised by a goods receipt,
// a price change or by hand in the back office.
struct LabelRequest {
    QString id;
    // "goods_receipt", "transfer", "price_change" or "manual".
    QString sourceType = QStringLiteral("manual");
    // The request's title, e.g. the delivery it is for.
    QString sourceRef = QStringLiteral("Labels");
    std::optional<QString> note;
    // Shop labels are wanted even for goods with the maker's barcode; the
    // same for every request of one answer.
    bool makerBarcodeAlways = false;
    // Local time.
    QDateTime createdAt;
    std::optional<QString> createdByName;
    bool partPrinted = false;
    QList<LabelRequestLine> lines;

    // Labels still to print, over the lines not yet fully printed.
    int remaining() const;
    QList<LabelRequestLine> waiting() const;

    // Throws RecordFormatException for a request of the wrong shape.
    static LabelRequest fromJson(const Json& object, bool makerBarcodeAlways);
    // The whole answer of the requests read; the server's order is kept and
    // no request is dropped, fully printed ones included.
    static QList<LabelRequest> listFromJson(const Json& answer);

    bool operator==(const LabelRequest&) const = default;
};

} // namespace pos
