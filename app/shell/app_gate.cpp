/*
 * Shows the one screen that fits the till's state and changes it when that state changes. A change
 * in a watched provider runs rebuild(), which collects the inputs, lets decideGate() choose and
 * passes the choice to showScreen(); that updates the current screen in place or has make() build
 * another. The sync is watched only while the decision, with the offline grace left out, is a
 * paired screen, so its own result cannot switch it off. Locking lays an overlay over the shell
 * instead of replacing it.
 */
#include "shell/app_gate.h"

#include "core/config/env.h"
#include "features/auth/session_controller_provider.h"
#include "features/gate/gate_providers.h"
#include "features/pairing/pairing_providers.h"
#include "features/release/release_providers.h"
#include "features/sync/sync_providers.h"
#include "pages/login/device_disabled_screen.h"
#include "pages/login/login_screen.h"
#include "pages/login/service_blocked_screen.h"
#include "pages/login/sync_required_screen.h"
#include "pages/pairing/pairing_screen.h"
#include "shell/idle_lock.h"
#include "shell/lock_layer.h"
#include "shell/main_shell.h"
#include "theme/text_style.h"

#include <QDesktopServices>
#include <QLabel>
#include <QProgressBar>
#include <QStackedLayout>
#include <QUrl>
#include <QVBoxLayout>

