#pragma once

#include "models/status_look.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace pos {

// The reason codes a return may give, in the order the return dialog
// offers them.
QStringList reasonCodes();
// "Other" for a code it does not know.
QString reasonLabel(const QString& code);
// "—" for none or a code it does not know.
QString refundModeLabel(const std::optional<QString>& code);
// The pill of a till return; an exchange done reads "Exchanged".
StatusLook returnStatusLook(const QString& status, const QString& kind);

} // namespace pos
