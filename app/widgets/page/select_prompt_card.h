#pragma once

#include <QString>

namespace pos {

class AppCard;

// The card a list-and-detail page shows beside its list while nothing is
// chosen: "Select a customer", centred and muted. The label is named
// `<name>SelectPrompt` and the card `<name>SelectCard`.
AppCard* selectPromptCard(const QString& text, const QString& name);

} // namespace pos
