/*
 * Turns a label request, the ticked lines and the label list's keys into the words and choices a
 * request card shows. The functions keep no state and touch no widgets, so the same input gives
 * the same answer, apart from dates, which follow the default locale. A set of variant ids links
 * them: defaultChoice makes one, addButton judges it against the list, and quantitiesToAdd turns
 * it into label counts.
 */
#include "pages/labels/request_panel_rules.h"

#include "features/backoffice/back_office_kit.h"

#include <QLocale>
#include <QStringList>

namespace pos::labelrequests {

namespace {

const QString kRequestDot = QStringLiteral("  ·  ");

QString labelsCount(int n) { return QString::number(n) + (n == 1 ? QStringLiteral(" label") : QStringLiteral(" labels")); }

} // namespace

QSet<QString> defaultChoice(const LabelRequest& request)
{
    QSet<QString> chosen;
    for (const LabelRequestLine& line : request.waiting()) {
        // One reason is enough to tick a line. With makerBarcodeAlways off, a line that has a
        // maker barcode is left out of a "goods_receipt" request but ticked in a "manual" one.
        if (!line.hasMakerBarcode || request.makerBarcodeAlways || request.sourceType == QStringLiteral("manual")) {
            chosen.insert(line.variantId);
        }
    }
    return chosen;
}

QString header(const std::optional<QList<LabelRequest>>& requests)
{
    const QString text = QStringLiteral("Waiting to print");
    if (!requests || requests->isEmpty()) {
        return text;
    }
    const int n = int(requests->size());
    return text + kRequestDot + QString::number(n) + (n == 1 ? QStringLiteral(" request") : QStringLiteral(" requests"));
}

QString title(const LabelRequest& request) { return request.sourceRef + kRequestDot + labelsCount(request.remaining()); }

QString subtitle(const LabelRequest& request)
{
    QStringList parts;
    const QString& type = request.sourceType;
    // A source type not named here reads "Sent", and that includes "manual".
    const QString verb = type == QStringLiteral("goods_receipt") || type == QStringLiteral("transfer")
        ? QStringLiteral("Received")
        : type == QStringLiteral("price_change") ? QStringLiteral("Prices changed")
                                                 : QStringLiteral("Sent");
    parts << verb + QLatin1Char(' ') + QLocale().toString(request.createdAt, QStringLiteral("d MMM, h:mm AP"));
    if (request.createdByName) {
        parts << QStringLiteral("by ") + *request.createdByName;
    }
    if (request.partPrinted) {
        parts << QStringLiteral("part printed");
    }
    // Counts lines, not labels: one waiting line of 12 labels with a maker barcode adds "1 with
    // maker barcode".
    int maker = 0;
    for (const LabelRequestLine& line : request.waiting()) {
        maker += line.hasMakerBarcode ? 1 : 0;
    }
    if (maker > 0) {
        parts << QString::number(maker) + QStringLiteral(" with maker barcode");
    }
    if (request.note) {
        parts << QLatin1Char('"') + *request.note + QLatin1Char('"');
    }
    return parts.join(kRequestDot);
}

QString lineText(const LabelRequestLine& line)
{
    // Shows what is still to print: a quantity of 5 with 2 printed reads "3 labels".
    QString text = line.sku + kRequestDot + labelsCount(line.quantity - line.printedQuantity);
    if (line.hasMakerBarcode) {
        text += kRequestDot + QStringLiteral("has the maker's barcode");
    }
    return text;
}

QString loadFailure(const std::exception_ptr& failure)
{
    if (failure && isNetworkFailure(failure)) {
        return QStringLiteral("Labels asked for by the server need a connection. You can still print by hand below.");
    }
    return boError(failure, QStringLiteral("Could not load the labels to print."));
}

AddButton addButton(const LabelRequest& request, const QSet<QString>& chosen, const QSet<QString>& cartKeys, bool dismissing)
{
    // Starts false for an empty choice, as the loop would otherwise leave it true and the button
    // would read "In the list" with nothing ticked.
    bool allIn = !chosen.isEmpty();
    for (const QString& variantId : chosen) {
        // The key joins request and variant, so the same variant listed under another request does
        // not count as added.
        allIn = allIn && cartKeys.contains(request.id + QLatin1Char('/') + variantId);
    }
    if (allIn) {
        return {QStringLiteral("In the list"), false};
    }
    return {
        QStringLiteral("Add ") + QString::number(chosen.size()) + QStringLiteral(" to list"), !dismissing && !chosen.isEmpty()};
}

QList<QPair<QString, int>> quantitiesToAdd(const LabelRequest& request, const QSet<QString>& chosen)
{
    // Walks the request rather than the set, because a QSet has no fixed order. A chosen id that
    // is no longer waiting drops out here.
    QList<QPair<QString, int>> out;
    for (const LabelRequestLine& line : request.waiting()) {
        if (chosen.contains(line.variantId)) {
            out.append({line.variantId, line.quantity - line.printedQuantity});
        }
    }
    return out;
}

} // namespace pos::labelrequests
