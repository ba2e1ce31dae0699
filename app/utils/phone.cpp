#include "utils/phone.h"

#include <phonenumbers/phonenumber.pb.h>
#include <phonenumbers/phonenumberutil.h>

#include <string>
#include <utility>

namespace pos {

namespace {

using i18n::phonenumbers::PhoneNumber;
using i18n::phonenumbers::PhoneNumberUtil;

constexpr int kMaxDigits = 20;

QString kindMessage(PhoneKind kind)
{
    return kind == PhoneKind::any ? QStringLiteral("Enter a valid phone number (mobile, or landline with its STD code).")
                                  : QStringLiteral("Enter a valid 10-digit mobile number.");
}

QString landlineMessage() { return QStringLiteral("Enter a mobile number (this one looks like a landline)."); }

QString countryMessage() { return QStringLiteral("Only Indian (+91) numbers are supported for now."); }

int digitValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= 0x0660 && c <= 0x0669) // Arabic-Indic
        return c - 0x0660;
    if (c >= 0x06F0 && c <= 0x06F9) // Extended Arabic-Indic
        return c - 0x06F0;
    return -1;
}

// What the parser is given: the digits as ASCII and a leading plus, nothing
// else. Dropping every other character ourselves keeps letters from turning
// into keypad digits and "x12" from being read as an extension.
std::optional<std::string> dialable(const QString& text)
{
    QString s = text.trimmed();
    if (s.startsWith(QLatin1String("00")))
        s = u'+' + s.mid(2); // the international call prefix typed as digits
    if (s.isEmpty())
        return std::nullopt;

    std::string out;
    int digits = 0;
    for (const QChar c : std::as_const(s)) {
        const char16_t u = c.unicode();
        if ((u == u'+' || u == 0xFF0B) && out.empty()) {
            out += '+';
            continue;
        }
        const int d = digitValue(u);
        if (d < 0)
            continue;
        out += char('0' + d);
        if (++digits > kMaxDigits)
            return std::nullopt;
    }
    return out;
}

// Read as dialled from India: no plus means an Indian number, with its
// national prefix 0 or the calling code 91 in front or neither.
std::optional<PhoneNumber> parse(const QString& text)
{
    const auto input = dialable(text);
    if (!input)
        return std::nullopt;
    PhoneNumber number;
    if (PhoneNumberUtil::GetInstance()->Parse(*input, "IN", &number) != PhoneNumberUtil::NO_PARSING_ERROR)
        return std::nullopt;
    return number;
}

std::optional<QString> errorOf(const std::optional<PhoneNumber>& number, PhoneKind kind)
{
    const PhoneNumberUtil& util = *PhoneNumberUtil::GetInstance();
    // A foreign number is named foreign only when it is valid where it
    // belongs; a malformed one is just not a valid number.
    if (!number || !util.IsValidNumber(*number))
        return kindMessage(kind);
    std::string region;
    util.GetRegionCodeForNumber(*number, &region);
    if (region != "IN")
        return countryMessage();
    if (kind == PhoneKind::mobile) {
        const auto type = util.GetNumberType(*number);
        if (type == PhoneNumberUtil::MOBILE || type == PhoneNumberUtil::FIXED_LINE_OR_MOBILE)
            return std::nullopt;
        return type == PhoneNumberUtil::FIXED_LINE ? landlineMessage() : kindMessage(kind);
    }
    return std::nullopt;
}

} // namespace

QString toString(PhoneKind kind)
{
    return kind == PhoneKind::any ? QStringLiteral("PhoneKind.any") : QStringLiteral("PhoneKind.mobile");
}

std::optional<QString> phoneError(const QString& text, PhoneKind kind) { return errorOf(parse(text), kind); }

namespace {

std::optional<QString> normalized(const QString& text, PhoneKind kind)
{
    const auto number = parse(text);
    if (errorOf(number, kind))
        return std::nullopt;
    std::string national;
    PhoneNumberUtil::GetInstance()->GetNationalSignificantNumber(*number, &national);
    return u'+' + QString::number(number->country_code()) + QString::fromStdString(national);
}

} // namespace

std::optional<QString> normalizePhone(const QString& text, PhoneKind kind)
{
    // The customer section, the Pay rule and the checkout each ask for the
    // same typed number on the screen's thread, and the parse is the costly
    // part: the last answer is kept per thread.
    struct Last {
        QString text;
        PhoneKind kind = PhoneKind::mobile;
        std::optional<QString> normal;
        bool held = false;
    };
    thread_local Last last;
    if (last.held && last.kind == kind && last.text == text)
        return last.normal;
    last = {text, kind, normalized(text, kind), true};
    return last.normal;
}

} // namespace pos
