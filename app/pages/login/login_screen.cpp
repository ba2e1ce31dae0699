/*
 * Takes a PIN, either to log in a chosen cashier or, when built with a cashier id, to unlock the
 * screen for that one. Keypad, keyboard, cashier chips and login answers each produce a new
 * PinEntry, and setEntry stores it and redraws from it. Key presses pass through event first,
 * where endsBurst watches for a barcode scanner, and then reach keyPressEvent. Digits that turn
 * out to come from a scan are counted as they arrive and taken back by undoBurst.
 */
#include "pages/login/login_screen.h"

#include "core/db/active_users_provider.h"
#include "core/db/terminal_config_provider.h"
#include "features/auth/session_controller_provider.h"
#include "hardware/scanner/scan_keyboard.h"
#include "pages/login/pin_dots.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/page/powered_by_torv.h"
#include "theme/app_colors.h"
#include "theme/brand_x.h"
#include "theme/text_style.h"
#include "widgets/seams/action_runner.h"
#include "widgets/seams/binding.h"
#include "widgets/page/brand_header.h"
#include "widgets/controls/flow_layout.h"
#include "widgets/form/form_error.h"
#include "widgets/scanner/scan_listener.h"
#include "widgets/page/auth_scaffold.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

namespace pos {

namespace {

QPushButton* keypadKey(const QString& objectName, QWidget* parent)
{
    auto* key = new QPushButton(parent);
    key->setObjectName(objectName);
    // Without focus of its own, a clicked key leaves the keyboard with the screen, so typing still
    // reaches keyPressEvent.
    key->setFocusPolicy(Qt::NoFocus);
    key->setFixedHeight(LoginScreen::keyHeight(false));
    key->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    key->setProperty("role", "headerSecondary");
    return key;
}

} // namespace

LoginScreen::LoginScreen(ProviderContainer& container, std::optional<QString> cashierId, QWidget* parent) :
    QWidget(parent),
    m_container(container),
    m_cashierId(std::move(cashierId)),
    m_runner(new ActionRunner(this)),
    m_keyboard(container.read(scanKeyboardProvider))
{
    // Tests the member, since the cashierId parameter has been moved from by now.
    setObjectName(m_cashierId ? QStringLiteral("screenLock") : QStringLiteral("loginScreen"));
    setFocusPolicy(Qt::StrongFocus);

    auto* body = new QWidget;
    auto* layout = bareColumn(body, 12);

    // The lock screen has its cashier already and gets no chip row; setCashiers and restyleChips
    // have to cope with that.
    if (!m_cashierId) {
        m_chips = new QWidget;
        m_chips->setObjectName(QStringLiteral("loginCashiers"));
        new FlowLayout(8, 8, m_chips);
        layout->addWidget(m_chips);
    }

    m_dots = new PinDots;
    layout->addWidget(m_dots, 0, Qt::AlignHCenter);

    m_error = new FormError(QStringLiteral("loginError"), this);
    m_error->setGap(0);
    m_error->setAlignment(Qt::AlignCenter);
    // Fixed height, kept while empty: a sentence never moves the keypad.
    m_error->setFixedHeight(36);
    m_error->setHoldsRoom(true);
    layout->addWidget(m_error);

    auto* keypad = m_keypad = new QWidget;
    keypad->setObjectName(QStringLiteral("loginKeypad"));
    auto* grid = new QGridLayout(keypad);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(8);
    for (int d = 1; d <= 9; ++d) {
        QPushButton* key = keypadKey(QStringLiteral("pinKey%1").arg(d), keypad);
        key->setText(QString::number(d));
        // Fills three columns row by row: 5 gives row 4 / 3 = 1 and column 4 % 3 = 1, the middle
        // of the pad.
        grid->addWidget(key, (d - 1) / 3, (d - 1) % 3);
    }
    QPushButton* back = keypadKey(QStringLiteral("pinKeyBackspace"), keypad);
    back->setToolTip(QStringLiteral("Remove the last digit"));
    QPushButton* zero = keypadKey(QStringLiteral("pinKey0"), keypad);
    zero->setText(QStringLiteral("0"));
    m_submit = keypadKey(QStringLiteral("pinKeySubmit"), keypad);
    m_submit->setProperty("role", "headerPrimary");
    m_submit->setToolTip(QStringLiteral("Sign in"));
    grid->addWidget(back, 3, 0);
    grid->addWidget(zero, 3, 1);
    grid->addWidget(m_submit, 3, 2);
    for (QPushButton* key : keypad->findChildren<QPushButton*>()) {
        const QString name = key->objectName();
        if (key != back && key != m_submit) {
            // The digit is the last character of the object name, "pinKey7" giving 7, so renaming
            // these keys would change what they type.
            const QChar digit = name.back();
            connect(key, &QPushButton::clicked, this, [this, digit] { setEntry(m_entry.addDigit(digit)); });
        }
    }
    connect(back, &QPushButton::clicked, this, [this] { setEntry(m_entry.removeDigit()); });
    connect(m_submit, &QPushButton::clicked, this, &LoginScreen::submit);
    layout->addWidget(keypad);

    if (m_cashierId) {
        auto* switchUser = new QToolButton;
        switchUser->setObjectName(QStringLiteral("loginSwitchUser"));
        switchUser->setText(QStringLiteral("Switch user"));
        switchUser->setProperty("role", "textButton");
        switchUser->setFocusPolicy(Qt::NoFocus);
        connect(switchUser, &QToolButton::clicked, this, [&container] { container.read(sessionControllerProvider)->logout(); });
        layout->addWidget(switchUser, 0, Qt::AlignHCenter);
    }

    const AppIcon icon = m_cashierId ? AppIcon::lock : AppIcon::badge;
    const QString title = m_cashierId ? QStringLiteral("Screen locked") : QStringLiteral("Cashier login");
    m_scaffold = new AuthScaffold(
        icon, std::nullopt, title, std::nullopt, body, new BrandHeader(container), new PoweredByTorv(container));
    auto* outer = bareColumn(this);
    outer->addWidget(m_scaffold);

    followBrand(this, [this](const BrandColors& brand) {
        m_submit->setIcon(tintedIcon(appIcon(AppIcon::check), brand.onPrimary, 24));
        m_submit->setIconSize(QSize(24, 24));
        restyleChips();
    });
    back->setIcon(tintedIcon(appIcon(AppIcon::backspace), AppColors::text(), 24));
    back->setIconSize(QSize(24, 24));

    // Bound after the scaffold is made, because both handlers set its message. A state without a
    // value counts as no cashiers.
    bindState(this, container, activeUsersProvider,
        [this](const AsyncState<std::vector<AppUser>>& s) { setCashiers(s.value.value_or(std::vector<AppUser>{})); });
    bindState(this, container, terminalConfigProvider, [this](const AsyncState<std::optional<TerminalConfig>>& s) {
        // Two levels can be empty: the read may have no value yet, or it may hold no terminal
        // config. Either one clears the branch name.
        m_branchName = s.value && *s.value ? std::optional((*s.value)->branchName) : std::nullopt;
        refreshMessage();
    });
    // A scanner without an ending key finishes its burst with a pause, as
    // the scan listeners do.
    m_burstIdle = m_keyboard->clock->timer(std::chrono::milliseconds(200), TimerMode::SingleShot, this, [this] {
        // lastRead is opened only after flush has reported a read. A read that does not pass as a
        // scan leaves the typed digits in place.
        if (m_burst.flush() && PinEntry::scannedBurst(*m_burst.lastRead())) {
            undoBurst();
        }
    });
    // Passes the entry unchanged, to draw the dots, error and submit key for the first time.
    setEntry(m_entry);
}

LoginScreen::~LoginScreen() = default;

void LoginScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool compact = height() < compactBelow;
    // Resizes that stay on the same side of compactBelow stop here, so the keys are resized only
    // when the layout really switches.
    if (compact == m_compact) {
        return;
    }
    m_compact = compact;
    m_scaffold->setCompact(compact);
    for (QPushButton* key : m_keypad->findChildren<QPushButton*>()) {
        key->setFixedHeight(keyHeight(compact));
    }
    m_error->setFixedHeight(compact ? 28 : 36);
}

void LoginScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Takes the focus each time the screen appears, so a PIN can be typed without a click first.
    setFocus();
}

bool LoginScreen::event(QEvent* event)
{
    // Ahead of focus handling, so a burst ended by Tab counts too.
    if (event->type() == QEvent::KeyPress && endsBurst(*static_cast<QKeyEvent*>(event))) {
        // Handled here, the key does not get to keyPressEvent, so the Enter that ends a scan does
        // not submit the PIN.
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

// Feeds one key press to the burst detector and answers true only when that key ends a scan. False
// lets the key go on as ordinary input, which is also how a scan's digits get into the entry
// before they are taken back.
bool LoginScreen::endsBurst(const QKeyEvent& key)
{
    // A held key repeats quickly by itself and must not pass for a scanner.
    if (key.isAutoRepeat()) {
        return false;
    }
    const bool isEnter = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
    const bool isTab = key.key() == Qt::Key_Tab;
    // Each fresh key puts off the idle timer; it is started again below only while a burst is
    // pending.
    m_burstIdle->stop();
    const std::optional<QString> text = key.text().isEmpty() ? std::nullopt : std::optional<QString>(key.text());
    if (m_burst.add(ScanListener::stampOf(key, *m_keyboard->clock), text, isEnter, isTab)) {
        // Quick keys alone are a person typing fast: their Enter signs in.
        if (!PinEntry::scannedBurst(*m_burst.lastRead())) {
            m_burstDigits = 0;
            return false;
        }
        undoBurst();
        return true;
    }
    if (m_burst.length() <= 1) {
        // A new burst, maybe: what it enters can still be taken back.
        m_burstDigits = 0;
    }
    if (m_burst.pending()) {
        m_burstIdle->start();
    }
    return false;
}

void LoginScreen::undoBurst()
{
    // Reads and clears the count in one step, so the same digits cannot be dropped twice.
    const int digits = std::exchange(m_burstDigits, 0);
    setEntry(m_entry.withScanDropped(digits));
}

void LoginScreen::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Backspace:
        setEntry(m_entry.removeDigit());
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        submit();
        return;
    default:
        break;
    }
    const QString text = event->text();
    // Compares with the plain characters 0 to 9, so digits of other scripts are left to the base
    // class.
    if (text.size() == 1 && text[0] >= u'0' && text[0] <= u'9') {
        const qsizetype before = m_entry.digits.size();
        setEntry(m_entry.addDigit(text[0]));
        // Counts only digits the entry really took: if a burst sends 8 and the entry grows by 4,
        // the count is 4 and older digits are not dropped with them. endsBurst has run for this
        // same key, so the first digit of a burst finds the count reset to 0 and makes it 1.
        if (!event->isAutoRepeat() && m_burst.length() > 0 && m_entry.digits.size() > before) {
            ++m_burstDigits;
        }
        return;
    }
    QWidget::keyPressEvent(event);
}

