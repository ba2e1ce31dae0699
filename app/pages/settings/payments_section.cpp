/*
 * Builds a card that shows the payment methods, the UPI details and the card machine from the
 * payments part of the app settings. One function handed to withSettings makes the card, and the
 * other puts newer settings into a card already made. The card's builder, paymentsFields, fills
 * each control from the draft scope, and the controls' callbacks hand a changed copy of the whole
 * value back to that scope. Errors come the other way, through the function given to follow. The
 * card is created as not editable, with a note in place of changes.
 */
#include "pages/settings/payments_section.h"

#include "features/settings/settings_providers.h"
#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "theme/text_style.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/form/form_error.h"
#include "widgets/settings/dropdown_setting.h"
#include "widgets/settings/settings_form_card.h"
#include "widgets/settings/switch_setting.h"
#include "widgets/settings/text_setting.h"
#include "widgets/settings/two_up.h"
#include "widgets/settings/with_settings.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

namespace pos {

namespace {

using PaymentsCard = SettingsFormCard<PaymentSettings>;

// The title does double duty: it is shown on the switch, and its first word becomes part of the
// switch's object name.
struct MethodRow {
    QString title;
    QString subtitle;
    AppIcon icon;
};

// The values split and other both leave the switch and get the Split Payment row. If the counter's
// list held both, two switches would share one title and one object name.
MethodRow methodRow(PaymentMethod method)
{
    switch (method) {
    case PaymentMethod::cash:
        return {QStringLiteral("Cash"), QStringLiteral("Accept cash at the counter."), AppIcon::wallet};
    case PaymentMethod::card:
        return {QStringLiteral("Card"), QStringLiteral("Accept debit and credit cards."), AppIcon::payments};
    case PaymentMethod::upi:
        return {QStringLiteral("UPI"), QStringLiteral("Accept UPI to the ID below."), AppIcon::qrCode};
    case PaymentMethod::split:
    case PaymentMethod::other:
        break;
    }
    return {QStringLiteral("Split Payment"), QStringLiteral("Let one bill be paid in parts."), AppIcon::exchange};
}

// The callbacks keep a reference to d, so the scope has to outlive the returned widget. That
// widget has no parent yet, so the caller must give it one.
QWidget* paymentsFields(DraftScope<PaymentSettings>& d)
{
    const bool on = !d.readOnly();
    // Used only to fill the controls during this call. The callbacks ask d.value() again, so a
    // second edit builds on the first instead of undoing it.
    const PaymentSettings& v = d.value();
    auto* body = new QWidget;
    auto* column = bareColumn(body, 14);
    auto* heading = new QLabel(QStringLiteral("Payment methods"));
    AppTextStyles::label().withSize(14).applyTo(heading);
    column->addWidget(heading);
    for (PaymentMethod method : counterPaymentMethods()) {
        const MethodRow row = methodRow(method);
        // The method is captured by value because the loop variable is gone by the time the switch
        // is flipped.
        auto* toggle = new SwitchSetting(
            row.title, row.subtitle, v.enabled.count(method) > 0,
            [&d, method](bool yes) { d.update(d.value().toggle(method, yes)); }, appIcon(row.icon), on);
        // "Split Payment" gives paymentMethod_split and "UPI" gives paymentMethod_upi, so
        // rewording a title's first word also renames the widget for whatever looks it up.
        toggle->setObjectName(QStringLiteral("paymentMethod_") + row.title.section(QLatin1Char(' '), 0, 0).toLower());
        column->addWidget(toggle);
    }
    // One message serves the whole group of switches, as the "methods" error concerns the set and
    // not a single method.
    auto* methodsError = new FormError(QStringLiteral("paymentMethodsError"), body);
    methodsError->setGap(0);
    column->addWidget(methodsError);
    auto* rule = new QFrame;
    rule->setFixedHeight(1);
    rule->setStyleSheet(QStringLiteral("background: %1;").arg(AppColors::css(AppColors::border())));
    column->addWidget(rule);
    auto* upiHeading = new QLabel(QStringLiteral("UPI Payment Settings"));
    TextStyle strong = AppTextStyles::bodyStrong().withSize(16);
    strong.weight = 700;
    strong.applyTo(upiHeading);
    column->addWidget(upiHeading);
    std::vector<DropdownSetting<UpiProvider>::Option> providers;
    for (UpiProvider p : allUpiProviders()) {
        providers.emplace_back(p, label(p));
    }
    // The copy names just the field being changed, here and in the two text fields below.
    auto* provider = new DropdownSetting<UpiProvider>(QStringLiteral("UPI App / Provider"), v.upiProvider, providers,
        [&d](const UpiProvider& p) { d.update(d.value().copyWith({.upiProvider = p})); },
        {.hint = QStringLiteral("Not selected"), .enabled = on});
    provider->setObjectName(QStringLiteral("paymentUpiProvider"));
    auto* upiId = new TextSetting(QStringLiteral("UPI ID"), v.upiId,
        [&d](const QString& t) { d.update(d.value().copyWith({.upiId = t})); },
        {.help = QStringLiteral("Enter your business UPI ID for receiving payments."), .enabled = on});
    upiId->setObjectName(QStringLiteral("paymentUpiId"));
    column->addWidget(new TwoUp(provider, upiId));
    auto* cardMachine = new TextSetting(QStringLiteral("Card machine"), v.cardTerminal,
        [&d](const QString& t) { d.update(d.value().copyWith({.cardTerminal = t})); },
        {.help = QStringLiteral("Name of the card terminal at this counter (optional)."), .enabled = on});
    cardMachine->setObjectName(QStringLiteral("paymentCardMachine"));
    column->addWidget(cardMachine);
    // The two pointers are copied into the function, since these locals end with this call. The
    // keys must match those under which the scope holds its errors.
    d.follow([methodsError, upiId](const DraftScope<PaymentSettings>& s) {
        methodsError->setMessage(s.error(QStringLiteral("methods")));
        upiId->setError(s.error(QStringLiteral("upiId")));
    });
    return body;
}

} // namespace

QString PaymentsSection::officeNote()
{
    return QStringLiteral("Set in the office (Torv portal). The methods offered at billing are fixed on this till.");
}

PaymentsSection::PaymentsSection(ProviderContainer& container, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("paymentsSection"));
    auto* column = bareColumn(this);
    // Read-only for everybody: a change saved here would live in memory and
    // be read by nothing, so it would be a save reported that did nothing.
    column->addWidget(withSettings(
        container,
        [](const AppSettings& s) -> QWidget* {
            PaymentsCard::Params p;
            p.title = QStringLiteral("Payments");
            p.subtitle = QStringLiteral("Payment methods offered at billing and UPI details.");
            p.scope = SettingScope::backend;
            p.value = s.payments;
            p.editable = false;
            p.note = officeNote();
            p.builder = paymentsFields;
            // This must stay a PaymentsCard: the update function below casts the widget back to
            // that type without checking.
            return new PaymentsCard(std::move(p));
        },
        [](QWidget* card, const AppSettings& s) { static_cast<PaymentsCard*>(card)->setValue(s.payments); }));
}

} // namespace pos
