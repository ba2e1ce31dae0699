#pragma once

#include "utils/json.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

namespace pos {

// What one press of a goods-in dialog's main button comes to: the sentence
// of the first check that failed, or the body to send.
struct GoodsInPlan {
    std::optional<QString> error;
    Json body = Json::object();

    bool sends() const { return !error.has_value(); }
};

// What the cashier typed for one line.
struct GoodsInEntry {
    QString quantity;
    QString serials;
};

// What the cashier typed on each line, by line id, read from the line's
// boxes by `quantity(id)` and `serials(id)` (a null text for a line without
// serials).
template <class Line, class Quantity, class Serials>
QMap<QString, GoodsInEntry> goodsInTyped(const QList<Line>& lines, Quantity quantity, Serials serials)
{
    QMap<QString, GoodsInEntry> typed;
    for (const Line& line : lines) {
        typed.insert(line.id, GoodsInEntry{quantity(line.id), serials(line.id)});
    }
    return typed;
}

// The serial numbers or IMEIs of a text: split at every run of white space
// and commas, empty pieces dropped, in order.
QStringList splitSerials(const QString& text);

// Whether every line has an id of its own: what the cashier types is kept
// by it, so two lines under one id would share one input.
bool goodsInIdsDistinct(const QStringList& ids);
template <class Line>
bool goodsInLinesDistinct(const QList<Line>& lines)
{
    QStringList ids;
    for (const Line& line : lines) {
        ids.append(line.id);
    }
    return goodsInIdsDistinct(ids);
}

// The serial numbers as a JSON list of texts.
Json serialsJson(const QStringList& serials);

// A whole number typed by the cashier ("3", " 12 ", "-1"); none for
// anything else, a blank text too.
std::optional<qint64> wholeNumberOf(const QString& text);

} // namespace pos

namespace pos::detail {

// Lenient readers of the order, receipt and bill objects the dialogs are
// given: a value of another kind reads as absent.
QString goodsInText(const Json& object, const char* key, const QString& fallback = {});
// The objects of the "items" list, in order; anything else is skipped.
QList<Json> goodsInRows(const Json& object);
// A number cut to a whole one; absent (or not a number) gives 0.
qint64 goodsInCount(const Json& object, const char* key);
// What is left of a line's `whole` count after its `done` count; none when
// nothing is.
std::optional<qint64> goodsInLeft(const Json& object, const char* whole, const char* done);
// The same for an amount in paise.
qint64 goodsInMinor(const Json& object, const char* key);

} // namespace pos::detail
