/*
 * Turns the codes of the sales history into display text and, for statuses, a tone. Order and
 * payment statuses share one lookup over separate tables, while payment methods and channels have
 * their own. Codes are compared exactly, including case, and an unknown code gets a fallback
 * instead of an error.
 */
#include "models/sales_looks.h"

#include <utility>

namespace pos {

namespace {

struct SalesLookRow {
    const char* code;
    const char* label;
    Tone tone;
};

constexpr SalesLookRow kOrderStatusLooks[] = {
    {"completed", "Completed", Tone::success},
    {"cancelled", "Cancelled", Tone::danger},
    {"refunded", "Refunded", Tone::warning},
    {"pending", "Pending", Tone::attention},
    {"confirmed", "Confirmed", Tone::attention},
    {"preparing", "Preparing", Tone::attention},
    {"ready", "Ready", Tone::attention},
    {"out_for_delivery", "Out for Delivery", Tone::attention},
    {"shipped", "Shipped", Tone::attention},
};

// Kept apart from the order table because the same code can read differently: "pending" is
// "Pending" in the attention tone for an order, but "Unpaid" in the warning tone for a payment.
constexpr SalesLookRow kPaymentStatusLooks[] = {
    {"paid", "Paid", Tone::success},
    {"pending", "Unpaid", Tone::warning},
    {"authorized", "Authorized", Tone::attention},
    {"failed", "Failed", Tone::danger},
    {"partially_refunded", "Part Refunded", Tone::warning},
    {"refunded", "Refunded", Tone::warning},
};

constexpr std::pair<const char*, const char*> kPaymentMethodLabels[] = {
    {"cash", "Cash"},
    {"card", "Card"},
    {"upi", "UPI"},
    {"wallet", "Store credit"},
    {"netbanking", "Net banking"},
    {"cod", "Cash on delivery"},
    {"on_account", "On account"},
};

// N is deduced from the table passed in, so a row added to either table is searched without any
// other change.
template <std::size_t N>
StatusLook salesLookIn(const SalesLookRow (&rows)[N], const QString& status)
{
    for (const SalesLookRow& row : rows) {
        if (status == QLatin1String(row.code)) {
            return {QString::fromLatin1(row.label), row.tone};
        }
    }
    return {status, Tone::neutral};
}

} // namespace

StatusLook orderStatusLook(const QString& status) { return salesLookIn(kOrderStatusLooks, status); }

StatusLook paymentStatusLook(const QString& status) { return salesLookIn(kPaymentStatusLooks, status); }

QString paymentMethodLabel(const QString& method)
{
    for (const auto& [code, label] : kPaymentMethodLabels) {
        if (method == QLatin1String(code)) {
            return QString::fromLatin1(label);
        }
    }
    // Unlike statuses and channels, an unknown method is not shown as its raw code.
    return QStringLiteral("Other");
}

QString channelLabel(const QString& channel)
{
    if (channel == QLatin1String("pos")) {
        return QStringLiteral("Counter");
    }
    if (channel == QLatin1String("online")) {
        return QStringLiteral("Website");
    }
    if (channel == QLatin1String("whatsapp")) {
        return QStringLiteral("WhatsApp");
    }
    return channel;
}

} // namespace pos
