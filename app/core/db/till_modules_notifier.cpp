#include "core/db/till_modules_notifier.h"

#include "utils/record_format_exception.h"

namespace pos {

namespace {

TillModules modulesOf(const std::optional<QString>& text)
{
    if (!text) {
        return {};
    }
    try {
        return TillModules::fromJsonString(*text);
    } catch (const std::exception&) {
        // Only the till writes this text; an unreadable one switches
        // nothing off rather than hiding screens.
        return {};
    }
}

} // namespace

TillModulesNotifier::TillModulesNotifier(std::shared_ptr<TerminalConfigNotifier> config) :
    StateNotifier<TillModules>(TillModules{}), m_config(std::move(config))
{
    connect(m_config.get(), &Notifier::changed, this, &TillModulesNotifier::follow);
    follow();
}

void TillModulesNotifier::follow()
{
    const auto& state = m_config->state();
    // Loading or failed: keep the last row's text.
    if (!state.hasValue() || state.hasError()) {
        return;
    }
    std::optional<QString> text;
    if (*state.value) {
        text = (*state.value)->modulesJson;
    }
    if (text == m_text) {
        return;
    }
    m_text = std::move(text);
    setState(modulesOf(m_text));
}

} // namespace pos
