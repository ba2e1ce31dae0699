/*
 * Reads goods-in input from two sides: text typed by the cashier and JSON objects handed to the
 * dialogs. Typed numbers are refused unless they match exactly, while JSON values of the wrong
 * kind fall back to a default. Counts and amounts share one reader that clamps them.
 */
#include "features/purchases/goods_in_plan.h"

#include "utils/json_reader.h"

#include <QRegularExpression>
#include <algorithm>

namespace pos {

QStringList splitSerials(const QString& text)
{
    // A run counts as one separator, so "A1, B2" gives two pieces; one at either end still leaves
    // an empty piece, dropped below.
    static const QRegularExpression separators(QStringLiteral("[\\s,]+"));
    QStringList pieces;
    for (const QString& piece : text.split(separators)) {
        const QString trimmed = piece.trimmed();
        if (!trimmed.isEmpty()) {
            pieces.append(trimmed);
        }
    }
    return pieces;
}

bool goodsInIdsDistinct(const QStringList& ids)
{
    QStringList seen;
    for (const QString& id : ids) {
        // An empty id fails even when it is the only one.
        if (id.isEmpty() || seen.contains(id)) {
            return false;
        }
        seen.append(id);
    }
    return true;
}

Json serialsJson(const QStringList& serials)
{
    Json list = Json::array();
    for (const QString& serial : serials) {
        list.push_back(toStd(serial));
    }
    return list;
}

std::optional<qint64> wholeNumberOf(const QString& text)
{
    // Twelve digits always fit a qint64, so the conversion below cannot overflow; "+3" and "1.5"
    // are refused.
    static const QRegularExpression whole(QStringLiteral("^-?[0-9]{1,12}$"));
    const QString trimmed = text.trimmed();
    if (!whole.match(trimmed).hasMatch()) {
        return std::nullopt;
    }
    return trimmed.toLongLong();
}

} // namespace pos

namespace pos::detail {

QString goodsInText(const Json& object, const char* key, const QString& fallback)
{
    if (!object.is_object()) {
        return fallback;
    }
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? toQt(it->get<std::string>()) : fallback;
}

namespace {

qint64 goodsInNumber(const Json& object, const char* key, qint64 limit)
{
    if (!object.is_object()) {
        return 0;
    }
    const auto it = object.find(key);
    if (it == object.end()) {
        return 0;
    }
    // Held to what a till counts, so a difference of two cannot overflow.
    const qint64 n = truncatedNumber(*it).value_or(0);
    return std::clamp(n, -limit, limit);
}

} // namespace

QList<Json> goodsInRows(const Json& object)
{
    QList<Json> rows;
    if (!object.is_object()) {
        return rows;
    }
    const auto it = object.find("items");
    if (it == object.end() || !it->is_array()) {
        return rows;
    }
    for (const Json& row : *it) {
        // Skipped entries leave no gap, so a row's position here can differ from its place in
        // "items".
        if (row.is_object()) {
            rows.append(row);
        }
    }
    return rows;
}

qint64 goodsInCount(const Json& object, const char* key) { return goodsInNumber(object, key, kMaxCount); }

std::optional<qint64> goodsInLeft(const Json& object, const char* whole, const char* done)
{
    // 10 with 4 done leaves 6; 4 with 4 or 5 done gives none.
    const qint64 left = goodsInCount(object, whole) - goodsInCount(object, done);
    return left > 0 ? std::optional<qint64>(left) : std::nullopt;
}

qint64 goodsInMinor(const Json& object, const char* key) { return goodsInNumber(object, key, kMaxAmountMinor); }

} // namespace pos::detail
