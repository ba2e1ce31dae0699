/*
 * Builds a 68 px high row with the branch, the sync badge, the update chip, the account menu and a
 * clock. The constructor adds the pieces from left to right; the make functions create their
 * widgets and bind them to a provider, whose callbacks then change the widgets in place. A compact
 * bar drops the sync badge, the clock separator and the name beside the avatar. The clock comes
 * and goes with the width: placeClock() runs at the end of construction and again on each resize.
 */
#include "shell/top_bar.h"

#include "core/db/terminal_config_provider.h"
#include "features/auth/session_controller_provider.h"
#include "features/navigation/settings_section.h"
#include "features/release/release_providers.h"
#include "features/sync/sync_facts.h"
#include "features/sync/sync_providers.h"
#include "shell/top_bar_clock.h"
#include "shell/top_bar_rules.h"
#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "theme/brand_x.h"
#include "theme/text_style.h"
#include "widgets/controls/elided_label.h"
#include "widgets/seams/binding.h"
#include "widgets/update/update_chip.h"
#include "widgets/update/update_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace pos {

namespace {

// A person on the brand primary, in a circle.
class PersonAvatar : public QWidget {
    Q_OBJECT
public:
    PersonAvatar(int radius, QWidget* parent = nullptr) : QWidget(parent)
    {
        setFixedSize(2 * radius, 2 * radius);
        // Lets clicks pass through to the button the avatar lies on, which would otherwise miss
        // presses on its own picture.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        followBrand(this, [this](const BrandColors&) { update(); });
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(BrandX::brand(this).primary);
        p.drawEllipse(rect());
        // The figure takes six tenths of the circle in whole pixels: a radius of 18 gives a width
        // of 36, an icon of 21 and an offset of 7.
        const int icon = width() * 6 / 10;
        p.drawPixmap((width() - icon) / 2, (height() - icon) / 2, tinted(appIcon(AppIcon::person), Qt::white, icon));
    }
};

AppIcon badgeIcon(SyncBadgeKind kind)
{
    switch (kind) {
    case SyncBadgeKind::refused:
        return AppIcon::alertCircle;
    case SyncBadgeKind::offline:
        return AppIcon::cloudOff;
    case SyncBadgeKind::synced:
        return AppIcon::cloudDone;
    case SyncBadgeKind::pending:
        // Pending leaves the switch and shares the upload cloud with any kind that has no case
        // here.
        break;
    }
    return AppIcon::cloudUpload;
}

} // namespace

// The clock source is kept for later, because the clock may be created and deleted many times as
// the bar is resized.
TopBar::TopBar(ProviderContainer& container, const Clock& clock, std::function<void()> onMenu, bool compact, QWidget* parent) :
    QFrame(parent), m_container(container), m_clockSource(clock), m_compact(compact)
{
    setObjectName(QStringLiteral("topBar"));
    setFixedHeight(68);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, AppColors::card());
    setPalette(pal);
    setFrameShape(QFrame::NoFrame);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 10, 16, 11);
    row->setSpacing(12);
    // An empty callback means no menu button at all, so the handler below can call its copy
    // without checking.
    if (onMenu) {
        auto* menu = new QToolButton;
        menu->setObjectName(QStringLiteral("topBarMenu"));
        menu->setAutoRaise(true);
        menu->setIconSize(QSize(24, 24));
        menu->setToolTip(QStringLiteral("Menu"));
        followBrand(
            menu, [menu](const BrandColors&) { menu->setIcon(tintedIcon(appIcon(AppIcon::menu), AppColors::text(), 24)); });
        connect(menu, &QToolButton::clicked, this, [onMenu] { onMenu(); });
        row->addWidget(menu);
    }
    row->addWidget(makeBranch(), 4);
    if (!m_compact) {
        row->addWidget(makeSyncBadge(), 4);
    } else {
        // Takes up the space the badge would have used and keeps the chip and the account button
        // at the right edge.
        row->addStretch(1);
    }
    auto* chip = new UpdateChip(
        container.read(updateStatusProvider), [this](const ReleaseInfo& release) { showUpdateDialog(this, release); }, m_compact);
    row->addWidget(chip);
    row->addWidget(makeUserMenu());
    // The separator is made once and starts hidden; placeClock() shows it together with the clock.
    // A compact bar has none, so topBarShowsClock() must answer false for compact.
    if (!m_compact) {
        m_clockSeparator = new QFrame;
        m_clockSeparator->setObjectName(QStringLiteral("topBarClockSeparator"));
        m_clockSeparator->setFixedSize(1, 36);
        m_clockSeparator->setAutoFillBackground(true);
        QPalette sep = m_clockSeparator->palette();
        sep.setColor(QPalette::Window, AppColors::border());
        m_clockSeparator->setPalette(sep);
        m_clockSeparator->hide();
        row->addWidget(m_clockSeparator);
    }
    // Has to come last, because the clock is appended to the end of the row and belongs to the
    // right of the separator.
    placeClock();
}

