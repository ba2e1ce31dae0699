/*
 * Decides what the detail pane shows and keeps the page's refreshes from nesting. showDetail and
 * the watch of the record's read turn what happened into an event and facts; drawFor picks the
 * drawing from these and the page's rules, touching no widget. refresh does nothing until start
 * has been called.
 */
#include "widgets/page/list_detail_body.h"

#include "core/providers/clock_provider.h"
#include "widgets/cards/app_card.h"
#include "widgets/page/select_prompt_card.h"

namespace pos {

ListDetailBody::Draw ListDetailBody::drawFor(const DetailRules& rules, Event event, const Facts& facts)
{
    switch (event) {
    case Event::none:
        return rules.keepPrompt ? Draw::keptPrompt : Draw::prompt;
    case Event::shown:
        return rules.standInFirst && facts.hasStandIn ? Draw::standIn : Draw::nothing;
    case Event::again:
        switch (rules.again) {
        case DetailRules::Again::nothing:
            return Draw::nothing;
        case DetailRules::Again::redraw:
            // Treated as if the read had just come, so a read like the last one drawn still leaves
            // the pane alone.
            return drawFor(rules, facts.hasRead ? Event::read : Event::unread, facts);
        case DetailRules::Again::changedStandIn:
            // Once a read has been drawn, the list's entry no longer replaces it.
            return !facts.readDrawn && facts.hasStandIn && !facts.sameStandIn ? Draw::standIn : Draw::nothing;
        }
        return Draw::nothing;
    case Event::read:
        return facts.sameRead ? Draw::nothing : Draw::read;
    case Event::unread:
        switch (rules.unread) {
        case DetailRules::Unread::prompt:
            return Draw::prompt;
        case DetailRules::Unread::keptPrompt:
            return Draw::keptPrompt;
        case DetailRules::Unread::standIn:
            return facts.hasStandIn ? Draw::standIn : Draw::nothing;
        case DetailRules::Unread::nothing:
            return Draw::nothing;
        }
        return Draw::nothing;
    }
    return Draw::nothing;
}

ListDetailBody::ListDetailBody(QWidget* page, ProviderContainer& container, Params params) :
    QObject(page),
    m_container(container),
    m_name(params.name),
    m_prompt(params.prompt),
    m_rules(params.rules),
    m_refresh(std::move(params.refresh)),
    m_typed(*container.read(clockProvider), page, std::move(params.onQuery))
{
    // Filled in before the panes are moved from, so the page opens on the prompt.
    params.panes.second = selectPromptCard(m_prompt, m_name);
    m_panes = WideOrStacked::fillPage(page, std::move(params.panes), m_name + QStringLiteral("Body"), params.statusBar);
}

void ListDetailBody::start()
{
    m_started = true;
    refresh();
}

void ListDetailBody::refresh()
{
    if (!m_started) {
        return; // still being made
    }
    // Binding a list calls back at once; that turn is folded into this one.
    if (m_refreshing) {
        m_again = true;
        return;
    }
    m_refreshing = true;
    // However many changes arrive during one pass, they cost a single further pass. The page's
    // refresh must settle: one that changed what it watches on every pass would keep this loop
    // running.
    do {
        m_again = false;
        m_refresh();
    } while (m_again);
    m_refreshing = false;
}

void ListDetailBody::showNone()
{
    // Ends the watch before its data is reset, as its callback reads m_drawn. The pointer turns
    // null, so showing the same id later starts afresh.
    delete m_hold;
    m_drawn.reset();
    showPrompt(drawFor(m_rules, Event::none, {}) == Draw::keptPrompt);
}

void ListDetailBody::showPrompt(bool kept)
{
    QWidget* shown = m_panes->second();
    // The prompt is recognised by its object name, so a card of the page's own must not use that
    // name.
    if (kept && shown && shown->objectName() == m_name + QStringLiteral("SelectCard")) {
        return;
    }
    m_panes->setSecond(selectPromptCard(m_prompt, m_name));
}

} // namespace pos
