/*
 * Copies, checks and previews the shop's billing details. Validation gathers every failed rule
 * instead of stopping at the first, and the preview shares its prefix rule, so a prefix that fails
 * there gives no preview.
 */
#include "models/settings/business_profile.h"

#include <QRegularExpression>

namespace pos {

namespace {

// Anchoring makes the whole text match; without it "[A-Za-z0-9]{1,6}" would accept "INV-2024"
// because of the "INV" in it.
bool matchesWhole(const QString& pattern, const QString& text)
{
    const QRegularExpression re(QRegularExpression::anchoredPattern(pattern));
    return re.match(text).hasMatch();
}

// The parts add up to 15 characters: 2 + 5 + 4 + 1 + 1 + 1 + 1.
const QString kGstinPattern = QStringLiteral(R"(\d{2}[A-Z]{5}\d{4}[A-Z][1-9A-Z]Z[0-9A-Z])");
const QString kEmailPattern = QStringLiteral(R"([^@\s]+@[^@\s]+\.[^@\s]+)");
const QString kPrefixPattern = QStringLiteral("[A-Za-z0-9]{1,6}");
const QString kStartPattern = QStringLiteral(R"(\d{1,8})");

} // namespace

BusinessProfile BusinessProfile::copyWith(const Changes& c) const
{
    BusinessProfile next = *this;
    next.name = c.name.value_or(name);
    next.gstin = c.gstin.value_or(gstin);
    next.address = c.address.value_or(address);
    next.phone = c.phone.value_or(phone);
    next.email = c.email.value_or(email);
    if (c.logoName) {
        next.logoName = *c.logoName;
    }
    next.invoicePrefix = c.invoicePrefix.value_or(invoicePrefix);
    next.invoiceStart = c.invoiceStart.value_or(invoiceStart);
    return next;
}

FieldErrors BusinessProfile::validate() const
{
    FieldErrors errors;
    if (name.trimmed().isEmpty()) {
        errors.add(QStringLiteral("name"), QStringLiteral("Business name is required"));
    }
    // Only the checked copy is trimmed and upper-cased; gstin itself stays as typed.
    if (!matchesWhole(kGstinPattern, gstin.trimmed().toUpper())) {
        errors.add(QStringLiteral("gstin"), QStringLiteral("Enter a valid 15-character GSTIN"));
    }
    const QString mail = email.trimmed();
    // The email is optional: blank text passes, and the pattern applies only once something is
    // entered.
    if (!mail.isEmpty() && !matchesWhole(kEmailPattern, mail)) {
        errors.add(QStringLiteral("email"), QStringLiteral("Enter a valid email address"));
    }
    if (!matchesWhole(kPrefixPattern, invoicePrefix)) {
        errors.add(QStringLiteral("prefix"), QStringLiteral("Use 1 to 6 letters or digits"));
    }
    if (!matchesWhole(kStartPattern, invoiceStart)) {
        errors.add(QStringLiteral("start"), QStringLiteral("Use digits only, up to 8"));
    }
    return errors;
}

QString BusinessProfile::invoicePreview() const
{
    bool ok = false;
    const qlonglong n = invoiceStart.toLongLong(&ok);
    if (!ok || !matchesWhole(kPrefixPattern, invoicePrefix)) {
        return {};
    }
    // The typed length sets the padding: "0099" has width 4, giving 0099 and 0100. Numbers that
    // outgrow it are not cut, so "999" is followed by 1000.
    const int width = int(invoiceStart.size());
    const auto number = [&](qlonglong value) {
        return invoicePrefix + QLatin1Char('-') + QString::number(value).rightJustified(width, QLatin1Char('0'));
    };
    return number(n) + QStringLiteral(", ") + number(n + 1) + QStringLiteral(" ...");
}

} // namespace pos
