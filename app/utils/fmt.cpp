#include "utils/fmt.h"

#include <charconv>
#include <cmath>

namespace pos {

namespace {

const QChar kRupee(0x20B9);

// round(a × 10^fractionDigits), halves away from zero, as decimal digits;
// a is finite, not negative, and fractionDigits is 0 to 2. The rounding is
// done on the double's exact binary value, so a value stored just below a
// half goes down; printf would round exact ties to even instead.
QString roundedScaled(double a, int fractionDigits)
{
    static constexpr quint64 kPow10[] = {1, 10, 100};
    if (a == 0)
        return QStringLiteral("0");

    int exp = 0;
    const double mantissa = std::frexp(a, &exp); // a = mantissa × 2^exp, mantissa in [0.5, 1)
    const auto m = static_cast<quint64>(std::ldexp(mantissa, 53)); // exact: 53 significant bits
    const int shift = 53 - exp; // a = m / 2^shift

    if (shift <= 0) {
        // A whole number: there is nothing to round, and to_chars writes
        // whole numbers exactly.
        char buf[400];
        const auto res = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::fixed, 0);
        return QString::fromLatin1(buf, int(res.ptr - buf)) + QString(fractionDigits, u'0');
    }

    const quint64 scaled = m * kPow10[fractionDigits]; // below 2^60
    if (shift > 60)
        return QStringLiteral("0"); // scaled / 2^shift is below one half
    const quint64 whole = scaled >> shift;
    const quint64 rest = scaled & ((quint64(1) << shift) - 1);
    const quint64 half = quint64(1) << (shift - 1);
    return QString::number(whole + (rest >= half ? 1 : 0));
}

// 1234567 → 12,34,567: the last three digits, then pairs.
QString groupIndian(const QString& digits)
{
    const qsizetype n = digits.size();
    if (n <= 3)
        return digits;
    const QString head = digits.left(n - 3);
    const qsizetype first = head.size() % 2 == 0 ? 2 : 1;
    QString out = head.left(first);
    for (qsizetype i = first; i < head.size(); i += 2)
        out += u',' + head.mid(i, 2);
    return out + u',' + digits.right(3);
}

// digits is the amount × 10^fractionDigits, without sign.
QString currency(bool negative, QString digits, int fractionDigits)
{
    if (digits.size() <= fractionDigits)
        digits = digits.rightJustified(fractionDigits + 1, u'0');
    QString out;
    if (negative)
        out += u'-';
    out += kRupee;
    out += groupIndian(digits.left(digits.size() - fractionDigits));
    if (fractionDigits > 0)
        out += u'.' + digits.right(fractionDigits);
    return out;
}

QString rupeesWith(double rupees, int fractionDigits)
{
    if (std::isnan(rupees))
        return QStringLiteral("NaN");
    if (std::isinf(rupees))
        return (rupees < 0 ? QStringLiteral("-") : QString()) + kRupee + QChar(0x221E);
    return currency(rupees < 0, roundedScaled(std::fabs(rupees), fractionDigits), fractionDigits);
}

QString twoDigits(int n) { return QString::number(n).rightJustified(2, u'0'); }

bool isLatinDigit(QChar c) { return c >= u'0' && c <= u'9'; }

} // namespace

QString Fmt::minor(qint64 paise)
{
    // Integer arithmetic throughout: the same text as paise / 100.0 for any
    // real amount, and still exact beyond what a double holds.
    const quint64 magnitude = paise < 0 ? 0 - quint64(paise) : quint64(paise);
    return currency(paise < 0, QString::number(magnitude), 2);
}

QString Fmt::rupees(double rupees) { return rupeesWith(rupees, 2); }

QString Fmt::rupeesShort(double rupees) { return rupeesWith(rupees, 0); }

QString Fmt::rupeesCompact(double rupees)
{
    if (std::isnan(rupees))
        return QStringLiteral("NaN");
    const QString sign = rupees < 0 ? QStringLiteral("-") : QString();
    const double a = std::fabs(rupees);
    if (std::isinf(a))
        return sign + kRupee + QChar(0x221E);

    // The scale is chosen before rounding, so 99999 becomes ₹100K, not ₹1L.
    double scaled = a;
    QString suffix;
    if (a >= 10'000'000) {
        scaled = a / 10'000'000;
        suffix = QStringLiteral("Cr");
    } else if (a >= 100'000) {
        scaled = a / 100'000;
        suffix = QStringLiteral("L");
    } else if (a >= 1'000) {
        scaled = a / 1'000;
        suffix = QStringLiteral("K");
    }

    const QString digits = roundedScaled(scaled, 1).rightJustified(2, u'0');
    QString number = digits.left(digits.size() - 1);
    if (digits.back() != u'0')
        number += u'.' + digits.right(1);
    return sign + kRupee + number + suffix;
}

QString Fmt::time(const QDateTime& at)
{
    if (!at.isValid())
        return {};
    const QTime t = at.time();
    const int hour12 = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
    return twoDigits(hour12) + u':' + twoDigits(t.minute()) + (t.hour() < 12 ? QStringLiteral(" AM") : QStringLiteral(" PM"));
}

QString Fmt::date(const QDateTime& at)
{
    // Fixed English names: the PC's language must not change receipts and
    // reports.
    static const char* const kDays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    if (!at.isValid())
        return {};
    const QDate d = at.date();
    return QLatin1String(kDays[d.dayOfWeek() - 1]) + QStringLiteral(", ") + QString::number(d.day()) + u' '
        + QLatin1String(kMonths[d.month() - 1]) + u' ' + QString::number(d.year()).rightJustified(4, u'0');
}

std::optional<qint64> parseRupeesToMinor(const QString& text)
{
    QString s = text.trimmed();
    s.remove(u',');

    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n && isLatinDigit(s[i]))
        ++i;
    const qsizetype rupeeDigits = i;
    if (rupeeDigits < 1 || rupeeDigits > 9)
        return std::nullopt;

    qint64 paise = 0;
    if (i < n) {
        if (s[i] != u'.')
            return std::nullopt;
        const qsizetype start = ++i;
        while (i < n && isLatinDigit(s[i]))
            ++i;
        const qsizetype paiseDigits = i - start;
        if (i != n || paiseDigits < 1 || paiseDigits > 2)
            return std::nullopt;
        paise = s.mid(start, paiseDigits).toLongLong();
        if (paiseDigits == 1)
            paise *= 10; // "49.5" is 49 rupees 50 paise
    }
    return s.left(rupeeDigits).toLongLong() * 100 + paise;
}

} // namespace pos
