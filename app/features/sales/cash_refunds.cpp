/*
 * Adds up the cash paid back on today's returns from one backend answer. Loading asks for the rows
 * and leaves the sum to a plain function that needs no backend; a failed request and an unreadable
 * answer both end as an unknown sum.
 */
#include "features/sales/cash_refunds.h"

#include "core/api/backend_api.h"
#include "utils/json.h"

namespace pos {

CashRefunds cashRefundsOf(const Json& answer)
{
    if (!answer.is_object() || !answer.contains("returns") || !answer["returns"].is_array()) {
        return {};
    }
    const Json& rows = answer["returns"];
    qint64 sum = 0;
    for (const Json& row : rows) {
        // Checked before the mode, so even a card row without a numeric amount makes the whole sum
        // unknown.
        if (!row.is_object() || !row.contains("refund_minor") || !row["refund_minor"].is_number()) {
            return {};
        }
        const auto mode = row.find("refund_mode");
        if (mode != row.end() && mode->is_string() && mode->get<std::string>() == "cash") {
            const Json& amount = row["refund_minor"];
            sum += amount.is_number_float() ? qint64(amount.get<double>()) : amount.get<qint64>();
        }
    }
    // Rows of every mode count towards the limit: 100 rows with two in cash still set the flag, 99
    // do not.
    return CashRefunds{sum, qsizetype(rows.size()) >= kRefundRowsAsked};
}

QCoro::Task<CashRefunds> loadCashRefunds(BackendApi& api)
{
    CashRefunds refunds;
    try {
        ReturnQuery query;
        query.period = QStringLiteral("today");
        query.mine = true;
        QCoro::Task<Json> asking = api.returns(query);
        const Json answer = co_await std::move(asking);
        refunds = cashRefundsOf(answer);
    } catch (...) {
        // Unknown, not zero: the dialog says so and offers to ask again.
        refunds = CashRefunds{};
    }
    co_return refunds;
}

} // namespace pos
