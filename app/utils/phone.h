#pragma once

#include <QString>

#include <optional>

namespace pos {

// Which numbers a phone field accepts. Only the supplier form takes `any`.
enum class PhoneKind {
    mobile, // Indian mobile numbers only
    any, // an Indian mobile number, or a landline with its STD code
};

// "PhoneKind.mobile", "PhoneKind.any".
QString toString(PhoneKind kind);

// Empty when the typed number is an acceptable Indian number of the kind,
// else the sentence to show under the field. Callers check blank optional
// fields themselves; a blank text here is refused.
std::optional<QString> phoneError(const QString& text, PhoneKind kind = PhoneKind::mobile);

// The one stored and sent form, "+91" and the national number without
// spaces, when phoneError accepts the text; else empty.
std::optional<QString> normalizePhone(const QString& text, PhoneKind kind = PhoneKind::mobile);

} // namespace pos