// The one place where m_entry is replaced. Changing it elsewhere would leave the dots, error,
// submit key and chips showing the old entry.
void LoginScreen::setEntry(PinEntry next)
{
    m_entry = std::move(next);
    m_dots->setFilled(int(m_entry.digits.size()));
    m_error->setMessage(m_entry.error);
    m_submit->setEnabled(m_entry.canSubmit());
    restyleChips();
}

void LoginScreen::setCashiers(const std::vector<AppUser>& users)
{
    m_users = users;
    // Runs before the early return because the lock screen, which has no chips, takes the
    // cashier's name from this list.
    refreshMessage();
    if (!m_chips) {
        return;
    }
    for (QPushButton* chip : m_chipButtons) {
        // Deleting a widget also removes it from its layout, so the row is empty before the new
        // chips go in.
        delete chip;
    }
    m_chipButtons.clear();
    for (const AppUser& user : users) {
        auto* chip = new QPushButton(m_chips);
        chip->setObjectName(QStringLiteral("cashierChip_") + user.id);
        chip->setProperty("cashierId", user.id);
        chip->setFocusPolicy(Qt::NoFocus);
        auto* chipLayout = new QVBoxLayout(chip);
        chipLayout->setContentsMargins(14, 8, 14, 8);
        chipLayout->setSpacing(2);
        auto* name = new QLabel(user.name);
        AppTextStyles::bodyStrong().withSize(14).applyTo(name);
        auto* role = new QLabel(user.role);
        AppTextStyles::caption().applyTo(role);
        for (QLabel* l : {name, role}) {
            // Lets clicks on the name or role fall through to the chip beneath.
            l->setAttribute(Qt::WA_TransparentForMouseEvents);
            l->setAlignment(Qt::AlignCenter);
            chipLayout->addWidget(l);
        }
        // A push button sizes itself by its own text and icon, not by a layout inside it, so the
        // labels' room is set by hand.
        chip->setMinimumHeight(chipLayout->sizeHint().height());
        chip->setMinimumWidth(chipLayout->sizeHint().width());
        // The handler outlives the loop, so it keeps its own copy of the id.
        const QString id = user.id;
        connect(chip, &QPushButton::clicked, this, [this, id] { setEntry(m_entry.select(id)); });
        m_chips->layout()->addWidget(chip);
        // A child added to a parent that is already visible stays hidden until it is shown.
        chip->show();
        m_chipButtons.push_back(chip);
    }
    // The new chips have no colours yet; this also marks the selected cashier again after the list
    // has changed.
    restyleChips();
}

