#pragma once

#include "core/db/terminal_config_provider.h"
#include "core/providers/notifier.h"
#include "core/providers/provider_container.h"
#include "features/branding/brand_logo_cache.h"
#include "models/transfer/pos_branding.h"

#include <memory>
#include <optional>

namespace pos {

// The business's branding from the terminal row's branding_json. Follows
// only that text; while the row loads or fails it keeps the last text, and
// without a row it gives the default branding.
class BrandingNotifier final : public StateNotifier<PosBranding> {
    Q_OBJECT
public:
    explicit BrandingNotifier(std::shared_ptr<TerminalConfigNotifier> config);

private:
    void follow();

    std::shared_ptr<TerminalConfigNotifier> m_config;
    std::optional<QString> m_text;
    bool m_known = false;
};

// The cached logo file's path from the terminal row's logo_path; none
// without a row or without a cached logo.
class LogoPathNotifier final : public StateNotifier<std::optional<QString>> {
    Q_OBJECT
public:
    explicit LogoPathNotifier(std::shared_ptr<TerminalConfigNotifier> config);

private:
    void follow();

    std::shared_ptr<TerminalConfigNotifier> m_config;
};

extern const Provider<BrandingNotifier> brandingProvider;
extern const Provider<LogoPathNotifier> brandLogoPathProvider;
extern const Provider<BrandLogoCache> brandLogoCacheProvider;

} // namespace pos