// Shows which branch the till belongs to. The box has an arrow but no click handler; its width
// stays between 80 and 320 px, and a longer name is elided.
QWidget* TopBar::makeBranch()
{
    auto* box = new QFrame;
    box->setObjectName(QStringLiteral("topBarBranch"));
    box->setProperty("role", "dropdownBox");
    box->setMinimumWidth(80);
    box->setMaximumWidth(320);
    auto* icon = new QLabel;
    icon->setFixedSize(20, 20);
    followBrand(icon, [icon](const BrandColors& b) { icon->setPixmap(tinted(appIcon(AppIcon::store), b.primary, 20)); });
    auto* name = new ElidedLabel;
    name->setObjectName(QStringLiteral("topBarBranchName"));
    AppTextStyles::bodyStrong().withSize(13).applyTo(name);
    auto* arrow = new QLabel;
    arrow->setPixmap(tinted(appIcon(AppIcon::chevronDown), AppColors::secondaryText(), 16));
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(10, 6, 10, 6);
    layout->setSpacing(8);
    layout->addWidget(icon);
    layout->addWidget(name, 1);
    layout->addWidget(arrow);

    bindState(this, m_container, terminalConfigProvider, [this, name](const AsyncState<std::optional<TerminalConfig>>& row) {
        // While nothing is loaded the label keeps its text. "Unpaired" needs a finished load that
        // found no row, so it does not appear during start-up.
        if (row.value) {
            name->setFullText(row.value->has_value() ? (*row.value)->branchName : QStringLiteral("Unpaired"));
        }
    });
    return box;
}

QWidget* TopBar::makeSyncBadge()
{
    m_syncBadge = new QPushButton;
    m_syncBadge->setObjectName(QStringLiteral("topBarSyncBadge"));
    m_syncBadge->setCursor(Qt::PointingHandCursor);
    // Keeps a click or the Tab key from moving the keyboard focus away from the page below.
    m_syncBadge->setFocusPolicy(Qt::NoFocus);
    m_syncBadge->setMinimumHeight(40);
    m_syncBadge->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* icon = new QLabel;
    icon->setObjectName(QStringLiteral("topBarSyncIcon"));
    icon->setFixedSize(20, 20);
    auto* text = new ElidedLabel;
    text->setObjectName(QStringLiteral("topBarSyncText"));
    auto* layout = new QHBoxLayout(m_syncBadge);
    layout->setContentsMargins(14, 0, 14, 0);
    layout->setSpacing(8);
    layout->addStretch();
    layout->addWidget(icon);
    layout->addWidget(text, 1);
    layout->addStretch();
    connect(m_syncBadge, &QPushButton::clicked, this, [this] { openSettingsSection(m_container, SettingsSection::sync); });

    bindState(this, m_container, syncFactsProvider, [this](const SyncFactsState& facts) {
        // Stored before showSync() is called, since that reads m_sync and takes no argument.
        m_sync = facts;
        showSync();
    });
    return m_syncBadge;
}

// Turns the stored facts into the badge's text, icon and colours. The rules for which state wins
// are in syncBadgeView(); here its answer is only drawn.
void TopBar::showSync()
{
    if (!m_syncBadge) {
        return;
    }
    const SyncBadgeView view = syncBadgeView(m_sync.unsent, m_sync.refused, m_sync.status.offline, m_sync.lastSyncAt);
    // The label and the icon are found by object name, so these names must match the ones set in
    // makeSyncBadge(); a renamed child would give a null pointer on the next lines.
    auto* text = m_syncBadge->findChild<ElidedLabel*>(QStringLiteral("topBarSyncText"));
    auto* icon = m_syncBadge->findChild<QLabel*>(QStringLiteral("topBarSyncIcon"));
    text->setFullText(view.text);
    TextStyle style = AppTextStyles::body().withSize(13).withColor(view.color);
    style.weight = 500;
    style.applyTo(text);
    icon->setPixmap(tinted(appIcon(badgeIcon(view.kind)), view.color, 20));
    m_syncBadge->setProperty("badgeKind", int(view.kind));
    // The background is the view's colour at one tenth strength. A radius of 20 px is half the
    // minimum height of 40, which makes the ends round. The selector names the badge, so the style
    // does not spill onto its children.
    m_syncBadge->setStyleSheet(
        QStringLiteral("QPushButton#topBarSyncBadge { background: %1; border: none; border-radius: 20px; }")
            .arg(AppColors::css(AppColors::withAlpha(view.color, 0.10))));
}

