#pragma once

namespace pos {

// The look of a status, a message or a pill, as a value the base layer can
// hold; the theme turns it into colours (toneColor).
enum class Tone {
    Neutral, // slate: drafts, inactive, no state
    Info, // blue: cash, purchases, regular customers
    Success, // green: paid, in stock, online
    Warning, // amber: partial, low stock, adjustments
    Danger, // red: refused, out of stock, errors
    Brand, // the shop's own primary colour
    Attention, // orange: pending, offline, an open balance
    Accent, // violet: transfers, new customers
};

} // namespace pos
