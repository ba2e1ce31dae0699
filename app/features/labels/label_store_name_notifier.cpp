/*
 * Publishes the store name for labels, worked out once on construction and again on every change
 * of the terminal configuration.
 */
#include "features/labels/label_store_name_notifier.h"

namespace pos {

const Provider<LabelStoreNameNotifier> labelStoreNameProvider{
    "labelStoreNameProvider",
    [](ProviderContainer& c) { return std::make_shared<LabelStoreNameNotifier>(c.read(terminalConfigProvider)); },
};

LabelStoreNameNotifier::LabelStoreNameNotifier(std::shared_ptr<TerminalConfigNotifier> config) : m_config(std::move(config))
{
    connect(m_config.get(), &Notifier::changed, this, &LabelStoreNameNotifier::follow);
    follow();
}

QString LabelStoreNameNotifier::nameOf(const std::optional<TerminalConfig>& terminal)
{
    if (!terminal) {
        return {};
    }
    // An empty legal name counts as missing, so the tenant name is used then too.
    if (terminal->legalName && !terminal->legalName->isEmpty()) {
        return *terminal->legalName;
    }
    return terminal->tenantName;
}

void LabelStoreNameNotifier::follow()
{
    // Two optionals are nested here: no value yet and no stored row both come out as "".
    const auto& row = m_config->state().value;
    QString next = nameOf(row ? *row : std::nullopt);
    if (next != state()) {
        setState(std::move(next));
    }
}

} // namespace pos
