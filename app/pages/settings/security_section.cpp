/*
 * Shows the till's lock and PIN rules in a read-only form card, with a lock button and the list of
 * cashiers below them. The constructor reads the login limits from the session controller once,
 * joins them with the idle limit it was given, and puts the result in both the card's value and
 * its note. The card's builder then makes the controls from that value. The cashier list is bound
 * to its provider and is rebuilt whole on each update, while the rules stay as they were read
 * until a new section is made.
 */
#include "pages/settings/security_section.h"

#include "features/auth/session_controller_provider.h"
#include "features/settings/settings_providers.h"
#include "models/name_words.h"
#include "pages/settings/settings_options.h"
#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "theme/brand_x.h"
#include "theme/text_style.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/controls/elided_label.h"
#include "widgets/controls/initials_avatar.h"
#include "widgets/controls/tinted_pill.h"
#include "widgets/seams/binding.h"
#include "widgets/settings/dropdown_setting.h"
#include "widgets/settings/settings_form_card.h"
#include "widgets/settings/two_up.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace pos {

namespace {

using SecurityCard = SettingsFormCard<SecuritySettings>;

// A line one pixel high. Its colour is put into the style sheet when it is made, and the layout it
// is added to gives it a parent.
QFrame* securityRule()
{
    auto* rule = new QFrame;
    rule->setFixedHeight(1);
    rule->setStyleSheet(QStringLiteral("background: %1;").arg(AppColors::css(AppColors::border())));
    return rule;
}

// One cashier: avatar, name and role pill over a thin rule.
class CashierRow final : public QWidget {
    Q_OBJECT
public:
    // The name takes all spare width, so a long one is cut and the pill stays at the right edge.
    // The class has Q_OBJECT inside a .cpp file, which is why the .moc file is included at the
    // end.
    explicit CashierRow(const CashierInfo& cashier, QWidget* parent = nullptr) : QWidget(parent)
    {
        setObjectName(QStringLiteral("cashierRow"));
        auto* column = bareColumn(this, 0);
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 10, 0, 10);
        row->setSpacing(12);
        row->addWidget(new InitialsAvatar(SecuritySection::initials(cashier.name), 38, true));
        auto* name = new ElidedLabel(cashier.name);
        name->setObjectName(QStringLiteral("cashierName"));
        TextStyle strong = AppTextStyles::bodyStrong().withSize(14);
        strong.weight = 600;
        strong.applyTo(name);
        row->addWidget(name, 1);
        // A layout of its own keeps the pill's place in the row while the pill is replaced.
        m_pills = new QHBoxLayout;
        m_pills->setContentsMargins(0, 0, 0, 0);
        row->addLayout(m_pills);
        column->addLayout(row);
        column->addWidget(securityRule());
        const QString role = SecuritySection::roleText(cashier.role);
        followBrand(this, [this, role](const BrandColors& b) {
            // The pill gets its colour when it is constructed, so a brand change makes a new one.
            // On the first call m_pill is null and the delete does nothing; later, deleting the
            // old pill also takes it out of m_pills.
            delete m_pill;
            m_pill = new TintedPill(role, SecuritySection::roleColor(role, b));
            m_pill->setObjectName(QStringLiteral("cashierRole"));
            m_pills->addWidget(m_pill);
        });
    }

private:
    QHBoxLayout* m_pills = nullptr;
    TintedPill* m_pill = nullptr;
};

// The cashiers of this till, following the synced list.
QWidget* cashierList(ProviderContainer& container)
{
    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("securityCashiers"));
    auto* column = bareColumn(list, 0);
    bindState(list, container, cashiersProvider, [list, column](const QList<CashierInfo>& cashiers) {
        // Empties the column before refilling it, or each update would add the cashiers again.
        // takeAt hands over the layout item but not the widget in it, so both are deleted, the
        // widget first because it is reached through the item.
        while (QLayoutItem* item = column->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        // The label is an ordinary entry of the column, so the next update removes it like a row.
        if (cashiers.isEmpty()) {
            auto* none = new QLabel(QStringLiteral("No cashiers synced yet"), list);
            none->setObjectName(QStringLiteral("securityNoCashiers"));
            AppTextStyles::muted().withSize(14).applyTo(none);
            column->addWidget(none);
            return;
        }
        for (const CashierInfo& c : cashiers) {
            column->addWidget(new CashierRow(c, list));
        }
    });
    return list;
}

} // namespace

SecuritySettings SecuritySection::rulesInForce(const LoginLimits& limits, std::chrono::seconds idleLimit)
{
    SecuritySettings rules;
    // Counts whole minutes, as the drop-down and the note do: 300 seconds become 5.
    rules.idleLockMinutes = int(std::chrono::duration_cast<std::chrono::minutes>(idleLimit).count());
    rules.maxPinAttempts = limits.maxAttempts;
    rules.lockoutSeconds = int(limits.lockout.count());
    return rules;
}