// Builds the account button and its menu, then binds the session to the labels in both. The
// button's content is a layout of child widgets, not its own text and icon.
QWidget* TopBar::makeUserMenu()
{
    auto* button = new QToolButton;
    button->setObjectName(QStringLiteral("topBarUser"));
    button->setToolTip(QStringLiteral("Account"));
    button->setAutoRaise(true);
    // Opens the menu on the press itself; the button has no click action of its own.
    button->setPopupMode(QToolButton::InstantPopup);
    button->setCursor(Qt::PointingHandCursor);
    auto* avatar = new PersonAvatar(18);
    auto* name = new QLabel;
    name->setObjectName(QStringLiteral("topBarUserName"));
    AppTextStyles::bodyStrong().withSize(13).applyTo(name);
    auto* arrow = new QLabel;
    arrow->setPixmap(tinted(appIcon(AppIcon::chevronDown), AppColors::secondaryText(), 16));
    auto* layout = new QHBoxLayout(button);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->setSpacing(8);
    layout->addWidget(avatar);
    layout->addWidget(name);
    layout->addWidget(arrow);
    // Comes after the labels are in the button's layout and so have a parent. Showing them earlier
    // would open them as separate windows.
    name->setVisible(!m_compact);
    arrow->setVisible(!m_compact);

    auto* menu = new QMenu(button);
    menu->setObjectName(QStringLiteral("topBarUserMenu"));
    // The item colour applies to the whole menu, which suits it as long as logging out is the one
    // entry that can be chosen.
    menu->setStyleSheet(QStringLiteral("QMenu { background: white; border: 1px solid %1; border-radius: 12px; padding: 6px; }"
                                       "QMenu::item { color: %2; padding: 8px 16px 8px 8px; }")
                            .arg(AppColors::border().name(), AppColors::negative().name()));
    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("topBarUserHeader"));
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(10, 8, 16, 8);
    headerRow->setSpacing(10);
    headerRow->addWidget(new PersonAvatar(20));
    auto* who = new QVBoxLayout;
    who->setSpacing(0);
    auto* fullName = new QLabel;
    fullName->setObjectName(QStringLiteral("topBarUserFullName"));
    AppTextStyles::bodyStrong().withSize(13).applyTo(fullName);
    auto* role = new QLabel;
    role->setObjectName(QStringLiteral("topBarUserRole"));
    AppTextStyles::muted().withSize(12).applyTo(role);
    who->addWidget(fullName);
    who->addWidget(role);
    headerRow->addLayout(who);
    // Puts a whole widget into the menu as an entry; the action takes ownership of it. It is
    // disabled so that the header can be neither highlighted nor chosen.
    auto* headerAction = new QWidgetAction(menu);
    headerAction->setDefaultWidget(header);
    headerAction->setEnabled(false);
    menu->addAction(headerAction);
    menu->addSeparator();
    QAction* logout = menu->addAction(tintedIcon(appIcon(AppIcon::logout), AppColors::negative(), 20), QStringLiteral("Logout"));
    logout->setObjectName(QStringLiteral("topBarLogout"));
    logout->setData(QStringLiteral("logout"));
    // Capturing this by reference binds the lambda to the container itself and not to the local
    // name, so it stays valid after this function returns. The container has to outlive the bar.
    ProviderContainer& c = m_container;
    connect(logout, &QAction::triggered, this, [&c] { c.read(sessionControllerProvider)->logout(); });
    button->setMenu(menu);

    // Without a session all three labels are emptied. A tool button does not count child widgets
    // in its own size hint, so the minimum is taken from the layout again after each change of
    // text; otherwise a longer name would be cut off.
    bindState(this, m_container, sessionControllerProvider, [name, fullName, role, button](const SessionState& s) {
        const Session* session = s.session.get();
        name->setText(session ? accountButtonText(session->firstName(), session->roleLabel()) : QString());
        fullName->setText(session ? session->name : QString());
        role->setText(session ? session->roleLabel() : QString());
        // The button is sized by what it holds.
        button->setMinimumSize(button->layout()->sizeHint());
    });
    return button;
}

void TopBar::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    placeClock();
}

// Makes or removes the clock so that it matches the current width. Calling it again at the same
// width does nothing.
void TopBar::placeClock()
{
    const bool wanted = topBarShowsClock(width(), m_compact);
    // Compares what is wanted with what is there. Deleting the clock sets its QPointer to null, so
    // this test stays right through any number of resizes.
    if (wanted == (m_clock != nullptr)) {
        return;
    }
    // The cast is unchecked and relies on the constructor having given the bar a QHBoxLayout.
    auto* row = static_cast<QHBoxLayout*>(layout());
    if (wanted) {
        m_clock = new TopBarClock(m_clockSource);
        row->addWidget(m_clock);
        m_clockSeparator->show();
    } else {
        // The clock's timer goes with it.
        delete m_clock.data();
        m_clockSeparator->hide();
    }
}

} // namespace pos

#include "top_bar.moc"
