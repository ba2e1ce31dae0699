/*
 * Turns a filled-in purchase order form into either one error message or a request body. The
 * checks run through supplier, presence of lines, the numbers of each line and then freight, and
 * the first failure returns at once with its message. The body is filled only after the last
 * check, so a refused draft leaves it untouched.
 */
#include "features/purchases/new_purchase_plan.h"

#include "utils/fmt.h"

namespace pos {

GoodsInPlan newPurchasePlan(const NewPurchaseDraft& draft)
{
    GoodsInPlan plan;
    if (!draft.supplierId || draft.supplierId->isEmpty()) {
        plan.error = QStringLiteral("Pick a supplier.");
        return plan;
    }
    if (draft.lines.isEmpty()) {
        plan.error = QStringLiteral("Add a product.");
        return plan;
    }
    Json lines = Json::array();
    for (const NewPurchaseLine& line : draft.lines) {
        const std::optional<qint64> cost = parseRupeesToMinor(line.cost);
        const std::optional<qint64> quantity = wholeNumberOf(line.quantity);
        // A quantity of 0 is refused here, because an order line has to ask for at least one
        // piece.
        if (!quantity || *quantity < 1 || !cost) {
            plan.error = line.product.name + QStringLiteral(": enter a quantity and a cost.");
            return plan;
        }
        lines.push_back({{"variant_id", line.product.variantId.toStdString()}, {"quantity", *quantity},
            {"unit_cost_minor", *cost}, {"tax_rate_bps", line.product.taxRateBps}});
    }
    // Blank freight counts as 0 and is still sent, while text that does not parse stops the plan.
    qint64 freight = 0;
    if (!draft.freight.trimmed().isEmpty()) {
        const std::optional<qint64> typed = parseRupeesToMinor(draft.freight);
        if (!typed) {
            plan.error = QStringLiteral("Enter freight as an amount.");
            return plan;
        }
        freight = *typed;
    }
    plan.body = Json::object();
    plan.body["supplier_id"] = draft.supplierId->toStdString();
    plan.body["lines"] = lines;
    plan.body["additional_costs_minor"] = freight;
    const QString notes = draft.notes.trimmed();
    if (!notes.isEmpty()) {
        plan.body["notes"] = notes.toStdString();
    }
    return plan;
}

} // namespace pos
