/*
 * Takes pictures of the sales history, the day close dialog and the returns page by handing hooks
 * to the shared billing shot renderer. One seed hook fills the fake backend with sales, returns
 * and a purchase return for all three names, and the name decides the route. The day close adds
 * two more hooks, one that clicks the button and one that finds the dialog, and the second depends
 * on the first having run.
 */
#include "sales_shot.h"

#include "billing_shot.h"
#include "fake_backend/fake_backend.h"
#include "pages/sales/close_day_dialog.h"

#include <QAbstractButton>
#include <QDateTime>
#include <QLineEdit>

namespace pos {

namespace {

// Taken from the clock in UTC, so the seeded records carry the date of the run.
std::string salesShotNow() { return QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString(); }

// Records a paid sale with one line of two units. The unit price is an integer half of the total,
// so 53000 gives 26500 each; an odd total would no longer match its line.
void seedShotSale(
    fakebackend::BackendState& s, const std::string& event, const std::string& number, long long total, const char* method)
{
    fakebackend::AcceptedSale sale;
    sale.orderId = "ord_" + event;
    sale.orderNumber = number;
    sale.terminalId = fakebackend::FakeBackend::kTerminalId;
    sale.payload = Json{{"invoice_number", number}, {"created_at", salesShotNow()},
        {"items",
            Json::array({{{"variant_id", "var_atta_5kg"}, {"sku", "ATTA-5"}, {"name", "Aashirvaad Atta 5 kg"}, {"quantity", 2},
                {"unit_price_minor", total / 2}, {"line_total_minor", total}}})},
        {"payments", Json::array({{{"method", method}, {"amount_minor", total}, {"reference", "UPI-88213"}}})},
        {"totals", {{"subtotal_minor", total}, {"discount_minor", 0}, {"tax_minor", 0}, {"total_minor", total}}}};
    // The sale goes into the map and its key into the list that keeps the sequence, so the two
    // have to be filled together. Using an event twice would replace the sale but list its key
    // twice.
    s.acceptedSales[event] = sale;
    s.acceptedOrder.push_back(event);
}

// Derives its amounts from the refund: 25000 gives two items of 12500 and an order total of 75000.
// The id ends both numbers, so "41" becomes RET-41 and BLR01-T1-000041; two digits keep the bill
// number as long as those of the seeded sales.
Json shotReturn(const std::string& id, const char* kind, const char* mode, long long refund)
{
    return Json{{"id", id}, {"return_number", "RET-" + id}, {"kind", kind}, {"status", "completed"}, {"source", "pos"},
        {"reason_code", "damaged"}, {"reason_note", "Seal broken"}, {"refund_mode", mode}, {"refund_minor", refund},
        {"items_value_minor", refund}, {"created_at", salesShotNow()}, {"bill_number", "BLR01-T1-0000" + id},
        {"order_placed_at", salesShotNow()}, {"order_total_minor", refund * 3}, {"customer_name", "Ravi Kumar"},
        {"customer_phone", "9876543210"}, {"quantity", 1}, {"first_item_name", "Tata Salt 1 kg"}, {"line_count", 2},
        {"terminal_id", fakebackend::FakeBackend::kTerminalId},
        {"items",
            Json::array({{{"name", "Tata Salt 1 kg"}, {"sku", "SALT-1"}, {"quantity", 1}, {"amount_minor", refund / 2}},
                {{"name", "Toor Dal 1 kg"}, {"sku", "TOOR-1"}, {"quantity", 1}, {"amount_minor", refund / 2},
                    {"disposition", "WRITE_OFF"}}})},
        {"refunds", Json::array({{{"amount_minor", refund}, {"payout_method", mode}, {"payment_method", "upi"}}})},
        {"created_by_name", "Asha Rao"}};
}

void seedSalesShot(fakebackend::FakeBackend& backend)
{
    backend.update([](fakebackend::BackendState& s) {
        seedShotSale(s, "s1", "BLR01-T1-000101", 53000, "upi");
        seedShotSale(s, "s2", "BLR01-T1-000102", 12500, "cash");
        seedShotSale(s, "s3", "BLR01-T1-000103", 99900, "card");
        s.bookedReturns.push_back(shotReturn("41", "return", "cash", 25000));
        s.bookedReturns.push_back(shotReturn("42", "exchange", "cash", 4000));
        s.purchaseReturns.push_back(
            Json{{"id", "pr1"}, {"return_number", "PR-0007"}, {"reason", "Damaged in transit"}, {"total_minor", 120000},
                {"created_at", salesShotNow()}, {"supplier_name", "Agro Traders"}, {"grn_number", "GRN-0031"}, {"quantity", 4},
                {"items", Json::array({{{"name", "Basmati 1 kg"}, {"quantity", 4}, {"total_minor", 120000}}})}});
    });
}

} // namespace

QStringList salesShotNames() { return {QStringLiteral("sales"), QStringLiteral("close-day"), QStringLiteral("returns")}; }

int renderSalesShot(const QString& name, QSize size, const PosBranding& branding, const QString& output)
{
    BillingShotHooks hooks;
    hooks.seed = seedSalesShot;
    if (name == QLatin1String("returns")) {
        return renderBillingShot(size, branding, output, AppRoute::returns, hooks);
    }
    if (name == QLatin1String("close-day")) {
        // Opens the dialog through the page's own button. If the button is not found nothing is
        // clicked, and the hook below then has no dialog to return.
        hooks.act = [](QWidget& shell) {
            if (auto* button = shell.findChild<QAbstractButton*>(QStringLiteral("salesCloseDay"))) {
                button->click();
            }
        };
        // Types the counted cash before handing the dialog over, and returns null when no dialog
        // is open.
        hooks.dialog = [](QWidget& shell) -> QWidget* {
            auto* dialog = shell.findChild<CloseDayDialog*>(QStringLiteral("closeDayDialog"));
            if (dialog) {
                if (auto* counted = dialog->findChild<QLineEdit*>(QStringLiteral("closeDayCounted"))) {
                    counted->setText(QStringLiteral("2,480"));
                }
            }
            return dialog;
        };
    }
    return renderBillingShot(size, branding, output, AppRoute::sales, hooks);
}

} // namespace pos
