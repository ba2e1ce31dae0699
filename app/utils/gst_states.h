#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace pos {

// One GST state code (the first two digits of a GSTIN) and the state or
// union territory it stands for.
struct BillState {
    QString code; // two characters, "01" to "97"
    QString name;

    friend bool operator==(const BillState&, const BillState&) = default;
};

// The one table of GST state codes, in code order ("25" and "28" no longer
// exist). Bills print every entry.
const QList<BillState>& billStateNames();

// The entries a form offers: the bill table without "97" (Other Territory),
// which no registered business is in. Code order.
const QList<BillState>& gstStateNames();
// Their names in ascending text order, as a state picker lists them.
const QStringList& gstStateNamesSorted();

// The printed name of a code, or none when the table has no such code.
std::optional<QString> billStateName(const QString& code);

// Whether the text, exactly as given, has the shape of a GSTIN: two digits,
// five capitals, four digits, a capital, 1-9 or a capital, "Z", a digit or
// capital. The check character is not verified.
bool isGstinShaped(const QString& text);

// The state code of a well-formed GSTIN (trimmed, any case); none when the
// text is not a GSTIN or its first two characters are not a known code.
std::optional<QString> gstStateCode(const std::optional<QString>& gstin);

// A form's state of a GSTIN (trimmed, any case): the name of its code in
// the form entries; none when it is not a GSTIN or the code is not one.
std::optional<QString> stateForGstin(const QString& gstin);

// The state code of a state name typed in the branch details, or of a code
// itself: case, spacing, punctuation and "&" against "and" do not matter.
std::optional<QString> stateCodeFor(const std::optional<QString>& state);

} // namespace pos
