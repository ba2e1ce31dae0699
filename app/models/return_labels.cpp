/*
 * Turns the codes of till returns into the wording shown for them. Reasons and refund modes are
 * found by a linear search through small constant tables, statuses by a chain of comparisons that
 * also picks the tone. Matching is exact and case-sensitive, and each lookup has a fallback for a
 * code it does not know.
 */
#include "models/return_labels.h"

#include <utility>

namespace pos {

namespace {

// The order of these rows is the order reasonCodes() returns, so moving one also moves it in the
// return dialog.
constexpr std::pair<const char*, const char*> kReturnReasonLabels[] = {
    {"defective", "Defective product"},
    {"damaged", "Damaged"},
    {"wrong_item", "Wrong item"},
    {"size_fit", "Size or fit"},
    {"changed_mind", "Changed mind"},
    {"other", "Other"},
};

// "none" is a real code reading "No refund", distinct from an absent code, which refundModeLabel()
// shows as a dash.
constexpr std::pair<const char*, const char*> kRefundModeLabels[] = {
    {"cash", "Cash"},
    {"card", "Card"},
    {"upi", "UPI"},
    {"store_credit", "Store credit"},
    {"original", "As paid"},
    {"none", "No refund"},
};

} // namespace

QStringList reasonCodes()
{
    QStringList out;
    for (const auto& [code, label] : kReturnReasonLabels) {
        // fromLatin1 reads one character per byte, so table texts must stay within Latin-1.
        out.append(QString::fromLatin1(code));
    }
    return out;
}

QString reasonLabel(const QString& code)
{
    for (const auto& [known, label] : kReturnReasonLabels) {
        if (code == QLatin1String(known)) {
            return QString::fromLatin1(label);
        }
    }
    return QStringLiteral("Other");
}

QString refundModeLabel(const std::optional<QString>& code)
{
    // An absent code skips the search and ends at the same dash as an unknown one.
    if (code) {
        for (const auto& [known, label] : kRefundModeLabels) {
            if (*code == QLatin1String(known)) {
                return QString::fromLatin1(label);
            }
        }
    }
    return QStringLiteral("—");
}

StatusLook returnStatusLook(const QString& status, const QString& kind)
{
    if (status == QLatin1String("completed")) {
        // The kind matters only once a return is completed; a requested exchange reads "Pending"
        // like any other return.
        return kind == QLatin1String("exchange") ? StatusLook{QStringLiteral("Exchanged"), Tone::info}
                                                 : StatusLook{QStringLiteral("Completed"), Tone::success};
    }
    if (status == QLatin1String("requested")) {
        return {QStringLiteral("Pending"), Tone::warning};
    }
    if (status == QLatin1String("approved")) {
        return {QStringLiteral("Approved"), Tone::attention};
    }
    if (status == QLatin1String("rejected")) {
        return {QStringLiteral("Rejected"), Tone::danger};
    }
    if (status == QLatin1String("cancelled")) {
        return {QStringLiteral("Cancelled"), Tone::neutral};
    }
    // An unknown status is shown as its raw code in a neutral tone, so a new server status stays
    // visible.
    return {status, Tone::neutral};
}

} // namespace pos
