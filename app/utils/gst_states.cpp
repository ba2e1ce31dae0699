/*
 * A single static table of two-digit codes and state names answers the lookups here: code to name,
 * GSTIN to code or name, and typed name back to code. The two lists for forms are derived from it
 * on first use and then shared by reference, so a state is added or renamed in one place. GSTIN
 * lookups trim and upper-case the text, check its shape and only then look up its first two
 * characters. A lookup that finds nothing gives nullopt, not an empty text.
 */
#include "utils/gst_states.h"

#include <QRegularExpression>

#include <algorithm>

namespace pos {

namespace {

// Lower case, "&" as "and", then only a-z and 0-9.
QString normalisedStateName(const QString& text)
{
    // This must come before the filter, which would drop "&": "Jammu & Kashmir" would become
    // "jammukashmir" and no longer equal "jammuandkashmir", the form of "Jammu and Kashmir".
    const QString lower = text.toLower().replace(u'&', QStringLiteral("and"));
    QString out;
    for (const QChar c : lower) {
        if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'))
            out += c;
    }
    return out;
}

} // namespace

const QList<BillState>& billStateNames()
{
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid. The names also serve stateCodeFor as what typed text is matched against, so rewording
    // one changes what it recognises.
    static const QList<BillState> states = {
        {QStringLiteral("01"), QStringLiteral("Jammu & Kashmir")},
        {QStringLiteral("02"), QStringLiteral("Himachal Pradesh")},
        {QStringLiteral("03"), QStringLiteral("Punjab")},
        {QStringLiteral("04"), QStringLiteral("Chandigarh")},
        {QStringLiteral("05"), QStringLiteral("Uttarakhand")},
        {QStringLiteral("06"), QStringLiteral("Haryana")},
        {QStringLiteral("07"), QStringLiteral("Delhi")},
        {QStringLiteral("08"), QStringLiteral("Rajasthan")},
        {QStringLiteral("09"), QStringLiteral("Uttar Pradesh")},
        {QStringLiteral("10"), QStringLiteral("Bihar")},
        {QStringLiteral("11"), QStringLiteral("Sikkim")},
        {QStringLiteral("12"), QStringLiteral("Arunachal Pradesh")},
        {QStringLiteral("13"), QStringLiteral("Nagaland")},
        {QStringLiteral("14"), QStringLiteral("Manipur")},
        {QStringLiteral("15"), QStringLiteral("Mizoram")},
        {QStringLiteral("16"), QStringLiteral("Tripura")},
        {QStringLiteral("17"), QStringLiteral("Meghalaya")},
        {QStringLiteral("18"), QStringLiteral("Assam")},
        {QStringLiteral("19"), QStringLiteral("West Bengal")},
        {QStringLiteral("20"), QStringLiteral("Jharkhand")},
        {QStringLiteral("21"), QStringLiteral("Odisha")},
        {QStringLiteral("22"), QStringLiteral("Chhattisgarh")},
        {QStringLiteral("23"), QStringLiteral("Madhya Pradesh")},
        {QStringLiteral("24"), QStringLiteral("Gujarat")},
        {QStringLiteral("26"), QStringLiteral("Dadra & Nagar Haveli and Daman & Diu")},
        {QStringLiteral("27"), QStringLiteral("Maharashtra")},
        {QStringLiteral("29"), QStringLiteral("Karnataka")},
        {QStringLiteral("30"), QStringLiteral("Goa")},
        {QStringLiteral("31"), QStringLiteral("Lakshadweep")},
        {QStringLiteral("32"), QStringLiteral("Kerala")},
        {QStringLiteral("33"), QStringLiteral("Tamil Nadu")},
        {QStringLiteral("34"), QStringLiteral("Puducherry")},
        {QStringLiteral("35"), QStringLiteral("Andaman & Nicobar Islands")},
        {QStringLiteral("36"), QStringLiteral("Telangana")},
        {QStringLiteral("37"), QStringLiteral("Andhra Pradesh")},
        {QStringLiteral("38"), QStringLiteral("Ladakh")},
        {QStringLiteral("97"), QStringLiteral("Other Territory")},
    };
    return states;
}

const QList<BillState>& gstStateNames()
{
    static const QList<BillState> states = [] {
        QList<BillState> out;
        for (const BillState& s : billStateNames()) {
            if (s.code != QLatin1String("97"))
                out.append(s);
        }
        return out;
    }();
    return states;
}

const QStringList& gstStateNamesSorted()
{
    // Sorts a copy of the names, so a position here is not a position in gstStateNames(): "Andaman
    // & Nicobar Islands" comes first here but near the end there.
    static const QStringList names = [] {
        QStringList out;
        for (const BillState& s : gstStateNames())
            out.append(s.name);
        // By character codes, not the locale.
        std::sort(out.begin(), out.end());
        return out;
    }();
    return names;
}

std::optional<QString> billStateName(const QString& code)
{
    for (const BillState& s : billStateNames()) {
        if (s.code == code)
            return s.name;
    }
    return std::nullopt;
}

bool isGstinShaped(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9]{2}[A-Z]{5}[0-9]{4}[A-Z][1-9A-Z]Z[0-9A-Z]$"));
    return pattern.match(text).hasMatch();
}

std::optional<QString> gstStateCode(const std::optional<QString>& gstin)
{
    // No GSTIN is treated as an empty text, which fails the shape check and gives none.
    const QString text = gstin.value_or(QString()).trimmed().toUpper();
    if (!isGstinShaped(text))
        return std::nullopt;
    const QString code = text.left(2);
    // The shape admits any two digits, so a text beginning with "25" gets this far and is turned
    // away here.
    if (!billStateName(code))
        return std::nullopt;
    return code;
}

std::optional<QString> stateForGstin(const QString& gstin)
{
    const QString text = gstin.trimmed().toUpper();
    if (!isGstinShaped(text))
        return std::nullopt;
    const QString code = text.left(2);
    // Searches the form entries, not the bill table: for a GSTIN beginning with "97" gstStateCode
    // gives the code, while this gives none.
    for (const BillState& s : gstStateNames()) {
        if (s.code == code)
            return s.name;
    }
    return std::nullopt;
}

std::optional<QString> stateCodeFor(const std::optional<QString>& state)
{
    const QString text = state.value_or(QString()).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    // A code is tried first and must match exactly: "07" is returned as it is, while "7" goes on
    // to the names and finds none.
    if (billStateName(text))
        return text;
    // Both sides go through the same normalising, so " tamil-nadu" and "Tamil Nadu" meet as
    // "tamilnadu". Text without a Latin letter, digit or "&" becomes empty and matches no name.
    const QString wanted = normalisedStateName(text);
    for (const BillState& s : billStateNames()) {
        if (normalisedStateName(s.name) == wanted)
            return s.code;
    }
    return std::nullopt;
}

} // namespace pos
