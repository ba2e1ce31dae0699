/*
 * Reads the backend's label requests and works out what is left to print. One answer yields a list
 * of requests, each with its own lines, and the answer's single barcode setting is copied into
 * each of them. Both remaining and waiting pick lines by isWaiting, so the count and the list
 * cover the same lines.
 */
#include "features/labels/label_request.h"

#include "utils/json_reader.h"

namespace pos {

int LabelRequest::remaining() const
{
    qint64 sum = 0;
    for (const LabelRequestLine& line : lines) {
        if (line.isWaiting()) {
            // Widened before subtracting, so large quantities cannot overflow int; a waiting line
            // of 10 with 4 printed adds 6.
            sum += qint64(line.quantity) - line.printedQuantity;
        }
    }
    return int(qMin<qint64>(sum, kMaxCount));
}

QList<LabelRequestLine> LabelRequest::waiting() const
{
    QList<LabelRequestLine> out;
    for (const LabelRequestLine& line : lines) {
        if (line.isWaiting()) {
            out.append(line);
        }
    }
    return out;
}

LabelRequest LabelRequest::fromJson(const Json& object, bool makerBarcodeAlways)
{
    const detail::JsonReader r(object, "label request");
    LabelRequest request;
    request.id = r.text("id");
    request.sourceType = r.optText("source_type").value_or(QStringLiteral("manual"));
    request.note = r.optText("note");
    request.sourceRef = r.optText("source_ref").value_or(QStringLiteral("Labels"));
    request.makerBarcodeAlways = makerBarcodeAlways;
    request.createdAt = r.time("created_at").toLocalTime();
    request.createdByName = r.optText("created_by_name");
    request.partPrinted = r.optBoolean("part_printed").value_or(false);
    request.lines = r.objects<LabelRequestLine>("lines", &LabelRequestLine::fromJson);
    return request;
}

QList<LabelRequest> LabelRequest::listFromJson(const Json& answer)
{
    const detail::JsonReader r(answer, "label requests");
    const auto maker = answer.find("maker_barcode");
    // The type is tested first because get throws on a non-string; a missing or different value
    // means false.
    const bool always = maker != answer.end() && maker->is_string() && maker->get<std::string>() == "always";
    return r.objects<LabelRequest>("requests", [always](const Json& o) { return fromJson(o, always); });
}

} // namespace pos
