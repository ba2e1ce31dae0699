#include "models/stock_movement.h"

#include "utils/json_reader.h"

#include <QLocale>

namespace pos {

namespace {

MovementType movementTypeOfGroup(const Json& json)
{
    // Any group that is not one of the four words, a number or a list too,
    // is an adjustment.
    const auto found = json.find("group");
    if (found == json.end() || !found->is_string()) {
        return MovementType::adjustment;
    }
    const QString group = QString::fromStdString(found->get<std::string>());
    if (group == QStringLiteral("sale")) {
        return MovementType::sale;
    }
    if (group == QStringLiteral("purchase")) {
        return MovementType::purchase;
    }
    if (group == QStringLiteral("transfer")) {
        return MovementType::transfer;
    }
    if (group == QStringLiteral("return")) {
        return MovementType::returned;
    }
    return MovementType::adjustment;
}

} // namespace

StockMovement movementFromJson(const Json& json)
{
    const detail::JsonReader r(json, "StockMovement");
    // Dates and times are written in US English whatever the system locale.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    StockMovement out;
    out.type = movementTypeOfGroup(json);
    // The SKU is read only when there is no name to show.
    std::optional<QString> product = r.optText("product_name");
    if (!product) {
        product = r.optText("sku");
    }
    out.product = product.value_or(QString());
    out.reference = r.optText("reference").value_or(QString());
    const QDateTime at = r.time("created_at").toLocalTime();
    out.date = english.toString(at, QStringLiteral("d MMM yyyy"));
    out.time = english.toString(at, QStringLiteral("h:mm AP"));
    out.quantity = r.integer("quantity", kMaxCount);
    return out;
}

} // namespace pos
