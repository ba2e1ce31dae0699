#include "models/customer_business.h"

#include <QJsonValue>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace pos {

namespace {

[[noreturn]] void wrongType(const QString& key, const char* expected)
{
    throw std::invalid_argument(
        QStringLiteral("CustomerBusiness: \"%1\" is not %2").arg(key, QLatin1String(expected)).toStdString());
}

// Absent and null read as none.
std::optional<QString> optText(const QJsonObject& json, const QString& key)
{
    const QJsonValue v = json.value(key);
    if (v.isUndefined() || v.isNull()) {
        return std::nullopt;
    }
    if (!v.isString()) {
        wrongType(key, "text");
    }
    return v.toString();
}

QString text(const QJsonObject& json, const QString& key)
{
    const auto v = optText(json, key);
    if (!v) {
        throw std::invalid_argument(QStringLiteral("CustomerBusiness: \"%1\" is missing").arg(key).toStdString());
    }
    return *v;
}

// Whole numbers exactly; a fraction is cut towards zero.
std::optional<qint64> optNumber(const QJsonObject& json, const QString& key)
{
    const QJsonValue v = json.value(key);
    if (v.isUndefined() || v.isNull()) {
        return std::nullopt;
    }
    if (!v.isDouble()) {
        wrongType(key, "a number");
    }
    constexpr qint64 notWhole = std::numeric_limits<qint64>::min();
    const qint64 whole = v.toInteger(notWhole);
    if (whole != notWhole) {
        return whole;
    }
    const double d = std::trunc(v.toDouble());
    if (!std::isfinite(d) || std::fabs(d) >= 9.2e18) {
        wrongType(key, "a number in range");
    }
    return qint64(d);
}

} // namespace

CustomerBusiness CustomerBusiness::fromJson(const QJsonObject& json)
{
    CustomerBusiness b;
    b.accountCode = text(json, QStringLiteral("account_code"));
    b.legalName = text(json, QStringLiteral("legal_name"));
    b.gstin = optText(json, QStringLiteral("gstin"));
    b.billingState = optText(json, QStringLiteral("billing_state"));
    b.priceListName = optText(json, QStringLiteral("price_list_name"));
    b.creditLimitMinor = optNumber(json, QStringLiteral("credit_limit_minor"));
    b.creditDays = optNumber(json, QStringLiteral("credit_days")).value_or(0);
    b.status = optText(json, QStringLiteral("status")).value_or(QStringLiteral("active"));
    b.holdReason = optText(json, QStringLiteral("hold_reason"));
    const QJsonValue credit = json.value(QStringLiteral("credit"));
    if (!credit.isUndefined() && !credit.isNull()) {
        if (!credit.isObject()) {
            wrongType(QStringLiteral("credit"), "an object");
        }
        const QJsonObject c = credit.toObject();
        b.outstandingMinor = optNumber(c, QStringLiteral("outstanding_minor")).value_or(0);
        b.overdueMinor = optNumber(c, QStringLiteral("overdue_minor")).value_or(0);
        b.availableMinor = optNumber(c, QStringLiteral("available_minor"));
    }
    return b;
}

} // namespace pos
