/*
 * Spells an amount in paise in Indian number words for the bill. rupeesInWords() splits off sign
 * and paise, indian() breaks the rupees into crore, lakh, thousand and rest, and the two small
 * helpers read each group from the tables.
 */
#include "features/receipts/rupees_in_words.h"

#include <QStringList>

namespace pos {

namespace {

const char* const kOnes[] = {"", "One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight", "Nine", "Ten", "Eleven",
    "Twelve", "Thirteen", "Fourteen", "Fifteen", "Sixteen", "Seventeen", "Eighteen", "Nineteen"};
// Indexed by the tens digit; the first two entries stay empty because below100() takes numbers
// under 20 from kOnes.
const char* const kTens[] = {"", "", "Twenty", "Thirty", "Forty", "Fifty", "Sixty", "Seventy", "Eighty", "Ninety"};

QString below100(quint64 n)
{
    if (n < 20)
        return QLatin1String(kOnes[n]);
    QString out = QLatin1String(kTens[n / 10]);
    if (n % 10 > 0)
        out += u' ' + QLatin1String(kOnes[n % 10]);
    return out;
}

QString below1000(quint64 n)
{
    QStringList parts;
    if (n > 99)
        parts << QLatin1String(kOnes[n / 100]) + QStringLiteral(" Hundred");
    if (n % 100 > 0)
        parts << below100(n % 100);
    return parts.join(u' ');
}

// Crore, lakh, thousand, rest; a crore count beyond 99 is itself read in
// this system ("One Hundred Crore").
QString indian(quint64 n)
{
    // 123456789 splits into 12, 34, 56 and 789: "Twelve Crore Thirty Four Lakh Fifty Six Thousand
    // Seven Hundred Eighty Nine". Lakh and thousand cannot exceed 99, which keeps below100()
    // inside its tables.
    QStringList parts;
    const quint64 crore = n / 10'000'000;
    const quint64 lakh = (n % 10'000'000) / 100'000;
    const quint64 thousand = (n % 100'000) / 1'000;
    const quint64 rest = n % 1'000;
    // The recursion ends because each level divides by ten million.
    if (crore > 0)
        parts << indian(crore) + QStringLiteral(" Crore");
    if (lakh > 0)
        parts << below100(lakh) + QStringLiteral(" Lakh");
    if (thousand > 0)
        parts << below100(thousand) + QStringLiteral(" Thousand");
    if (rest > 0)
        parts << below1000(rest);
    return parts.join(u' ');
}

} // namespace

QString rupeesInWords(qint64 minor)
{
    // Unsigned, so the lowest qint64 has a magnitude too.
    const quint64 magnitude = minor < 0 ? 0 - quint64(minor) : quint64(minor);
    const quint64 rupees = magnitude / 100;
    const quint64 paise = magnitude % 100;
    // Zero needs its own word, since indian(0) returns an empty string: 5 paise read "Rupees Zero
    // and Five Paise Only".
    QString text = QStringLiteral("Rupees ") + (rupees == 0 ? QStringLiteral("Zero") : indian(rupees));
    if (paise > 0)
        text += QStringLiteral(" and ") + below100(paise) + QStringLiteral(" Paise");
    text += QStringLiteral(" Only");
    if (minor < 0)
        text.prepend(QStringLiteral("Minus "));
    return text;
}

} // namespace pos