void LoginScreen::restyleChips()
{
    const BrandColors brand = BrandX::brand(this);
    for (QPushButton* chip : m_chipButtons) {
        // With nobody selected the optional is empty and equals no id, so no chip is marked.
        const bool chosen = m_entry.selected == chip->property("cashierId").toString();
        const QColor fill = chosen ? brand.primaryTint : AppColors::page();
        const QColor border = chosen ? brand.primary : AppColors::border();
        chip->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: 1px solid %2; border-radius: 12px; }")
                                .arg(fill.name(), border.name()));
        chip->setProperty("chosen", chosen);
        // Another cashier cannot be picked while a PIN is being checked.
        chip->setEnabled(!m_entry.busy);
    }
}

void LoginScreen::refreshMessage()
{
    if (!m_cashierId) {
        m_scaffold->setMessage(m_branchName);
        return;
    }
    // Stands in until the locked cashier is found in the list, for instance before the users have
    // loaded.
    QString name = QStringLiteral("this cashier");
    for (const AppUser& user : m_users) {
        if (user.id == *m_cashierId) {
            name = user.name;
        }
    }
    m_scaffold->setMessage(QStringLiteral("Enter the PIN for %1 to continue.").arg(name));
}

void LoginScreen::submit()
{
    const PinEntry::Submit what = m_entry.submitFor(m_cashierId);
    // The locked cashier comes before a selected one, so the lock screen checks the PIN against
    // its own cashier.
    const QString cashier = m_cashierId.value_or(m_entry.selected.value_or(QString()));
    // Copied before withSubmitted replaces the entry, so the login gets the digits as they were
    // entered.
    const QString pin = m_entry.digits;
    setEntry(m_entry.withSubmitted(what));
    // Any other outcome ends here, with the entry from withSubmitted already on show.
    if (what != PinEntry::Submit::start) {
        return;
    }
    // The action holds the controller, never this screen.
    std::shared_ptr<SessionController> session = m_container.read(sessionControllerProvider);
    const auto login = [session, cashier, pin]() -> QCoro::Task<LoginResult> {
        LoginResult result = co_await session->login(cashier, pin);
        co_return result;
    };
    // Answer and failure are applied to the entry as it is when they arrive, not to a copy from
    // the time of submitting.
    m_runner->run(
        login, [this](LoginResult answer) { setEntry(m_entry.withAnswer(answer)); },
        [this](const UserError&) { setEntry(m_entry.withFailure()); });
}

} // namespace pos
