/*
 * Translates between the server's customer data and the models in the program. A list is read
 * customer by customer, and each customer reads its own recent bills and business part. On the
 * way, minor units become major ones and times become local day texts.
 */
#include "features/customers/customer_json.h"

#include "utils/json_reader.h"

#include <QLocale>

namespace pos {

// No tab gives no code, which stands for all customers. The codes must match those
// customerTypeFromCode reads, including "new" for newcomer.
std::optional<QString> segmentCode(std::optional<CustomerType> tab)
{
    if (!tab) {
        return std::nullopt;
    }
    switch (*tab) {
    case CustomerType::regular:
        return QStringLiteral("regular");
    case CustomerType::vip:
        return QStringLiteral("vip");
    case CustomerType::newcomer:
        return QStringLiteral("new");
    case CustomerType::inactive:
        return QStringLiteral("inactive");
    }
    return std::nullopt;
}

// A missing or unknown code counts as regular, so a segment added on the server does not stop the
// customer from loading.
CustomerType customerTypeFromCode(const std::optional<QString>& code)
{
    if (code == QStringLiteral("vip")) {
        return CustomerType::vip;
    }
    if (code == QStringLiteral("new")) {
        return CustomerType::newcomer;
    }
    if (code == QStringLiteral("inactive")) {
        return CustomerType::inactive;
    }
    return CustomerType::regular;
}

QString customerDay(const QDateTime& at)
{
    // The C locale's month names are English on every PC.
    static const QLocale day = QLocale::c();
    // The day is the PC's own: 20:00 UTC is already the next day at UTC+5:30.
    return day.toString(at.toLocalTime().date(), QStringLiteral("d MMM yyyy"));
}

namespace {

CustomerTransaction customerBillFromJson(const Json& json)
{
    const detail::JsonReader r(json, "CustomerTransaction");
    CustomerTransaction bill;
    bill.date = customerDay(r.time("placed_at"));
    bill.items = r.integer("items", kMaxCount);
    // 12345 minor units become 123.45.
    bill.total = double(r.integer("total_minor", kMaxAmountMinor)) / 100.0;
    return bill;
}

} // namespace

Customer customerFromJson(const Json& json)
{
    const detail::JsonReader r(json, "Customer");
    Customer c;
    c.id = r.text("id");
    c.phone = r.optText("phone").value_or(QString());
    const std::optional<QString> name = r.optText("name");
    // A missing or blank name falls back to the phone, which is itself empty when the server sends
    // none. A name that is used keeps its spaces.
    c.name = name && !name->trimmed().isEmpty() ? *name : c.phone;
    c.type = customerTypeFromCode(r.optText("segment"));
    c.loyaltyPoints = r.integer("loyalty_points", kMaxCount);
    c.storeCredit = double(r.integer("store_credit_minor", kMaxAmountMinor)) / 100.0;
    c.totalOrders = r.integer("total_orders", kMaxCount);
    if (const std::optional<QDateTime> last = r.optTime("last_order_at")) {
        c.lastOrder = customerDay(*last);
    }
    c.email = r.optText("email").value_or(QString());
    c.address = r.optText("address").value_or(QString());
    c.notes = r.optText("notes").value_or(QString());
    if (const Json* business = r.optObject("business")) {
        c.business = CustomerBusiness::fromJson(*business);
    }
    c.accountCode = r.optText("account_code");
    // The customer's own account code wins; the one in the business part only fills a gap.
    if (!c.accountCode && c.business) {
        c.accountCode = c.business->accountCode;
    }
    c.recentBills = r.optObjects<CustomerTransaction>("recent_bills", customerBillFromJson);
    return c;
}

CustomerList customerListFromJson(const Json& json)
{
    const detail::JsonReader r(json, "CustomerList");
    CustomerList list;
    list.customers = r.objects<Customer>("customers", customerFromJson);
    // The counts are the server's, not a tally of the customers read above, so the two need not
    // agree.
    const Json& counts = r.object("counts");
    const detail::JsonReader c(counts, "CustomerList.counts");
    list.allCount = c.integer("all", kMaxCount);
    list.regularCount = c.integer("regular", kMaxCount);
    list.vipCount = c.integer("vip", kMaxCount);
    list.newCount = c.integer("new", kMaxCount);
    return list;
}

} // namespace pos
