/*
 * Offers three sync switches that take effect at once, with no draft and no save button. The
 * binding to the settings controller feeds showSync(), which remembers the value in m_shown, sets
 * the switches and replaces the loading page. A flipped switch makes a complete SyncSettings out
 * of m_shown and gives it to flip(), which applies it. Afterwards the switches are set from
 * m_shown again, so they end on what was published and not on what was clicked.
 */
#include "pages/settings/system_settings_card.h"

#include "features/settings/settings_providers.h"
#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "theme/text_style.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/seams/action_runner.h"
#include "widgets/seams/binding.h"
#include "widgets/settings/switch_setting.h"

#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <functional>

namespace pos {

// One gives "every 1 minute.", any other number the plural, as in "every 5 minutes.".
QString SystemSettingsCard::autoSyncLine(int intervalMinutes)
{
    return QStringLiteral("Automatically sync data with backend every %1 %2.")
        .arg(QString::number(intervalMinutes), intervalMinutes == 1 ? QStringLiteral("minute") : QStringLiteral("minutes"));
}

SystemSettingsCard::SystemSettingsCard(ProviderContainer& container, QWidget* parent) :
    AppCard(nullptr, {20, 18, 20, 18}, AppColors::card(), AppColors::border(), parent),
    m_container(container),
    m_stack(new QStackedWidget)
{
    setObjectName(QStringLiteral("systemSettingsCard"));
    m_applying = new ActionRunner(this);
    auto* body = new QWidget;
    auto* column = bareColumn(body, 4);
    auto* heading = new QLabel(QStringLiteral("System Settings"));
    AppTextStyles::cardTitle().withSize(16).applyTo(heading);
    auto* line = new QLabel(QStringLiteral("Configure sync and offline behaviour."));
    line->setWordWrap(true);
    AppTextStyles::muted().withSize(13).applyTo(line);
    column->addWidget(heading);
    column->addWidget(line);
    column->addSpacing(8);

    auto* spinner = new QProgressBar;
    spinner->setObjectName(QStringLiteral("systemSettingsLoading"));
    // An empty range makes the bar a busy indicator without a percentage.
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedWidth(120);
    auto* loading = new QWidget;
    auto* loadingColumn = new QVBoxLayout(loading);
    loadingColumn->addStretch(1);
    loadingColumn->addWidget(spinner, 0, Qt::AlignHCenter);
    loadingColumn->addStretch(1);
    // The first page added has index 0 and is the one shown at the start; showSync() switches to
    // index 1, so the order of the two addWidget() calls matters.
    m_stack->addWidget(loading);

    auto* switches = new QWidget;
    auto* switchColumn = bareColumn(switches, 6);
    // Wraps a change of one field into a switch callback. It starts from m_shown, so the other
    // fields keep their values: with all three on, turning Offline Mode off sends on, off, on.
    // Before the first settings arrive there is nothing to start from and the flip is dropped.
    const auto flipOne = [this](std::function<SyncSettings(const SyncSettings&, bool)> change) {
        return [this, change](bool on) {
            if (m_shown) {
                flip(change(*m_shown, on));
            }
        };
    };
    // The initial `true` here and below is not seen, as the loading page covers the switches until
    // showSync() has set them.
    m_website = new SwitchSetting(QStringLiteral("Website Sync"),
        QStringLiteral("Sync products, stock, orders and customers with your website."), true,
        flipOne([](const SyncSettings& s, bool on) { return s.copyWith({.websiteSync = on}); }), appIcon(AppIcon::globe));
    m_website->setObjectName(QStringLiteral("systemWebsiteSync"));
    m_offline = new SwitchSetting(QStringLiteral("Offline Mode"),
        QStringLiteral("Allow billing and working offline when internet is not available."), true,
        flipOne([](const SyncSettings& s, bool on) { return s.copyWith({.offlineMode = on}); }), appIcon(AppIcon::wifi));
    m_offline->setObjectName(QStringLiteral("systemOfflineMode"));
    m_auto = new SwitchSetting(QStringLiteral("Auto Sync"), autoSyncLine(SyncSettings{}.intervalMinutes), true,
        flipOne([](const SyncSettings& s, bool on) { return s.copyWith({.autoSync = on}); }), appIcon(AppIcon::cloudSync));
    m_auto->setObjectName(QStringLiteral("systemAutoSync"));
    for (SwitchSetting* s : {m_website, m_offline, m_auto}) {
        auto* rule = new QFrame;
        rule->setFixedHeight(1);
        rule->setStyleSheet(QStringLiteral("background: %1;").arg(AppColors::css(AppColors::border())));
        switchColumn->addWidget(rule);
        switchColumn->addWidget(s);
    }
    switchColumn->addStretch(1);
    m_stack->addWidget(switches);
    column->addWidget(m_stack, 1);

    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(body);
    // Has to follow setWidget(), which turns the background fill on.
    body->setAutoFillBackground(false);
    setChild(scroll);

    // Bound last, since showSync() needs the switches and the stack. A state without a value is
    // passed over, leaving the spinner or the values last shown.
    bindState(this, container, settingsControllerProvider, [this](const AsyncState<AppSettings>& s) {
        if (s.value) {
            showSync(s.value->sync);
        }
    });
}

void SystemSettingsCard::showSync(const SyncSettings& sync)
{
    // Coming from settle(), `sync` is m_shown itself, and this assignment changes nothing.
    m_shown = sync;
    m_website->setValue(sync.websiteSync);
    m_offline->setValue(sync.offlineMode);
    m_auto->setValue(sync.autoSync);
    m_auto->setSubtitle(autoSyncLine(sync.intervalMinutes));
    m_stack->setCurrentIndex(1);
}

void SystemSettingsCard::flip(SyncSettings next)
{
    // Whatever happens, the switches end on the published value: a failed
    // or refused change shows what is in force.
    const auto settle = [this] {
        if (m_shown) {
            showSync(*m_shown);
        }
    };
    // The task captures the container and not the card, so it does not depend on the card still
    // being there.
    ProviderContainer* container = &m_container;
    const bool started = m_applying->run(
        [container, next] {
            // Puts the new value into the settings apply() passes in, leaving the other sections
            // as they are.
            return container->read(settingsControllerProvider)->apply([next](const AppSettings& all) {
                return all.copyWith({.sync = next});
            });
        },
        settle, [settle](const UserError&) { settle(); });
    // If the runner did not take the action, the clicked switch is already flipped and has to be
    // put back here.
    if (!started) {
        settle();
    }
}

} // namespace pos
