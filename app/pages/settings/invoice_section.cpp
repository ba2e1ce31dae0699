/*
 * Shows the tax and receipt settings in a read-only card. Two sources meet here: the stored
 * invoice settings and the tax mode this till bills with, which inForce lays over the stored one.
 * The card is filled from both when it is built, when the settings change and when the tax mode
 * changes, so each of those paths has to go through inForce to show the same thing.
 */
#include "pages/settings/invoice_section.h"

#include "features/cart/cart_providers.h"
#include "features/settings/settings_providers.h"
#include "pages/settings/settings_options.h"
#include "theme/text_style.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/seams/binding.h"
#include "widgets/settings/dropdown_setting.h"
#include "widgets/settings/settings_form_card.h"
#include "widgets/settings/switch_setting.h"
#include "widgets/settings/text_setting.h"
#include "widgets/settings/with_settings.h"

#include <QLabel>
#include <QVBoxLayout>

namespace pos {

namespace {

using InvoiceCard = SettingsFormCard<InvoiceSettings>;

// The callbacks hold the scope by reference, so it has to outlive the widgets made here. The
// reference v is used just for the starting values; each callback reads the draft again, so one
// change does not undo another.
QWidget* invoiceFields(DraftScope<InvoiceSettings>& d)
{
    // A read-only scope greys out the two switches and the rate drop-down. The receipt texts
    // further down are disabled whatever this says.
    const bool on = !d.readOnly();
    const InvoiceSettings& v = d.value();
    auto* body = new QWidget;
    auto* column = bareColumn(body, 18);
    auto* inclusive = new SwitchSetting(
        QStringLiteral("Prices include GST"),
        QStringLiteral("On: shelf prices already contain GST. Off: GST is added on top of the price at billing."),
        v.pricesIncludeTax, [&d](bool yes) { d.update(d.value().copyWith({.pricesIncludeTax = yes})); }, {}, on);
    inclusive->setObjectName(QStringLiteral("invoiceInclusive"));
    column->addWidget(inclusive);
    auto* rate = new DropdownSetting<int>(QStringLiteral("Default GST rate"), v.defaultGstPercent, gstRateOptions(),
        [&d](const int& percent) { d.update(d.value().copyWith({.defaultGstPercent = percent})); },
        {.hint = QStringLiteral("Not selected"),
            .help = QStringLiteral("For products without a rate of their own."),
            .enabled = on});
    rate->setObjectName(QStringLiteral("invoiceGstRate"));
    column->addWidget(rate);
    auto* roundOff = new SwitchSetting(
        QStringLiteral("Round off bill total"), QStringLiteral("Round the amount to pay to the nearest rupee."), v.roundOff,
        [&d](bool yes) { d.update(d.value().copyWith({.roundOff = yes})); }, {}, on);
    roundOff->setObjectName(QStringLiteral("invoiceRoundOff"));
    column->addWidget(roundOff);
    auto* paper = new QLabel(
        QStringLiteral("Paper, copies and printing after payment are set per till in Settings > Devices > Receipt printer."));
    paper->setWordWrap(true);
    AppTextStyles::muted().withSize(13).applyTo(paper);
    column->addWidget(paper);
    // The receipt texts come from the branch; shown, never typed here.
    auto* header = new TextSetting(QStringLiteral("Receipt header"), v.receiptHeader, {},
        {.help = QStringLiteral("Shown at the top of every receipt. Set in the portal: Settings > Branches."), .enabled = false});
    header->setObjectName(QStringLiteral("invoiceHeader"));
    auto* footer = new TextSetting(QStringLiteral("Receipt footer"), v.receiptFooter, {},
        {.help = QStringLiteral("For example a thank-you note or return policy. Set in the portal: Settings > Branches."),
            .enabled = false,
            .maxLines = 2});
    footer->setObjectName(QStringLiteral("invoiceFooter"));
    // Errors are looked up by the keys "header" and "footer", so a validator has to use these same
    // names for its messages to land under the right field.
    d.follow([header, footer](const DraftScope<InvoiceSettings>& s) {
        header->setError(s.error(QStringLiteral("header")));
        footer->setError(s.error(QStringLiteral("footer")));
    });
    column->addWidget(header);
    column->addWidget(footer);
    return body;
}

} // namespace

// Returns a copy with one field replaced. If the stored settings say prices include tax and the
// till's mode says they do not, the result says they do not, and rate, rounding and texts stay as
// stored.
InvoiceSettings InvoiceSection::inForce(const InvoiceSettings& shown, bool pricesIncludeTax)
{
    return shown.copyWith({.pricesIncludeTax = pricesIncludeTax});
}

QString InvoiceSection::officeNote()
{
    return QStringLiteral("Set in the office (Torv portal). Billing uses the tax mode shown here, which this till receives "
                          "with its setup.");
}

InvoiceSection::InvoiceSection(ProviderContainer& container, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("invoiceSection"));
    auto* column = bareColumn(this);
    // Read-only for everybody: a change saved here would live in memory and
    // be read by nothing, so it would be a save reported that did nothing.
    const std::shared_ptr<PricesIncludeTaxNotifier> taxMode = container.read(pricesIncludeTaxProvider);
    // Both functions share ownership of the tax mode notifier and ask for its state when they run,
    // not when they are made. A card built late therefore starts with the mode of that moment.
    auto* gate = withSettings(
        container,
        [taxMode](const AppSettings& s) -> QWidget* {
            InvoiceCard::Params p;
            p.title = QStringLiteral("Invoice & GST");
            p.subtitle = QStringLiteral("Tax handling and how the bill and receipt are printed.");
            p.scope = SettingScope::backend;
            p.value = inForce(s.invoice, taxMode->state());
            // No save function is set, which fits a card that cannot be edited.
            p.editable = false;
            p.note = officeNote();
            p.builder = invoiceFields;
            return new InvoiceCard(std::move(p));
        },
        [taxMode](QWidget* card, const AppSettings& s) {
            // New settings carry their own tax flag. Passing them on unchanged would put that flag
            // back on the switch in place of the one billing uses.
            static_cast<InvoiceCard*>(card)->setValue(inForce(s.invoice, taxMode->state()));
        });
    column->addWidget(gate);
    // The terminal's tax mode changes with a sync: the switch follows it.
    bindState(this, container, pricesIncludeTaxProvider, [gate, &container](bool includesTax) {
        // withSettings returns a plain widget, and the cast relies on it being the gate that holds
        // the card.
        auto* settings = static_cast<SettingsGate*>(gate);
        const AsyncState<AppSettings>& state = container.read(settingsControllerProvider)->state();
        // The tax mode can change before the settings are loaded, when there is no card or no
        // value yet. Skipping that change loses nothing, because the card reads the current mode
        // when it is built.
        if (settings->section() && state.value) {
            static_cast<InvoiceCard*>(settings->section())->setValue(inForce(state.value->invoice, includesTax));
        }
    });
}

} // namespace pos
