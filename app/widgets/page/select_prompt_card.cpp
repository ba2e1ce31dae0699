/*
 * Builds a card around one wrapped-in label and returns it for the caller to place; the name
 * "orders" gives the object names ordersSelectPrompt and ordersSelectCard.
 */
#include "widgets/page/select_prompt_card.h"

#include "theme/text_style.h"
#include "widgets/cards/app_card.h"

#include <QLabel>

namespace pos {

AppCard* selectPromptCard(const QString& text, const QString& name)
{
    auto* label = new QLabel(text);
    label->setObjectName(name + QStringLiteral("SelectPrompt"));
    label->setAlignment(Qt::AlignCenter);
    AppTextStyles::muted().withSize(14).applyTo(label);
    auto* card = new AppCard(label);
    card->setObjectName(name + QStringLiteral("SelectCard"));
    return card;
}

} // namespace pos
