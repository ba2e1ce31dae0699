/*
 * Builds sample settings cards by name for the screenshot tool. A single map ties each name to the
 * function that makes its widget, and both the list of names and the lookup read it, so a new card
 * needs just one entry there. The form card edits a draft of a business profile whose save stores
 * nothing, and the info card shows fixed facts. Both are wrapped in the same margin.
 */
#include "settings_gallery.h"

#include "features/settings/mock_settings_repository.h"
#include "theme/app_icons.h"
#include "widgets/settings/dropdown_setting.h"
#include "widgets/settings/info_row.h"
#include "widgets/settings/settings_dates.h"
#include "widgets/settings/settings_form_card.h"
#include "widgets/settings/settings_info_card.h"
#include "widgets/settings/switch_setting.h"
#include "widgets/settings/text_setting.h"
#include "widgets/settings/two_up.h"

#include <QVBoxLayout>
#include <functional>
#include <map>

namespace pos {

namespace {

// The layout makes the inner widget a child of the new one. The result has no parent, so it
// belongs to the caller.
QWidget* padded(QWidget* inner)
{
    auto* out = new QWidget;
    auto* column = new QVBoxLayout(out);
    column->setContentsMargins(24, 24, 24, 24);
    column->addWidget(inner);
    return out;
}

// A business profile card of the sample shop, every kind of row in it.
QWidget* settingsFormCard()
{
    const AppSettings defaults = MockSettingsRepository::defaults();
    SettingsFormCard<BusinessProfile>::Params p;
    p.title = QStringLiteral("Business Profile");
    p.subtitle = QStringLiteral("How your shop appears on bills and receipts.");
    p.scope = SettingScope::backend;
    p.value = defaults.business;
    p.validate = [](const BusinessProfile& b) { return b.validate(); };
    // Completes at once and stores nothing, so saving succeeds without a backend.
    p.onSave = [](BusinessProfile) -> QCoro::Task<void> { co_return; };
    // The rows keep a reference to the draft in their callbacks, so the draft has to live as long
    // as they do.
    p.builder = [](DraftScope<BusinessProfile>& d) -> QWidget* {
        auto* out = new QWidget;
        auto* column = new QVBoxLayout(out);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(18);
        // Makes a text row bound to one field. The key finds the field's error, and change turns
        // the typed text into a whole new profile that replaces the draft. Both are captured by
        // value, because the callbacks run long after this call has returned.
        const auto text = [&d](const QString& label, const QString& value, const QString& key,
                              std::function<BusinessProfile(const QString&)> change, bool required = false) {
            auto* row = new TextSetting(
                label, value, [&d, change](const QString& t) { d.update(change(t)); },
                TextSetting::Options{.required = required, .help = {}, .error = d.error(key)});
            // The options above set just the first error. Following the draft keeps the row's
            // error in step as the draft changes.
            d.follow([row, key](const DraftScope<BusinessProfile>& s) { row->setError(s.error(key)); });
            return row;
        };
        // Supplies the starting texts. The change callbacks read d.value() afresh instead, so an
        // edit builds on earlier ones: a phone number typed after a new name is copied into a
        // profile that already has that name.
        const BusinessProfile& b = d.value();
        column->addWidget(new TwoUp(text(
                                        QStringLiteral("Business name"), b.name, "name",
                                        [&d](const QString& t) { return d.value().copyWith({.name = t}); }, true),
            text(
                QStringLiteral("GSTIN"), b.gstin, "gstin", [&d](const QString& t) { return d.value().copyWith({.gstin = t}); },
                true)));
        column->addWidget(text(QStringLiteral("Address"), b.address, "address",
            [&d](const QString& t) { return d.value().copyWith({.address = t}); }));
        column->addWidget(new TwoUp(
            text(QStringLiteral("Phone"), b.phone, "phone", [&d](const QString& t) { return d.value().copyWith({.phone = t}); }),
            text(
                QStringLiteral("Email"), b.email, "email", [&d](const QString& t) { return d.value().copyWith({.email = t}); })));
        // Starts with no choice, so the hint has a place to show. This row and the switch below
        // are not tied to the draft, and their callbacks do nothing.
        column->addWidget(new DropdownSetting<int>(QStringLiteral("Default GST rate"), std::nullopt,
            {{5, QStringLiteral("5%")}, {12, QStringLiteral("12%")}, {18, QStringLiteral("18%")}}, [](const int&) {},
            {.hint = QStringLiteral("Choose a rate"), .help = QStringLiteral("Used for new products")}));
        column->addWidget(new SwitchSetting(
            QStringLiteral("Round off totals"), QStringLiteral("To the nearest rupee"), true, [](bool) {},
            appIcon(AppIcon::percent)));
        return out;
    };
    auto* card = new SettingsFormCard<BusinessProfile>(std::move(p));
    return padded(card);
}

// Lists name and value pairs as rows in a card with the live scope.
QWidget* settingsInfoCard()
{
    auto* rows = new QWidget;
    auto* column = new QVBoxLayout(rows);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // A fixed time keeps the card the same from run to run. The last sync is worded from 09:05 as
    // seen an hour later, at 10:05, and not from the clock.
    const QDateTime paired(QDate(2026, 3, 2), QTime(9, 5));
    const std::vector<std::pair<QString, QString>> facts{
        {QStringLiteral("App version"), QStringLiteral("1.4.0")},
        {QStringLiteral("Branch"), QStringLiteral("MG Road")},
        {QStringLiteral("Terminal"), QStringLiteral("Counter 1 (T1)")},
        {QStringLiteral("Terminal ID"), QStringLiteral("3f6c1a52-7d0e-4b8f-9a61-0c2d5e8b7f14")},
        {QStringLiteral("Paired"), formatDateTime(paired)},
        {QStringLiteral("Last synced"), formatLastSynced(paired, paired.addSecs(3600))},
        {QStringLiteral("Backend"), QStringLiteral("https://api.example.in/api/v1")},
    };
    for (const auto& [label, value] : facts) {
        column->addWidget(new InfoRow(label, value));
    }
    // Takes up the spare height, so the rows stay together at the top.
    column->addStretch(1);
    return padded(new SettingsInfoCard(SettingScope::live, rows));
}

// Built on the first call and kept from then on. Being a std::map it is sorted by name, which is
// also the order in which settingsGalleryNames lists the cards.
const std::map<QString, std::function<QWidget*()>>& settingsMakers()
{
    static const std::map<QString, std::function<QWidget*()>> all{
        {QStringLiteral("settings-form-card"), settingsFormCard},
        {QStringLiteral("settings-info-card"), settingsInfoCard},
    };
    return all;
}

} // namespace

QStringList settingsGalleryNames()
{
    QStringList names;
    for (const auto& [name, make] : settingsMakers()) {
        names << name;
    }
    return names;
}

// Makes a new widget on each call, without a parent, so the caller has to delete it or give it
// one.
QWidget* makeSettingsGalleryWidget(const QString& name)
{
    const auto it = settingsMakers().find(name);
    return it == settingsMakers().end() ? nullptr : it->second();
}

} // namespace pos
