#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace pos {

// One GST state code of the bill and the state's name as printed.
struct BillState {
    QString code; // two characters, "01" to "97"
    QString name;
};

// The GST state codes, in code order ("25" and "28" no longer exist).
const QList<BillState>& billStateNames();

// The printed name of a code, or none when the table has no such code.
std::optional<QString> billStateName(const QString& code);

// The state code of a well-formed GSTIN (trimmed, any case); none when the
// text is not a GSTIN or its first two characters are not a known code.
// The check character is not verified.
std::optional<QString> gstStateCode(const std::optional<QString>& gstin);

// The state code of a state name typed in the branch details, or of a code
// itself: case, spacing, punctuation and "&" against "and" do not matter.
std::optional<QString> stateCodeFor(const std::optional<QString>& state);

} // namespace pos
