/*
 * Turns the form's draft into texts, checks and request bodies, and a quote answer into display
 * strings, without touching widgets or keeping state. Quoting is lenient and saving is strict:
 * quoteBody() works with the lines that have a quantity so far, while saveProblem() stops at a
 * line without one. A save must pass saveProblem() before saveBody(), which does no checking of
 * its own.
 */
#include "pages/sales_orders/sales_order_form_rules.h"

#include "features/backoffice/back_office_json.h"
#include "utils/fmt.h"
#include "utils/record_format_exception.h"

namespace pos::soform {

namespace {

QString quoteText(const Json& line, const char* key)
{
    const auto it = line.find(key);
    return it != line.end() && it->is_string() ? toQt(it->get<std::string>()) : QString();
}

// A missing or non-numeric count reads as "0" instead of failing the quote, so the label can still
// be built.
QString quoteCount(const Json& line, const char* key)
{
    const auto it = line.find(key);
    if (it == line.end() || !it->is_number()) {
        return QStringLiteral("0");
    }
    return QString::number(minorOf(*it));
}

} // namespace

bool isQuotation(const QString& kind) { return kind == QLatin1String("quotation"); }

QString formTitle(const QString& kind)
{
    return isQuotation(kind) ? QStringLiteral("New quotation") : QStringLiteral("New sales order");
}

QString saveLabel(const QString& kind)
{
    return isQuotation(kind) ? QStringLiteral("Save quotation") : QStringLiteral("Save sales order");
}

QString kindHint(const QString& kind)
{
    return isQuotation(kind)
        ? QStringLiteral("A quotation holds no stock. Confirming it makes it a sales order.")
        : QStringLiteral(
            "It is saved as a draft; someone allowed to confirm sales orders confirms it (stock is then held for it).");
}

QString validUntilLabel(const std::optional<QDate>& day)
{
    return day ? QStringLiteral("Valid until ") + day->toString(QStringLiteral("yyyy-MM-dd")) : QStringLiteral("Valid until");
}

// The order is first, last, shown. With today at 1 March the picker starts there, opens on 16
// March and ends 365 days on.
ValidityDays validityDays(QDate today) { return {today, today.addDays(365), today.addDays(15)}; }

QString accountOption(const BusinessAccountRow& account)
{
    return account.legalName + QStringLiteral(" (") + account.accountCode + u')';
}

QString accountLine(const BusinessAccountRow& account)
{
    QString line = account.gstin && !account.gstin->isEmpty() ? *account.gstin : QStringLiteral("Unregistered");
    line += QStringLiteral(" · ");
    // The test is whether a limit is set, not its size: a limit of 0 still reads as credit with
    // its days.
    line += account.creditLimitMinor
        ? QStringLiteral("credit %1, %2 days").arg(Fmt::minor(*account.creditLimitMinor)).arg(account.creditDays)
        : QStringLiteral("pays at billing");
    if (account.status == QLatin1String("on_hold")) {
        line += QStringLiteral(" · ON HOLD");
    }
    return line;
}

// Lines without a usable quantity are left out, so the result can be shorter than the input or an
// empty array. Two lines with quantities 3 and none give one item.
Json requestItems(const QList<EditableLine>& lines)
{
    Json items = Json::array();
    for (const EditableLine& line : lines) {
        if (const std::optional<qint64> n = line.quantity()) {
            items.push_back(Json{{"variant_id", toStd(line.product.variantId)}, {"quantity", *n}});
        }
    }
    return items;
}

std::optional<Json> quoteBody(const SalesOrderDraft& draft)
{
    Json items = requestItems(draft.lines);
    // Without an account there are no prices to quote at, and without a counted line there is
    // nothing to price, so no request is made.
    if (!draft.account || items.empty()) {
        return std::nullopt;
    }
    return Json{{"customer_account_id", toStd(draft.account->id)}, {"items", std::move(items)}};
}

QString quoteLineLabel(const Json& line)
{
    QString label = quoteText(line, "name") + QStringLiteral(" × ") + quoteCount(line, "quantity") + QStringLiteral(" @ ")
        + money(line.value("unit_price_minor", Json()));
    // A price_source that is missing or not a string also fails this comparison and gets the
    // normal price mark.
    if (quoteText(line, "price_source") != QLatin1String("price_list")) {
        label += QStringLiteral(" (normal price)");
    }
    return label;
}

QuoteView quoteView(const Json& answer)
{
    if (!answer.is_object()) {
        throw RecordFormatException("the quote is not a JSON object");
    }
    QuoteView view;
    // Absent amounts reach money() as JSON null. The view is returned once complete, so an
    // exception on a later line leaves the caller with no half-built quote.
    for (const Json& line : rowsOf(answer, QStringLiteral("lines"))) {
        view.lines.append({quoteLineLabel(line), money(line.value("line_total_minor", Json()))});
    }
    view.tax = money(answer.value("tax_minor", Json()));
    view.total = money(answer.value("total_minor", Json()));
    return view;
}

QString unreadableQuote() { return QStringLiteral("The quote could not be read. Change a line to ask again."); }

std::optional<QString> saveProblem(const SalesOrderDraft& draft)
{
    if (!draft.account) {
        return QStringLiteral("Pick the business customer.");
    }
    if (draft.lines.isEmpty()) {
        return QStringLiteral("Add a product.");
    }
    // One line without a quantity blocks the save. Otherwise requestItems() would drop that line
    // silently and the order would be saved without it.
    for (const EditableLine& line : draft.lines) {
        if (!line.quantity()) {
            return QStringLiteral("Every line needs a quantity.");
        }
    }
    return std::nullopt;
}

// Without an account the id goes out as an empty string, which is why saveProblem() has to come
// first. A kind other than "quotation" is sent as "order".
Json saveBody(const SalesOrderDraft& draft)
{
    Json body = Json::object();
    body["kind"] = isQuotation(draft.kind) ? "quotation" : "order";
    body["customer_account_id"] = draft.account ? toStd(draft.account->id) : std::string();
    body["lines"] = requestItems(draft.lines);
    if (const QString po = draft.poRef.trimmed(); !po.isEmpty()) {
        body["customer_po_ref"] = toStd(po);
    }
    if (const QString notes = draft.notes.trimmed(); !notes.isEmpty()) {
        body["notes"] = toStd(notes);
    }
    // A day picked while the form was a quotation can remain in the draft after a switch to an
    // order; it is then not sent.
    if (isQuotation(draft.kind) && draft.validUntil) {
        body["valid_until"] = toStd(draft.validUntil->toString(QStringLiteral("yyyy-MM-dd")));
    }
    return body;
}

} // namespace pos::soform
