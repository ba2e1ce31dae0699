#pragma once

#include "utils/json_fwd.h"

#include <QString>
#include <optional>

namespace pos {

// What the supplier form holds, as typed.
struct SupplierFormFields {
    QString name;
    QString contact;
    QString phone;
    QString email;
    QString gstin;
    QString terms = QStringLiteral("30");
    QString address; // add only
    QString city; // add only
    std::optional<QString> chosenState; // add only, when the GSTIN gives none
    bool active = true; // change only
    // A loaded status the switch cannot show ("blocked"): sent back as it
    // came until the cashier moves the switch.
    std::optional<QString> keptStatus;
};

namespace supplierform {

// The first check that fails, in the form's order: the name, the payment
// terms, the phone.
std::optional<QString> problem(const SupplierFormFields& fields);

// The whole number of days in the terms field, 0 to 365; none otherwise.
std::optional<int> termsDays(const QString& text);

// The body of the write: all keys always (empty optional fields as JSON
// null, so a change clears them); the address and the state only on add,
// the status only on change. Call after problem() found none.
Json body(const SupplierFormFields& fields, bool editing);

// The fields filled from a supplier record; the address and the state are
// not edited here. A key of the wrong type fails with a
// RecordFormatException and changes nothing.
SupplierFormFields loaded(const Json& record);

// The switch moved: the kept status goes.
SupplierFormFields withActive(SupplierFormFields fields, bool active);

} // namespace supplierform

} // namespace pos
