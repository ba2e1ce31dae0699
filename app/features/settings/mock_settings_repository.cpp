/*
 * Keeps the settings in a single member: load hands out a copy, save replaces the whole value, and
 * nothing outlives the object. The work is done without suspending, but the coroutine form lets
 * callers await it like a store that does wait.
 */
#include "features/settings/mock_settings_repository.h"

namespace pos {

QCoro::Task<AppSettings> MockSettingsRepository::load()
{
    AppSettings held = m_settings;
    co_return held;
}

QCoro::Task<void> MockSettingsRepository::save(AppSettings settings)
{
    m_settings = std::move(settings);
    co_return;
}

AppSettings MockSettingsRepository::defaults()
{
    // One constant serves as both the business name and the receipt header, so the two start out
    // equal.
    const QString shop = QStringLiteral("Nandi Provisions");
    AppSettings s;
    s.business.name = shop;
    s.business.gstin = QStringLiteral("29ABCDE1234F1Z5");
    s.business.address = QStringLiteral("14 Sampige Road, Malleshwaram, Bengaluru 560003, Karnataka");
    s.business.phone = QStringLiteral("+91 98450 12345");
    s.business.email = QStringLiteral("hello@nandiprovisions.in");
    s.business.logoName = QStringLiteral("torv_logo.png");
    s.business.invoicePrefix = QStringLiteral("TORV");
    s.business.invoiceStart = QStringLiteral("0001");
    s.invoice.pricesIncludeTax = false;
    s.invoice.defaultGstPercent = 18;
    s.invoice.roundOff = true;
    s.invoice.receiptHeader = shop;
    s.invoice.receiptFooter = QStringLiteral("Thank you! Visit again.");
    // Turns on the full set from counterPaymentMethods(), so a method added there is enabled here
    // without a change.
    for (const PaymentMethod m : counterPaymentMethods()) {
        s.payments.enabled.insert(m);
    }
    s.payments.upiProvider = UpiProvider::googlePay;
    s.payments.upiId = PaymentSettings::sampleUpiId;
    s.payments.cardTerminal = QStringLiteral("Pine Labs P2");
    return s;
}

} // namespace pos
