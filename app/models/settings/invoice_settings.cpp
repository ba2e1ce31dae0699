/*
 * Copies the tax and receipt-text choices with selected changes, and checks the receipt texts
 * against their length limits.
 */
#include "models/settings/invoice_settings.h"

namespace pos {

InvoiceSettings InvoiceSettings::copyWith(const Changes& c) const
{
    InvoiceSettings next = *this;
    next.pricesIncludeTax = c.pricesIncludeTax.value_or(pricesIncludeTax);
    next.defaultGstPercent = c.defaultGstPercent.value_or(defaultGstPercent);
    next.roundOff = c.roundOff.value_or(roundOff);
    next.receiptHeader = c.receiptHeader.value_or(receiptHeader);
    next.receiptFooter = c.receiptFooter.value_or(receiptFooter);
    return next;
}

FieldErrors InvoiceSettings::validate() const
{
    FieldErrors errors;
    // size() counts UTF-16 code units, so an emoji outside the basic plane uses up two of the 120.
    // Both texts are measured untrimmed, spaces included.
    if (receiptFooter.size() > maxFooter) {
        errors.add(QStringLiteral("footer"), QStringLiteral("Keep the footer under 120 characters"));
    }
    if (receiptHeader.size() > maxHeader) {
        errors.add(QStringLiteral("header"), QStringLiteral("Keep the header under 60 characters"));
    }
    return errors;
}

} // namespace pos