namespace pos {

namespace {

const auto kSignedOut = QStringLiteral("This terminal signed out because it was offline too long. Enter a new pairing "
                                       "code to reconnect. Nothing is lost: unsent sales stay on this terminal.");

// The page has no parent here; it gets one when showScreen() adds it to the stack.
QWidget* centredPage(QWidget* content, const char* name)
{
    auto* page = new QWidget;
    page->setObjectName(QString::fromLatin1(name));
    page->setProperty("role", "page");
    page->setAttribute(Qt::WA_StyledBackground);
    auto* layout = new QVBoxLayout(page);
    layout->addStretch();
    layout->addWidget(content, 0, Qt::AlignCenter);
    layout->addStretch();
    return page;
}

// Shell and locked shell are one page: the overlay comes and goes over it.
bool samePage(GateScreen a, GateScreen b)
{
    const auto isShell = [](GateScreen s) { return s == GateScreen::shell || s == GateScreen::shellLocked; };
    return a == b || (isShell(a) && isShell(b));
}

} // namespace

// The container and the clock are held by reference, here and in the screens' callbacks, so both
// must outlive the gate.
AppGate::AppGate(ProviderContainer& container, const Clock& clock, ShellFactory makeShell, QWidget* parent) :
    QWidget(parent), m_container(container), m_clock(clock), m_makeShell(std::move(makeShell)), m_stack(new QStackedLayout(this))
{
    setObjectName(QStringLiteral("appGate"));
    if (!m_makeShell) {
        m_makeShell = [&clock](ProviderContainer& c) -> QWidget* { return new MainShell(c, clock); };
    }
    m_device = container.watch(deviceControllerProvider);
    m_handover = container.watch(handoverProvider);
    m_config = container.watch(terminalConfigProvider);
    m_session = container.watch(sessionControllerProvider);
    m_update = container.watch(updateStatusProvider);
    for (Notifier* source :
        std::initializer_list<Notifier*>{m_device.get(), m_handover.get(), m_config.get(), m_session.get(), m_update.get()}) {
        // These five are watched for the gate's whole life. The sync is connected in watchSync()
        // instead, because its watch comes and goes.
        connect(source, &Notifier::changed, this, &AppGate::rebuild);
    }
    // No change has been signalled yet, so the first screen is built directly.
    rebuild();
}

AppGate::~AppGate()
{
    // The screens go before the watches they read from.
    disconnect(m_syncConnection);
    // The lock layer was made with the shell page and its idle lock, so it goes before them. The
    // pointer is null when there is no overlay, and deleting null does nothing.
    delete m_lock;
    delete m_current;
    m_current = nullptr;
}

GateInputs AppGate::inputs() const
{
    GateInputs in;
    in.reason = m_device->reason();
    const auto& row = m_config->state();
    in.rowLoading = row.isLoading();
    in.rowError = row.error;
    // Two levels: the value is there once the row has loaded, and it may still be empty when no
    // row is stored.
    in.hasRow = row.value && row.value->has_value();
    // Without a sync watch the grace counts as not expired.
    in.graceExpired = m_sync && m_sync->state().graceExpired;
    // Counts only when a release is known, because the update screen names its version and offers
    // its download.
    in.updateRequired = m_update->state().kind == UpdateStatus::Kind::UpdateRequired && m_update->state().release;
    in.versionKnown = !Env::appVersion.isEmpty();
    const SessionState& session = m_session->state();
    in.signedIn = session.session != nullptr;
    in.locked = session.locked;
    return in;
}

// Acts only when the watch does not match `paired`, so calling it on each pass neither restarts
// the loop nor connects twice.
void AppGate::watchSync(bool paired)
{
    if (paired && !m_sync) {
        // The first reader starts the sync loop; the last one stops it.
        m_sync = m_container.watch(syncControllerProvider);
        m_syncConnection = connect(m_sync.get(), &Notifier::changed, this, &AppGate::rebuild);
    } else if (!paired && m_sync) {
        disconnect(m_syncConnection);
        m_sync.reset();
    }
}

void AppGate::rebuild()
{
    // Starting the sync loop or building a screen may change a state the
    // gate reads: decide again afterwards instead of inside.
    if (m_rebuilding) {
        m_again = true;
        return;
    }
    m_rebuilding = true;
    do {
        // Cleared before the inputs are read, so a change during this pass leads to another pass
        // with fresh inputs. The loop ends after a pass in which nothing changed.
        m_again = false;
        GateInputs in = inputs();
        // Whether the paired gate is reached at all decides whether the sync runs.
        GateInputs withoutSync = in;
        // The grace flag comes from the sync itself. If an expired grace could end the watch, the
        // flag would vanish with it, the gate would decide for the paired screens again and the
        // sync would restart, round and round.
        withoutSync.graceExpired = false;
        watchSync(isPairedScreen(decideGate(withoutSync)));
        // Read again because watchSync() may just have started or dropped the sync.
        in.graceExpired = m_sync && m_sync->state().graceExpired;
        showScreen(decideGate(in));
    } while (m_again);
    m_rebuilding = false;
}

void AppGate::showScreen(GateScreen screen)
{
    // A changed manifest changes the update-required screen's text and download.
    const bool releaseChanged = screen == GateScreen::updateRequired && m_update->state().release != m_shownRelease;
    // m_screen starts as `loading`, so without m_built a first decision for the loading screen
    // would look like no change and nothing would be shown. Going from shell to shellLocked passes
    // this test and keeps the shell's widgets.
    if (m_built && samePage(screen, m_screen) && !releaseChanged) {
        m_screen = screen;
        update(screen);
        return;
    }
    m_screen = screen;
    m_built = true;
    QWidget* old = m_current;
    // These three point into the old page. They are cleared before make(), which sets them again
    // only for a shell, so update() cannot reach a page on its way out. The overlay is deleted at
    // once, while the page beneath it still exists.
    m_shell = nullptr;
    m_idleLock = nullptr;
    m_shellStack = nullptr;
    delete m_lock;
    m_current = make(screen);
    m_stack->addWidget(m_current);
    m_stack->setCurrentWidget(m_current);
    if (old) {
        // A button of the old screen may be the one whose press led here.
        m_stack->removeWidget(old);
        old->hide();
        old->deleteLater();
    }
    // A new screen needs this as well: a shell built while the session is locked gets its overlay
    // here.
    update(screen);
}

// Builds a new page for the screen and leaves placing it to showScreen(). The busy flag and
// handover state given here are starting values; update() passes on later ones.
QWidget* AppGate::make(GateScreen screen)
{
    ProviderContainer& c = m_container;
    const bool syncing = m_sync && m_sync->state().syncing;
    // The controller is looked up when the button is pressed, so the screen itself holds no watch
    // on it.
    const auto syncNow = [&c] { c.read(syncControllerProvider)->syncNow(); };
    switch (screen) {
    case GateScreen::deviceDisabled:
        return new DeviceDisabledScreen(
            m_handover->state(), [&c] { c.read(deviceControllerProvider)->acknowledge(); },
            [&c] { c.read(handoverProvider)->run(); }, [&c] { c.read(handoverProvider)->discard(); });
    case GateScreen::loading: {
        auto* spinner = new QProgressBar;
        // An empty range turns the bar into a moving busy indicator.
        spinner->setRange(0, 0);
        spinner->setTextVisible(false);
        spinner->setFixedWidth(160);
        return centredPage(spinner, "gateLoading");
    }
    case GateScreen::storageError: {
        auto* text = new QLabel(QStringLiteral("Storage error: ") + m_config->state().error.value_or(QString()));
        text->setObjectName(QStringLiteral("storageErrorText"));
        text->setWordWrap(true);
        text->setAlignment(Qt::AlignCenter);
        AppTextStyles::body().applyTo(text);
        return centredPage(text, "storageError");
    }
    case GateScreen::pairing:
        return new PairingScreen(c.read(pairingControllerProvider));
    case GateScreen::pairingSignedOut:
        return new PairingScreen(c.read(pairingControllerProvider), kSignedOut);
    case GateScreen::syncRequired:
        return new SyncRequiredScreen(syncing, syncNow);
    case GateScreen::branchInactive:
        return new ServiceBlockedScreen(QStringLiteral("This branch is switched off"),
            QStringLiteral("Ask your manager to reactivate the branch in the Torv portal. Sales are paused."), AppIcon::pause,
            syncing, syncNow);
    case GateScreen::tenantInactive:
        return new ServiceBlockedScreen(QStringLiteral("This business is not active"),
            QStringLiteral("Contact Torv support. Sales are paused until the account is active again."), AppIcon::pause, syncing,
            syncNow);
    case GateScreen::updateRequired: {
        // Kept for showScreen(), which builds the screen again when the update status names a
        // different release.
        m_shownRelease = m_update->state().release;
        const ReleaseInfo release = m_shownRelease.value_or(ReleaseInfo{});
        std::optional<ServiceBlockedScreen::SecondAction> download;
        // The download button appears only when the release has an address for this device. Its
        // callback holds its own copy of the release, so a later change of state does not alter
        // what this button opens.
        if (release.urlForThisDevice()) {
            download = ServiceBlockedScreen::SecondAction{QStringLiteral("Download ") + release.version,
                [release] { openDownload(release, [](const QUrl& url) { return QDesktopServices::openUrl(url); }); }};
        }
        return new ServiceBlockedScreen(
            QStringLiteral("Update required"),
            QStringLiteral("This till has version %1; version %2 or newer is needed to keep selling. Install it over this "
                           "app: products, bills and pairing are kept.")
                .arg(Env::appVersion, release.version),
            AppIcon::systemUpdate, syncing, [&c] { c.read(releaseProvider)->check(true); }, download);
    }
    case GateScreen::login:
        return new LoginScreen(c);
    case GateScreen::shell:
    case GateScreen::shellLocked: {
        auto* host = new QWidget;
        host->setObjectName(QStringLiteral("shellHost"));
        m_shellStack = new QStackedLayout(host);
        // StackAll keeps the host's layers visible together, where the default mode would show
        // only the current one.
        m_shellStack->setStackingMode(QStackedLayout::StackAll);
        m_shell = m_makeShell(c);
        // The idle lock, not the shell, goes on the stack. When its callback locks the session,
        // the change comes back through m_session and rebuild(), which puts up the overlay.
        m_idleLock = new IdleLock(m_shell, m_clock, [&c] { c.read(sessionControllerProvider)->lock(); });
        m_shellStack->addWidget(m_idleLock);
        return host;
    }
    }
    // Reached only for a value outside the cases above; showScreen() needs a widget in any case.
    return new QWidget;
}

// Passes changed state to the screen already on show, so it need not be rebuilt. The casts give
// null for other types, so screens without such state are left alone. Within this class the name
// hides QWidget::update(), so a repaint has to be requested with the qualified name.
void AppGate::update(GateScreen screen)
{
    const bool syncing = m_sync && m_sync->state().syncing;
    if (auto* disabled = qobject_cast<DeviceDisabledScreen*>(m_current)) {
        disabled->setState(m_handover->state());
    } else if (auto* blocked = qobject_cast<ServiceBlockedScreen*>(m_current)) {
        blocked->setBusy(syncing);
    } else if (auto* sync = qobject_cast<SyncRequiredScreen*>(m_current)) {
        sync->setBusy(syncing);
    }
    // Set only while a shell page is up, so no other screen can get an overlay.
    if (m_shellStack) {
        setOverlay(screen == GateScreen::shellLocked);
    }
}

void AppGate::setOverlay(bool locked)
{
    if (locked && !m_lock) {
        const auto& session = m_session->state().session;
        // The overlay is a login screen given the id of the cashier whose session is locked, or no
        // id when there is no session.
        auto* overlay = new LoginScreen(m_container, session ? std::optional(session->cashierId) : std::nullopt);
        // Over the shell and any dialog open on it, which keep their state.
        m_lock = new LockLayer(m_current, m_idleLock, overlay);
    } else if (!locked && m_lock) {
        // Deleting also clears the QPointer, so the next lock builds a fresh login screen.
        delete m_lock;
    }
}

} // namespace pos
