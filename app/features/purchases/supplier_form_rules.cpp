/*
 * Checks the supplier form, builds the JSON of its write and fills the form from an existing
 * record. The form's fields pass by value or const reference, so each function returns a result
 * and leaves the caller's copy alone. For a change the path is loaded, then withActive when the
 * switch moves, then problem, then body.
 */
#include "features/purchases/supplier_form_rules.h"

#include "utils/gst_states.h"
#include "utils/json_reader.h"
#include "utils/phone.h"

namespace pos::supplierform {

namespace {

Json supplierTextOrNull(const QString& text)
{
    const QString trimmed = text.trimmed();
    // A default Json is null, which is how a blank field is sent.
    return trimmed.isEmpty() ? Json() : Json(toStd(trimmed));
}

} // namespace

std::optional<int> termsDays(const QString& text)
{
    const QString trimmed = text.trimmed();
    for (const QChar c : trimmed) {
        // isDigit also accepts digits of other scripts; the second test leaves only 0 to 9. Signs
        // and inner spaces fail too, so "+5" is refused.
        if (!c.isDigit() || c.unicode() > '9') {
            return std::nullopt;
        }
    }
    bool ok = false;
    // Blank text passes the loop and fails here, as does a number too large for an int. "007"
    // gives 7.
    const int days = trimmed.toInt(&ok);
    if (!ok || days < 0 || days > 365) {
        return std::nullopt;
    }
    return days;
}

std::optional<QString> problem(const SupplierFormFields& fields)
{
    if (fields.name.trimmed().isEmpty()) {
        return QStringLiteral("Enter the name.");
    }
    if (!termsDays(fields.terms)) {
        return QStringLiteral("Payment terms: 0 to 365 days.");
    }
    const QString phone = fields.phone.trimmed();
    if (!phone.isEmpty()) {
        if (std::optional<QString> error = phoneError(phone, PhoneKind::any)) {
            return error;
        }
    }
    return std::nullopt;
}

Json body(const SupplierFormFields& fields, bool editing)
{
    Json out = Json::object();
    out["name"] = toStd(fields.name.trimmed());
    out["contact_name"] = supplierTextOrNull(fields.contact);
    const QString phone = fields.phone.trimmed();
    // A number that cannot be normalised would be sent as null, which is why problem must have
    // passed first.
    const std::optional<QString> normal = phone.isEmpty() ? std::nullopt : normalizePhone(phone, PhoneKind::any);
    out["phone"] = normal ? Json(toStd(*normal)) : Json();
    out["email"] = supplierTextOrNull(fields.email);
    out["gstin"] = supplierTextOrNull(fields.gstin.toUpper());
    out["payment_terms_days"] = termsDays(fields.terms).value_or(0);
    if (!editing) {
        out["address_line"] = supplierTextOrNull(fields.address);
        out["city"] = supplierTextOrNull(fields.city);
        // A GSTIN that names a state wins over whatever was picked.
        std::optional<QString> state = stateForGstin(fields.gstin);
        if (!state) {
            state = fields.chosenState;
        }
        out["state"] = state ? Json(toStd(*state)) : Json();
    } else {
        // A kept status wins over the switch, so saving another field of a "blocked" supplier
        // sends "blocked" back.
        const QString status = fields.keptStatus.value_or(fields.active ? QStringLiteral("active") : QStringLiteral("inactive"));
        out["status"] = toStd(status);
    }
    return out;
}

SupplierFormFields loaded(const Json& record)
{
    const detail::JsonReader r(record, "Supplier");
    SupplierFormFields f;
    f.name = r.optText("name").value_or(QString());
    f.contact = r.optText("contact_name").value_or(QString());
    f.phone = r.optText("phone").value_or(QString());
    f.email = r.optText("email").value_or(QString());
    f.gstin = r.optText("gstin").value_or(QString());
    const std::optional<qint64> days = r.optNumber("payment_terms_days", kMaxCount);
    f.terms = days ? QString::number(*days) : QStringLiteral("30");
    const std::optional<QString> status = r.optText("status");
    // A record without a status counts as active. So does "blocked", but the next check keeps its
    // text as well.
    f.active = status != QLatin1String("inactive");
    if (status && *status != QLatin1String("active") && *status != QLatin1String("inactive")) {
        f.keptStatus = status;
    }
    return f;
}

SupplierFormFields withActive(SupplierFormFields fields, bool active)
{
    fields.active = active;
    // Without this, body would go on sending the kept status and ignore the switch.
    fields.keptStatus.reset();
    return fields;
}

} // namespace pos::supplierform
