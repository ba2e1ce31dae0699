/*
 * Turns customer data into the texts, layout choices and lines that the customers page shows. The
 * functions take all they need as arguments and keep nothing between calls, so their order does
 * not matter. businessLines() builds on termsText() and isOnHold(); the others stand alone.
 */
#include "pages/customers/customers_rules.h"

#include "utils/fmt.h"
#include "utils/shown_id.h"

namespace pos::customers {

std::optional<QString> shownCustomerId(const QList<Customer>& listed, const std::optional<QString>& selected)
{
    return shownOrFirst(listed, selected);
}

QString listMessage(bool failed, bool offline, bool hasValue, const QString& failure)
{
    // Being offline counts only together with a failure: a list that loaded and is empty still
    // says that nothing matches. A failure sentence made of blanks is treated as none, while any
    // other is returned untrimmed.
    if (failed && offline) {
        return QStringLiteral("Customers load when the till is online.");
    }
    if (failed) {
        return failure.trimmed().isEmpty() ? QStringLiteral("Customers could not be loaded.") : failure;
    }
    if (!hasValue) {
        return QStringLiteral("Loading customers…");
    }
    return QStringLiteral("No customers match.");
}

QString commas(qint64 value)
{
    const bool negative = value < 0;
    // Through the unsigned form, so the smallest qint64 has a magnitude too.
    const quint64 magnitude = negative ? quint64(0) - quint64(value) : quint64(value);
    const QString digits = QString::number(magnitude);
    QString out;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A comma goes before a digit when the digits left, this one included, are a multiple of
        // three. 1234567 gets one at i = 1 (six left) and at i = 4 (three left): 1,234,567.
        // Without i > 0, 123456 would begin with a comma.
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            out += u',';
        }
        out += digits[i];
    }
    return negative ? QStringLiteral("-") + out : out;
}

QString itemsText(qint64 items)
{
    return items == 1 ? QStringLiteral("1 item") : QString::number(items) + QStringLiteral(" items");
}

QString termsText(const CustomerBusiness& business)
{
    // Tests that a limit is present, not its size: a limit of zero still reads as credit.
    if (!business.creditLimitMinor) {
        return QStringLiteral("Pays at billing");
    }
    return QStringLiteral("Credit ") + Fmt::minor(*business.creditLimitMinor) + QStringLiteral(", ")
        + QString::number(business.creditDays) + QStringLiteral(" days");
}

TabsLayout tabsLayoutFor(int cardWidth)
{
    // Each limit belongs to the roomier form: 900 is natural and 899 filled, 520 is filled and 519
    // two per line.
    if (cardWidth >= 900) {
        return TabsLayout::natural;
    }
    return cardWidth >= 520 ? TabsLayout::filled : TabsLayout::twoPerLine;
}

bool searchButtonBeside(int cardWidth) { return cardWidth >= 560; }

bool detailWide(int cardWidth) { return cardWidth >= 440; }

bool isOnHold(const CustomerBusiness& business) { return business.status == QStringLiteral("on_hold"); }

QList<BusinessLine> businessLines(const CustomerBusiness& b)
{
    using Ink = BusinessLine::Ink;
    QList<BusinessLine> lines;
    lines.append({QStringLiteral("Legal name"), b.legalName});
    lines.append({QStringLiteral("GSTIN"), b.gstin.value_or(QStringLiteral("Unregistered"))});
    if (b.billingState) {
        lines.append({QStringLiteral("State"), *b.billingState});
    }
    lines.append({QStringLiteral("Price list"), b.priceListName.value_or(QStringLiteral("Normal prices"))});
    lines.append({QStringLiteral("Terms"), termsText(b)});
    lines.append({QStringLiteral("Owes"), Fmt::minor(b.outstandingMinor)});
    if (b.overdueMinor > 0) {
        lines.append({QStringLiteral("Overdue"), Fmt::minor(b.overdueMinor), Ink::overdue});
    }
    // Asks for presence, so a credit of exactly zero left still gets its line, unlike an overdue
    // amount of zero above.
    if (b.availableMinor) {
        lines.append({QStringLiteral("Credit left"), Fmt::minor(*b.availableMinor)});
    }
    // Needs both: a reason on an account that is not on hold stays out, and a hold without a
    // reason adds no line.
    if (isOnHold(b) && b.holdReason) {
        lines.append({QStringLiteral("On hold"), *b.holdReason, Ink::onHold});
    }
    return lines;
}

} // namespace pos::customers
