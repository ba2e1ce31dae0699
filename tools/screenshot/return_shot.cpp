/*
 * Takes pictures of the return, exchange and receipt dialogs over the billing page. The rendering
 * is left to renderBillingShot, and this code supplies hooks that seed the backend, click through
 * the shell and pick the dialog to show. The clicks after the first run on timers, so each step
 * finds what the previous one has put on screen. The picture's name decides how far the sequence
 * goes.
 */
#include "return_shot.h"

#include "billing_shot.h"
#include "fake_backend/fake_backend.h"
#include "pages/billing/new_return_dialog.h"
#include "widgets/dialogs/app_dialog.h"

#include <QAbstractButton>
#include <QDialog>
#include <QDateTime>
#include <QLineEdit>
#include <QTimer>

namespace pos {

namespace {

void seedReturnShotSale(fakebackend::BackendState& s, const std::string& event, const std::string& number, bool customer)
{
    fakebackend::AcceptedSale sale;
    sale.orderId = "ord_" + event;
    sale.orderNumber = number;
    sale.terminalId = fakebackend::FakeBackend::kTerminalId;
    // The amounts must stay consistent: 2 x 26500 is 53000 and 3 x 16000 is 48000, together
    // 101000. Prices include tax, so the subtotal is 101000 - 2524 = 98476.
    sale.payload
        = Json{{"invoice_number", number}, {"created_at", QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString()},
            {"items",
                Json::array({{{"variant_id", "var_atta_5kg"}, {"sku", "ATTA-5"}, {"quantity", 2}, {"unit_price_minor", 26500},
                                 {"tax_minor", 2524}, {"line_total_minor", 53000}},
                    {{"variant_id", "var_toor_1kg"}, {"sku", "TOOR-1"}, {"quantity", 3}, {"unit_price_minor", 16000},
                        {"tax_minor", 0}, {"line_total_minor", 48000}}})},
            {"payments", Json::array({{{"method", "cash"}, {"amount_minor", 101000}, {"reference", nullptr}}})},
            {"totals", {{"subtotal_minor", 98476}, {"discount_minor", 0}, {"tax_minor", 2524}, {"total_minor", 101000}}}};
    if (customer) {
        sale.payload["customer"] = {{"name", "Ravi Kumar"}, {"phone", "+919876543210"}};
    }
    // The sale is stored under its event key and the key is listed separately, so both have to be
    // updated together.
    s.acceptedSales[event] = sale;
    s.acceptedOrder.push_back(event);
}

void clickPart(QWidget* root, const QString& name)
{
    // A null root or a missing button is passed over, so a step can be run for a picture whose
    // dialog lacks that part.
    if (auto* b = root ? root->findChild<QAbstractButton*>(name) : nullptr) {
        b->click();
    }
}

} // namespace

QStringList returnShotNames()
{
    return {QStringLiteral("return-find"), QStringLiteral("return-exchange"), QStringLiteral("return-booked"),
        QStringLiteral("receipt"), QStringLiteral("return-unknown"), QStringLiteral("return-unknown-close")};
}

int renderReturnShot(const QString& name, QSize size, const PosBranding& branding, const QString& output)
{
    if (name == QLatin1String("receipt")) {
        // The demo bill paid in cash: the receipt form over the till.
        BillingShotHooks paid;
        paid.act = [](QWidget& shell) { clickPart(&shell, QStringLiteral("checkoutPay")); };
        paid.dialog = [](QWidget& shell) -> QWidget* { return shell.findChild<QDialog*>(QStringLiteral("receiptDialog")); };
        return renderBillingShot(size, branding, output, AppRoute::billing, paid);
    }
    BillingShotHooks hooks;
    // Matches both "return-unknown" and "return-unknown-close", which differ only in the last
    // click.
    const bool unknown = name.startsWith(QLatin1String("return-unknown"));
    hooks.seed = [unknown](fakebackend::FakeBackend& backend) {
        backend.update([](fakebackend::BackendState& s) {
            seedReturnShotSale(s, "r1", "BLR01-T1-000211", true);
            seedReturnShotSale(s, "r2", "BLR01-T1-000212", false);
        });
        if (unknown) {
            backend.loseAnswers("POST", "/terminal/returns");
        }
    };
    const bool exchange = name == QLatin1String("return-exchange");
    // Captures by value because the timers fire after this function has returned. The shell is
    // their context object, so a timer still pending when it is destroyed does not fire.
    hooks.act = [name, exchange](QWidget& shell) {
        clickPart(&shell, exchange ? QStringLiteral("cartExchange") : QStringLiteral("cartReturn"));
        QTimer::singleShot(200, &shell, [&shell, name] {
            auto* dialog = shell.findChild<NewReturnDialog*>(QStringLiteral("newReturnDialog"));
            auto* field = dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("returnFindField")) : nullptr;
            if (!field) {
                return;
            }
            // "BLR01" occurs in both seeded invoice numbers and "000212" in the second alone, so
            // the later steps work on order "ord_r2", the sale without a customer.
            field->setText(name == QLatin1String("return-find") ? QStringLiteral("BLR01") : QStringLiteral("000212"));
            clickPart(dialog, QStringLiteral("returnFind"));
        });
        // Leaves half a second after the search for the sale to appear. The button names are built
        // from the order id and a line number, so they depend on the seeded "r2".
        QTimer::singleShot(700, &shell, [&shell, name] {
            auto* dialog = shell.findChild<NewReturnDialog*>(QStringLiteral("newReturnDialog"));
            if (!dialog || name == QLatin1String("return-find")) {
                return;
            }
            clickPart(dialog, QStringLiteral("returnMore_ord_r2-1"));
            clickPart(dialog, QStringLiteral("returnMore_ord_r2-2"));
            if (name == QLatin1String("return-booked") || name.startsWith(QLatin1String("return-unknown"))) {
                // These pictures are finished by submitting the return. The exchange goes on
                // instead to write off a line and search for a replacement.
                clickPart(dialog, QStringLiteral("appDialogPrimary"));
                return;
            }
            clickPart(dialog, QStringLiteral("returnWriteOff_ord_r2-2"));
            if (auto* search = dialog->findChild<QLineEdit*>(QStringLiteral("returnReplacementSearch"))) {
                search->setText(QStringLiteral("basmati"));
            }
        });
        // The find and booked pictures come through here as well, and parts that their dialog does
        // not have are skipped.
        QTimer::singleShot(950, &shell, [&shell, name] {
            auto* dialog = shell.findChild<NewReturnDialog*>(QStringLiteral("newReturnDialog"));
            if (name.startsWith(QLatin1String("return-unknown"))) {
                if (name == QLatin1String("return-unknown-close")) {
                    clickPart(dialog, QStringLiteral("appDialogCancel"));
                }
                return;
            }
            // The search's hits come from a worker, by now.
            clickPart(dialog, QStringLiteral("returnReplacementHit0"));
            clickPart(dialog, QStringLiteral("returnPickMore0"));
            if (auto* mobile = dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("returnMobile")) : nullptr) {
                mobile->setText(QStringLiteral("98765 43210"));
            }
        });
    };
    hooks.dialog = [name](QWidget& shell) -> QWidget* {
        auto* dialog = shell.findChild<NewReturnDialog*>(QStringLiteral("newReturnDialog"));
        if (dialog && name == QLatin1String("return-unknown-close")) {
            // Cancelling opens a confirmation inside the return dialog, so that inner dialog is
            // the one to picture. The result is null if the expected dialog never appeared.
            return dialog->findChild<AppDialog*>(QStringLiteral("confirmStep"));
        }
        return dialog;
    };
    return renderBillingShot(size, branding, output, AppRoute::billing, hooks);
}

} // namespace pos
