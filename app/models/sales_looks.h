#pragma once

#include "models/status_look.h"

#include <QString>

namespace pos {

// Pills of the sales history; a code no table knows shows as itself in
// slate.
StatusLook orderStatusLook(const QString& status);
// For an order's payment status and for each payment's status.
StatusLook paymentStatusLook(const QString& status);
// "Other" for a code it does not know.
QString paymentMethodLabel(const QString& method);
// Where a bill was made: "Counter", "Website", "WhatsApp", else the code.
QString channelLabel(const QString& channel);

} // namespace pos
