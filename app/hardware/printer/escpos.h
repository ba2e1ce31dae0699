#pragma once

#include "features/receipts/receipt_item.h"
#include "hardware/printer/mono_image.h"

#include <QByteArray>
#include <QList>

#include <optional>

namespace pos {

// ESC/POS bytes for thermal receipt printers.

// Printable dots per line of the two roll papers.
inline constexpr int kDots58mm = 384;
inline constexpr int kDots80mm = 576;

// One print job: the drawer kick first when asked (once), then each copy
// (1 to 3) from initialisation to the cut. `charsPerLine` is the width the
// layout used; wider than the paper takes in the standard font, the
// printer's small font is selected so lines do not wrap.
QByteArray escposReceipt(const QList<RItem>& items, int copies, int paperDots, const std::optional<MonoImage>& logo,
    bool openDrawer, int charsPerLine);

// Text as printable ASCII: the rupee sign as "Rs.", curly quotes, dashes and
// "×" as their plain forms, anything else outside 32-126 as one "?" per
// code point.
QByteArray escposText(const QString& text);

// Pulses both drawer connector pins (2, then 5): 50 ms on, 500 ms off.
QByteArray escposDrawerKick();

} // namespace pos
