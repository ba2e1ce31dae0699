/*
 * Builds the sync form as a card that edits a draft of SyncSettings. withSettings() creates the
 * card from the current settings and hands later ones to its setValue(). syncFields() fills it
 * with controls that each write a changed copy into the draft, and onSave passes the draft to the
 * settings controller. The connection facts and "Sync now" sit in the same card but use providers
 * of their own and leave the draft alone.
 */
#include "pages/settings/sync_section.h"

#include "core/providers/clock_provider.h"
#include "features/settings/settings_providers.h"
#include "pages/settings/settings_options.h"
#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "theme/brand_x.h"
#include "utils/day_turn_timer.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/controls/busy_button.h"
#include "widgets/seams/action_runner.h"
#include "widgets/seams/binding.h"
#include "widgets/settings/dropdown_setting.h"
#include "widgets/settings/info_row.h"
#include "widgets/settings/settings_dates.h"
#include "widgets/settings/settings_form_card.h"
#include "widgets/settings/switch_setting.h"
#include "widgets/settings/with_settings.h"

#include <QFrame>
#include <QVBoxLayout>

namespace pos {

namespace {

using SyncCard = SettingsFormCard<SyncSettings>;

// The connection facts under the switches, following each new set.
QWidget* syncFacts(ProviderContainer& container)
{
    auto* facts = new QWidget;
    facts->setObjectName(QStringLiteral("syncFacts"));
    auto* column = bareColumn(facts, 0);
    auto* last = new InfoRow(QStringLiteral("Last synced"), {});
    last->setObjectName(QStringLiteral("syncLastSynced"));
    auto* waiting = new InfoRow(QStringLiteral("Waiting to upload"), {});
    waiting->setObjectName(QStringLiteral("syncWaiting"));
    auto* connection = new InfoRow(QStringLiteral("Connection"), {});
    connection->setObjectName(QStringLiteral("syncConnection"));
    auto* server = new InfoRow(QStringLiteral("Server"), {});
    server->setObjectName(QStringLiteral("syncServer"));
    auto* problem = new InfoRow(QStringLiteral("Last sync problem"), {});
    problem->setObjectName(QStringLiteral("syncProblem"));
    for (QWidget* row : {last, waiting, connection, server, problem}) {
        column->addWidget(row);
    }
    std::shared_ptr<Clock> clock = container.read(clockProvider);
    // Kept for the turn of the day, when "Today, 11:50 PM" becomes a date.
    auto lastSyncedAt = std::make_shared<std::optional<QDateTime>>();
    // A child of `facts`, like the row it writes to, so the two go together. It formats the stored
    // time again, as no new connection info need arrive at midnight.
    new DayTurnTimer(clock, [last, clock, lastSyncedAt] { last->setValue(formatLastSynced(*lastSyncedAt, clock->now())); }, facts);
    // Captures by value: the row pointers and shared pointers are locals that end with this
    // function, while the binding lives on.
    bindState(facts, container, connectionInfoProvider, [=](const ConnectionInfo& info) {
        *lastSyncedAt = info.lastSyncedAt;
        last->setValue(formatLastSynced(info.lastSyncedAt, clock->now()));
        waiting->setValue(QString::number(info.pending));
        connection->setValue(info.online ? QStringLiteral("Online") : QStringLiteral("Offline"));
        server->setValue(info.backendUrl);
        problem->setValue(info.lastError.value_or(QString()));
        // Without an error the row is emptied and hidden, so an earlier problem does not linger.
        problem->setVisible(info.lastError.has_value());
    });
    return facts;
}

QWidget* syncFields(ProviderContainer& container, DraftScope<SyncSettings>& d)
{
    // Serves for the controls' first values. The callbacks ask d.value() again instead: turning
    // Website Sync off and then Auto Sync off must keep both changes, which a copy made from the
    // first value would not. They hold `d` by reference, so the scope has to outlive the controls.
    const SyncSettings& v = d.value();
    auto* body = new QWidget;
    auto* column = bareColumn(body, 14);
    auto* website = new SwitchSetting(
        QStringLiteral("Website Sync"), QStringLiteral("Sync products, stock, orders and customers with your website."),
        v.websiteSync, [&d](bool on) { d.update(d.value().copyWith({.websiteSync = on})); }, appIcon(AppIcon::globe));
    website->setObjectName(QStringLiteral("syncWebsite"));
    auto* offline = new SwitchSetting(
        QStringLiteral("Offline Mode"), QStringLiteral("Allow billing and working offline when internet is not available."),
        v.offlineMode, [&d](bool on) { d.update(d.value().copyWith({.offlineMode = on})); }, appIcon(AppIcon::wifi));
    offline->setObjectName(QStringLiteral("syncOffline"));
    auto* autoSync = new SwitchSetting(
        QStringLiteral("Auto Sync"), QStringLiteral("Automatically sync data with the backend."), v.autoSync,
        [&d](bool on) { d.update(d.value().copyWith({.autoSync = on})); }, appIcon(AppIcon::cloudSync));
    autoSync->setObjectName(QStringLiteral("syncAuto"));
    auto* every = new DropdownSetting<int>(QStringLiteral("Sync every"), v.intervalMinutes, syncIntervalOptions(),
        [&d](const int& minutes) { d.update(d.value().copyWith({.intervalMinutes = minutes})); },
        {.hint = QStringLiteral("Not selected"), .enabled = v.autoSync});
    every->setObjectName(QStringLiteral("syncEvery"));
    // Follows the draft, not the saved settings, so the interval can be chosen as soon as Auto
    // Sync is switched on. Switching it off disables the choice but leaves intervalMinutes as it
    // was.
    d.follow([every](const DraftScope<SyncSettings>& s) { every->setChoosable(s.value().autoSync); });
    // The type is spelled out because the switches and the dropdown are different classes, from
    // which a bare braced list could not deduce one element type.
    for (QWidget* w : std::initializer_list<QWidget*>{website, offline, autoSync, every}) {
        column->addWidget(w);
    }
    auto* rule = new QFrame;
    rule->setFixedHeight(1);
    rule->setStyleSheet(QStringLiteral("background: %1;").arg(AppColors::css(AppColors::border())));
    column->addWidget(rule);
    column->addWidget(syncFacts(container));

    // Runs a real cycle; its outcome shows in the facts above, not here.
    auto* now = new BusyButton(QStringLiteral("Sync now"), true);
    now->setObjectName(QStringLiteral("syncNow"));
    now->setMinimumHeight(44);
    now->setMaximumWidth(220);
    followBrand(now, [now](const BrandColors&) { now->setIcon(tintedIcon(appIcon(AppIcon::cloudSync), AppColors::card(), 18)); });
    // The runner is the button's child and also the context of the connection below, so clicks
    // stop reaching it once the button is gone.
    auto* runner = new ActionRunner(now);
    runner->showBusyOn(now);
    // The shared pointer is copied into the task, which keeps the callable alive while it runs.
    std::shared_ptr<SyncNow> syncNow = container.read(syncNowProvider);
    QObject::connect(now, &QPushButton::clicked, runner, [runner, syncNow] { runner->run([syncNow] { return (*syncNow)(); }); });
    column->addWidget(now, 0, Qt::AlignLeft);
    return body;
}

} // namespace

SyncSection::SyncSection(ProviderContainer& container, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("syncSection"));
    auto* column = bareColumn(this);
    // The update callback at the end casts the widget to SyncCard without a check, so the first
    // callback must go on returning exactly that type.
    column->addWidget(withSettings(
        container,
        [&container](const AppSettings& s) -> QWidget* {
            SyncCard::Params p;
            p.title = QStringLiteral("Sync");
            p.subtitle = QStringLiteral("How this till shares data with the Torv backend.");
            p.scope = SettingScope::device;
            p.value = s.sync;
            p.editable = true;
            // Replaces just the sync part of the settings that apply() passes in, so changes made
            // to other sections since the card was built are kept. The container is held by
            // reference and must outlive the card.
            p.onSave = [&container](SyncSettings v) {
                return container.read(settingsControllerProvider)->apply([v](const AppSettings& all) {
                    return all.copyWith({.sync = v});
                });
            };
            p.builder = [&container](DraftScope<SyncSettings>& d) { return syncFields(container, d); };
            return new SyncCard(std::move(p));
        },
        [](QWidget* card, const AppSettings& s) { static_cast<SyncCard*>(card)->setValue(s.sync); }));
}

} // namespace pos
