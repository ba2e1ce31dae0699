/*
 * Converts supplier answers into the records the supplier screens show, with amounts in rupees and
 * dates already formatted as text. The list parser runs the single-supplier parser on each row,
 * which in turn runs the purchase parser, and the same zone is passed all the way down. Required
 * and optional keys are told apart by the reader method used.
 */
#include "features/purchases/supplier_data.h"

#include "utils/json_reader.h"

#include <QLocale>

namespace pos {

namespace {

// The one date format of the supplier screens, whatever the PC's language.
QString supplierDay(const QDateTime& at, const QTimeZone& zone)
{
    // The zone is applied before the date is taken, since it can change the day: 20:00 UTC on 31
    // March is already "1 Apr" in India.
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(at.toTimeZone(zone).date(), QStringLiteral("d MMM yyyy"));
}

// 12345 paise become 123.45 rupees. The result is a double, meant for display.
double supplierRupees(qint64 paise) { return double(paise) / 100.0; }

SupplierPurchase supplierPurchaseFromJson(const Json& object, const QTimeZone& zone)
{
    const detail::JsonReader r(object, "SupplierPurchase");
    SupplierPurchase p;
    p.date = supplierDay(r.time("received_at"), zone);
    p.receiptNumber = r.text("number");
    p.total = supplierRupees(r.number("total_minor", kMaxAmountMinor));
    return p;
}

} // namespace

Supplier supplierFromJson(const Json& object, const QTimeZone& zone)
{
    const detail::JsonReader r(object, "Supplier");
    Supplier s;
    s.id = r.text("id");
    s.name = r.text("name");
    s.code = r.text("code");
    s.phone = r.optText("phone").value_or(QString());
    s.outstanding = supplierRupees(r.number("outstanding_minor", kMaxAmountMinor));
    // A supplier without a supply date keeps the default lastSupply.
    if (const std::optional<QDateTime> last = r.optTime("last_supply_at")) {
        s.lastSupply = supplierDay(*last, zone);
    }
    // A missing status, or one other than "active", makes the supplier inactive here.
    s.active = r.optText("status") == QLatin1String("active");
    s.email = r.optText("email").value_or(QString());
    s.address = r.optText("address").value_or(QString());
    s.gstin = r.optText("gstin").value_or(QString());
    s.terms = Supplier::termsText(r.optNumber("payment_terms_days", kMaxCount));
    s.totalPurchases = supplierRupees(r.optNumber("total_purchases_minor", kMaxAmountMinor).value_or(0));
    s.totalPayments = supplierRupees(r.optNumber("total_payments_minor", kMaxAmountMinor).value_or(0));
    s.recentPurchases = r.optObjects<SupplierPurchase>(
        "recent_purchases", [&zone](const Json& p) { return supplierPurchaseFromJson(p, zone); });
    return s;
}

SupplierList supplierListFromJson(const Json& answer, const QString& query, const QTimeZone& zone)
{
    const detail::JsonReader r(answer, "SupplierList");
    SupplierList list;
    list.suppliers = r.objects<Supplier>("suppliers", [&zone](const Json& s) { return supplierFromJson(s, zone); });
    // The counts are read even for a search, so an answer without them fails in either case.
    const qint64 all = detail::JsonReader(r.object("counts"), "SupplierCounts").number("all", kMaxCount);
    // If 4 rows match out of 250 suppliers, a search gives 4 and a search of spaces gives 250.
    list.total = query.trimmed().isEmpty() ? all : list.suppliers.size();
    return list;
}

} // namespace pos