QString SecuritySection::fixedNote(const SecuritySettings& rules)
{
    // With 5 minutes, 3 attempts and 60 seconds it reads "after 5 minutes without use, and 3 wrong
    // PINs lock the cashier out for 1 minute". The three texts go into one arg() call, so they
    // fill the places in order.
    return QStringLiteral("These rules are fixed on this till: the screen locks after %1 without use, and %2 wrong PINs "
                          "lock the cashier out for %3.")
        .arg(minutesLabel(rules.idleLockMinutes), QString::number(rules.maxPinAttempts), secondsLabel(rules.lockoutSeconds));
}

QString SecuritySection::initials(const QString& name) { return detail::nameInitials(name); }

// Only the first letter changes: "cashier" becomes "Cashier", and "shift lead" becomes "Shift
// lead". An empty role stays empty.
QString SecuritySection::roleText(const QString& role) { return role.isEmpty() ? role : role.left(1).toUpper() + role.mid(1); }

QColor SecuritySection::roleColor(const QString& roleText, const BrandColors& brand)
{
    // Expects the text made by roleText, not the stored role: the comparison is case-sensitive, so
    // a plain "cashier" would come out violet.
    return roleText == QLatin1String("Cashier") ? brand.primary : AppColors::violet();
}

SecuritySection::SecuritySection(ProviderContainer& container, std::chrono::seconds idleLimit, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("securitySection"));
    // Read once, here. The settings page makes a new section each time this one is opened, which
    // reads the limits again.
    const SecuritySettings rules = rulesInForce(container.read(sessionControllerProvider)->limits(), idleLimit);
    SecurityCard::Params p;
    p.title = QStringLiteral("Security");
    p.subtitle = QStringLiteral("Screen lock and PIN rules for this till.");
    p.scope = SettingScope::device;
    p.value = rules;
    p.editable = false;
    p.note = fixedNote(rules);
    // The builder captures the container by reference and hands it on to the button and the list,
    // so the container must outlive this section.
    p.builder = [&container](DraftScope<SecuritySettings>& d) -> QWidget* {
        const SecuritySettings& v = d.value();
        auto* body = new QWidget;
        auto* column = bareColumn(body, 18);
        // Shown, not chosen: the boxes hold the values the till enforces.
        auto* idle = new DropdownSetting<int>(QStringLiteral("Lock screen after"), v.idleLockMinutes,
            withValue(idleLockOptions(), v.idleLockMinutes, minutesLabel), {},
            {.hint = QStringLiteral("Not selected"),
                .help = QStringLiteral("Idle time before the PIN is asked again."),
                .enabled = false});
        idle->setObjectName(QStringLiteral("securityIdleLock"));
        auto* attempts = new DropdownSetting<int>(QStringLiteral("Wrong PIN attempts allowed"), v.maxPinAttempts,
            withValue(pinAttemptOptions(), v.maxPinAttempts, [](int n) { return QString::number(n); }), {},
            {.hint = QStringLiteral("Not selected"),
                .help = QStringLiteral("Then the cashier is locked out for a while."),
                .enabled = false});
        attempts->setObjectName(QStringLiteral("securityPinAttempts"));
        column->addWidget(new TwoUp(idle, attempts));
        auto* lockout = new DropdownSetting<int>(QStringLiteral("Lockout time"), v.lockoutSeconds,
            withValue(lockoutOptions(), v.lockoutSeconds, secondsLabel), {},
            {.hint = QStringLiteral("Not selected"), .enabled = false});
        lockout->setObjectName(QStringLiteral("securityLockout"));
        column->addWidget(lockout);
        auto* lockNow = new QPushButton(QStringLiteral("Lock now"));
        lockNow->setObjectName(QStringLiteral("securityLockNow"));
        lockNow->setProperty("role", "headerSecondary");
        lockNow->setMinimumHeight(44);
        followBrand(
            lockNow, [lockNow](const BrandColors& b) { lockNow->setIcon(tintedIcon(appIcon(AppIcon::lock), b.primary, 18)); });
        // The button is the connection's context, so the connection ends with it. The controller
        // is read at the click, not when the button is built.
        QObject::connect(lockNow, &QPushButton::clicked, lockNow, [&container] {
            // Keeps the cashier signed in; the lock layer asks for their PIN.
            container.read(sessionControllerProvider)->lock();
        });
        column->addWidget(lockNow, 0, Qt::AlignLeft);
        column->addWidget(securityRule());
        auto* heading = new QLabel(QStringLiteral("Cashiers on this device"));
        TextStyle strong = AppTextStyles::bodyStrong().withSize(16);
        strong.weight = 700;
        strong.applyTo(heading);
        auto* line = new QLabel(QStringLiteral("Managed in the Torv admin panel and synced to this till."));
        line->setWordWrap(true);
        AppTextStyles::muted().withSize(13).applyTo(line);
        auto* titles = new QVBoxLayout;
        titles->setSpacing(4);
        titles->addWidget(heading);
        titles->addWidget(line);
        column->addLayout(titles);
        column->addWidget(cashierList(container));
        return body;
    };
    auto* column = bareColumn(this);
    column->addWidget(new SecurityCard(std::move(p)));
}

} // namespace pos

#include "security_section.moc"
