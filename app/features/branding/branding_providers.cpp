/*
 * Derives two narrow states from the terminal row, the branding and the logo path, and builds the
 * logo cache on the same database. Both notifiers connect to the row's notifier and then call
 * follow() once themselves, so a row already loaded counts from the start. Each compares before it
 * sets, so a row change that leaves its own value alone is not announced.
 */
#include "features/branding/branding_providers.h"

#include "core/db/db_provider.h"
#include "core/providers/clock_provider.h"

namespace pos {

namespace {

PosBranding brandingOf(const std::optional<QString>& text)
{
    // No text and unreadable text end alike, in a default-made PosBranding.
    if (!text) {
        return {};
    }
    try {
        return PosBranding::fromJsonString(*text);
    } catch (const std::exception&) {
        // Only the till writes this text; an unreadable one shows the
        // default branding rather than nothing.
        return {};
    }
}

} // namespace

BrandingNotifier::BrandingNotifier(std::shared_ptr<TerminalConfigNotifier> config) :
    StateNotifier<PosBranding>(PosBranding{}), m_config(std::move(config))
{
    connect(m_config.get(), &Notifier::changed, this, &BrandingNotifier::follow);
    follow();
}

void BrandingNotifier::follow()
{
    const auto& state = m_config->state();
    if (!state.hasValue() || state.hasError()) {
        return;
    }
    std::optional<QString> text;
    // The value is itself optional: loaded but empty means there is no row, and the text stays
    // none.
    if (*state.value) {
        text = (*state.value)->brandingJson;
    }
    // Compared before parsing, so other changes of the row cost no JSON work. m_known is needed
    // because m_text starts as none, which is also a real result.
    if (m_known && text == m_text) {
        return;
    }
    m_known = true;
    m_text = std::move(text);
    PosBranding next = brandingOf(m_text);
    // Different text can still parse to equal branding, for instance when only the spacing
    // changed.
    if (!(next == this->state())) {
        setState(std::move(next));
    }
}

LogoPathNotifier::LogoPathNotifier(std::shared_ptr<TerminalConfigNotifier> config) :
    StateNotifier<std::optional<QString>>(std::nullopt), m_config(std::move(config))
{
    connect(m_config.get(), &Notifier::changed, this, &LogoPathNotifier::follow);
    follow();
}

void LogoPathNotifier::follow()
{
    const auto& state = m_config->state();
    if (!state.hasValue() || state.hasError()) {
        return;
    }
    std::optional<QString> path;
    if (*state.value) {
        path = (*state.value)->logoPath;
    }
    if (path != this->state()) {
        setState(std::move(path));
    }
}

const Provider<BrandingNotifier> brandingProvider{
    "brandingProvider",
    [](ProviderContainer& c) { return std::make_shared<BrandingNotifier>(c.read(terminalConfigProvider)); },
};

const Provider<LogoPathNotifier> brandLogoPathProvider{
    "brandLogoPathProvider",
    [](ProviderContainer& c) { return std::make_shared<LogoPathNotifier>(c.read(terminalConfigProvider)); },
};

const Provider<BrandLogoCache> brandLogoCacheProvider{
    "brandLogoCacheProvider",
    [](ProviderContainer& c) {
        std::shared_ptr<AppDb> db = c.read(dbProvider);
        // Shares ownership with db but points at its config store side, so the cache keeps the
        // database alive.
        return std::make_shared<BrandLogoCache>(std::shared_ptr<TerminalConfigStore>(db, db.get()), BrandLogoCache::defaultDir,
            BrandLogoCache::downloads(*c.read(clockProvider)));
    },
};

} // namespace pos
