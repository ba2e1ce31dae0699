/*
 * Turns the text of a line's discount field into paise or an error sentence, and formats the
 * field's starting text and the summary above it, keeping no state between calls.
 */
#include "pages/billing/discount_entry.h"

#include "utils/fmt.h"

namespace pos {

DiscountEntry discountEntry(const QString& text, const CartItem& line)
{
    DiscountEntry entry;
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        entry.amountMinor = 0;
        return entry;
    }
    const std::optional<qint64> amount = parseRupeesToMinor(trimmed);
    if (!amount) {
        entry.error = QStringLiteral("Enter an amount like 50 or 49.50.");
        return entry;
    }
    // A discount equal to the gross passes: on 10000 paise, 10000 is taken and 10001 refused.
    if (*amount > line.grossMinor()) {
        entry.error = QStringLiteral("The discount cannot be more than the line (") + Fmt::minor(line.grossMinor())
            + QStringLiteral(").");
        return entry;
    }
    entry.amountMinor = amount;
    return entry;
}

QString discountFieldText(qint64 discountMinor)
{
    if (discountMinor <= 0) {
        return {};
    }
    // Pads the paise to two digits, so 4905 reads "49.05" and not "49.5".
    return QStringLiteral("%1.%2").arg(discountMinor / 100).arg(discountMinor % 100, 2, 10, QLatin1Char('0'));
}

QString discountLineSummary(const CartItem& line)
{
    return line.name + QLatin1Char('\n') + QString::number(line.qty) + QStringLiteral(" x ") + Fmt::minor(line.unitPriceMinor)
        + QStringLiteral(" = ") + Fmt::minor(line.grossMinor());
}

} // namespace pos
