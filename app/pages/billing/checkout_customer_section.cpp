/*
 * Shows and edits whom the bill is for: name and mobile number on a retail bill, or an account
 * tile and PO number on a business bill, with notes and a connection tile below. What the user
 * types goes to the cart, and the cart's state comes back through followCart(), so the cart holds
 * the truth and the fields mirror it. A changed mobile number starts a customer lookup, whose
 * match can fill in the name, again by way of the cart. Choosing or clearing an account runs as an
 * asynchronous action.
 */
#include "pages/billing/checkout_customer_section.h"

#include "core/db/terminal_config_provider.h"
#include "features/auth/session_controller_provider.h"
#include "features/auth/permitted.h"
#include "features/cart/cart_providers.h"
#include "features/sync/sync_facts.h"
#include "features/navigation/settings_section.h"
#include "features/sync/sync_providers.h"
#include "pages/billing/account_terms.h"
#include "pages/billing/business_customer_picker.h"
#include "pages/billing/checkout_style.h"
#include "theme/app_colors.h"
#include "theme/brand_x.h"
#include "theme/text_style.h"
#include "utils/phone.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/controls/elided_label.h"
#include "widgets/controls/tinted_pill.h"
#include "widgets/seams/action_runner.h"
#include "widgets/seams/binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace pos {

namespace {

// The brand-tinted box of the business account.
class BusinessTile : public QFrame {
    Q_OBJECT
public:
    using QFrame::QFrame;

protected:
    // The brand colour is read at each paint, so a repaint picks up a new one. The class has
    // Q_OBJECT inside a .cpp file, so the .moc include at the end has to stay.
    void paintEvent(QPaintEvent*) override
    {
        const QColor brand = BrandX::brand(this).primary;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(AppColors::withAlpha(brand, 0.30), 1));
        p.setBrush(AppColors::withAlpha(brand, 0.06));
        // The half-pixel inset centres the 1-pixel outline on the pixels, so it is not cut off at
        // the widget's edge.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    }
};

} // namespace

// A tile that sums up the sync state and opens the sync settings when clicked; the hand cursor
// marks the whole of it as clickable. The latest facts are kept in m_facts, from which refresh()
// works.
CheckoutConnectionTile::CheckoutConnectionTile(ProviderContainer& container, QWidget* parent) :
    QFrame(parent), m_container(container), m_icon(new QLabel(this)), m_text(new QLabel(this))
{
    setObjectName(QStringLiteral("connectionTile"));
    setCursor(Qt::PointingHandCursor);
    m_text->setObjectName(QStringLiteral("connectionTileText"));
    m_text->setWordWrap(true);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(10);
    row->addWidget(m_icon);
    row->addWidget(m_text, 1);

    bindState(this, container, syncFactsProvider, [this](const SyncFactsState& facts) {
        m_facts = facts;
        refresh();
    });
}

// Turns the facts into text, icon, colours and pill. Icon and colours follow the line's tone,
// while the pill follows its own offlinePill flag, so the two can differ.
void CheckoutConnectionTile::refresh()
{
    const ConnectionTileText next = connectionTileText(m_facts.refused, m_facts.unsent, m_facts.status.offline);
    // Compared before m_shown is overwritten, or no change would ever be seen. A missing pill
    // counts as changed, which builds it the first time.
    const bool pillChanged = !m_pill || next.offlinePill != m_shown.offlinePill;
    m_shown = next;
    const QColor colour = checkoutToneColor(next.line.tone, this);
    m_text->setText(next.line.text);
    AppTextStyles::bodyStrong().withSize(13).withColor(colour).applyTo(m_text);
    const AppIcon icon = next.line.tone == CheckoutTone::negative ? AppIcon::alertCircle
        : next.line.tone == CheckoutTone::offline                 ? AppIcon::cloudOff
                                                                  : AppIcon::cloudDone;
    m_icon->setPixmap(tinted(appIcon(icon), colour, 22));
    if (pillChanged) {
        // The pill's text and colour are given when it is made, so a change means a new one.
        // Deleting the old widget also takes it out of the layout, and on the first run the null
        // pointer is harmless.
        delete m_pill;
        m_pill = next.offlinePill ? new TintedPill(QStringLiteral("Offline"), AppColors::offline(), this)
                                  : new TintedPill(QStringLiteral("Online"), AppColors::positive(), this);
        m_pill->setObjectName(QStringLiteral("connectionTilePill"));
        layout()->addWidget(m_pill);
    }
    // The background is painted from m_shown's tone, so a new tone needs a repaint.
    update();
}

// Acts on release, and only while the pointer is still over the tile, so dragging off before
// letting go cancels the click.
void CheckoutConnectionTile::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        openSettingsSection(m_container, SettingsSection::sync);
    }
}

// Fills the tile with a faint tint of the same tone as its text. It replaces QFrame's own
// painting, so no frame is drawn.
void CheckoutConnectionTile::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(AppColors::withAlpha(checkoutToneColor(m_shown.line.tone, this), 0.08));
    p.drawRoundedRect(rect(), 12, 12);
}

// Builds both the retail and the business panel, then connects the edits, and binds to the
// providers last, because their callbacks write to these widgets. Which of the two panels shows is
// decided by showAccount().
CheckoutCustomerSection::CheckoutCustomerSection(ProviderContainer& container, QWidget* parent) :
    QWidget(parent), m_container(container), m_cart(container.read(cartControllerProvider)), m_runner(new ActionRunner(this))
{
    setObjectName(QStringLiteral("checkoutCustomerSection"));
    auto* column = bareColumn(this, 10);

    m_title = new QWidget(this);
    m_title->setObjectName(QStringLiteral("checkoutCustomerTitle"));
    auto* titleRow = new QHBoxLayout(m_title);
    titleRow->setContentsMargins(0, 0, 0, 0);
    auto* titleIcon = new QLabel(m_title);
    auto* title = new ElidedLabel(QStringLiteral("Customer & Checkout"), m_title);
    AppTextStyles::cardTitle().withSize(18).applyTo(title);
    followBrand(titleIcon, [titleIcon](const BrandColors& b) { titleIcon->setPixmap(tinted(appIcon(AppIcon::people), b.primary, 22)); });
    titleRow->addWidget(titleIcon);
    titleRow->addWidget(title, 1);
    column->addWidget(m_title);

    // A retail bill: name, mobile, the hint and the way to a business bill.
    m_retail = new QWidget(this);
    auto* retail = bareColumn(m_retail, 8);
    m_name = checkoutInput(
        AppIcon::person, QStringLiteral("Customer name (optional, otherwise walk-in)"), QStringLiteral("customerName"), m_retail);
    m_phone = checkoutInput(
        AppIcon::posTerminal, QStringLiteral("Customer mobile number (required)"), QStringLiteral("customerPhone"), m_retail);
    m_phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_hint = new QLabel(m_retail);
    m_hint->setObjectName(QStringLiteral("customerHint"));
    m_hint->setWordWrap(true);
    // Hidden until refreshHint() decides what to show.
    m_hint->hide();
    m_pickBusiness = new QToolButton(m_retail);
    m_pickBusiness->setObjectName(QStringLiteral("pick-business"));
    m_pickBusiness->setProperty("role", "textButton");
    m_pickBusiness->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_pickBusiness->setText(QStringLiteral("Bill a business customer"));
    m_pickBusiness->setIcon(appIcon(AppIcon::store));
    // Stays hidden until the terminal's setting and the user's permission are both known to allow
    // it.
    m_pickBusiness->hide();
    retail->addWidget(m_name);
    retail->addWidget(m_phone);
    retail->addWidget(m_hint);
    retail->addWidget(m_pickBusiness, 0, Qt::AlignLeft);
    column->addWidget(m_retail);

    // A business bill: the account's tile and their PO number.
    m_business = new QWidget(this);
    auto* business = bareColumn(m_business, 8);
    auto* tile = new BusinessTile(m_business);
    tile->setObjectName(QStringLiteral("business-tile"));
    auto* tileRow = new QHBoxLayout(tile);
    tileRow->setContentsMargins(12, 10, 8, 10);
    auto* tileIcon = new QLabel(tile);
    followBrand(tileIcon, [tileIcon](const BrandColors& b) { tileIcon->setPixmap(tinted(appIcon(AppIcon::store), b.primary, 24)); });
    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    m_accountName = new QLabel(tile);
    m_accountName->setObjectName(QStringLiteral("businessTileName"));
    AppTextStyles::bodyStrong().withSize(14).applyTo(m_accountName);
    m_accountDetails = new QLabel(tile);
    m_accountDetails->setObjectName(QStringLiteral("businessTileDetails"));
    AppTextStyles::muted().withSize(12).applyTo(m_accountDetails);
    m_accountTerms = new QLabel(tile);
    m_accountTerms->setObjectName(QStringLiteral("businessTileTerms"));
    lines->addWidget(m_accountName);
    lines->addWidget(m_accountDetails);
    lines->addWidget(m_accountTerms);
    auto* change = new QToolButton(tile);
    change->setObjectName(QStringLiteral("businessTileChange"));
    change->setProperty("role", "textButton");
    change->setText(QStringLiteral("Change"));
    auto* clear = new QToolButton(tile);
    clear->setObjectName(QStringLiteral("businessTileClear"));
    clear->setAutoRaise(true);
    clear->setText(QStringLiteral("✕"));
    clear->setToolTip(QStringLiteral("Bill as retail"));
    tileRow->addWidget(tileIcon, 0, Qt::AlignTop);
    tileRow->addLayout(lines, 1);
    tileRow->addWidget(change);
    tileRow->addWidget(clear);
    m_poRef = checkoutInput(AppIcon::receipt, QStringLiteral("Their PO number (optional)"), QStringLiteral("customerPoRef"), m_business);
    business->addWidget(tile);
    business->addWidget(m_poRef);
    m_business->hide();
    column->addWidget(m_business);

    m_notes = checkoutInput(AppIcon::document, QStringLiteral("Add notes (optional)"), QStringLiteral("customerNotes"), this);
    column->addWidget(m_notes);
    column->addWidget(new CheckoutConnectionTile(container, this));

    // Edits go to the cart; programmatic changes (following it) do not echo.
    CartController* cart = m_cart.get();
    // textEdited is sent for typing but not for setText(), which followCart() uses; with
    // textChanged the two would feed each other. The plain cart pointer is good for as long as the
    // section, which holds m_cart and ends these connections when it is destroyed.
    connect(m_name, &QLineEdit::textEdited, this, [cart](const QString& t) { cart->setCustomer(t); });
    // The arguments are name, phone and notes in that order; nullopt holds the place of those this
    // field does not edit.
    connect(m_phone, &QLineEdit::textEdited, this, [cart](const QString& t) { cart->setCustomer(std::nullopt, t); });
    connect(m_notes, &QLineEdit::textEdited, this, [cart](const QString& t) { cart->setCustomer(std::nullopt, std::nullopt, t); });
    connect(m_poRef, &QLineEdit::textEdited, this, [cart](const QString& t) { cart->setPoRef(t); });
    connect(m_pickBusiness, &QToolButton::clicked, this, [this] { pickBusiness(); });
    // Change opens the same picker as the retail button, and a new choice replaces the account.
    connect(change, &QToolButton::clicked, this, [this] { pickBusiness(); });
    connect(clear, &QToolButton::clicked, this, [this] { clearAccount(); });
    // A failed account change is written to the log; this section shows no message for it.
    connect(m_runner, &ActionRunner::failed, this,
        [](const UserError& e) { qWarning("business account: %s (%s)", qPrintable(e.message), qPrintable(e.detail)); });

    bindState(this, container, terminalConfigProvider, [this](const AsyncState<std::optional<TerminalConfig>>& s) {
        // Three things must hold: the configuration has loaded, the terminal has one, and
        // wholesale is on in it. While it is loading the answer is no.
        m_wholesale = s.value && *s.value && (*s.value)->wholesaleEnabled;
        refreshBusinessButton();
    });
    bindState(this, container, sessionControllerProvider, [this](const SessionState& s) {
        m_mayBillBusiness = permitted(s.session, Permission::billBusiness);
        refreshBusinessButton();
    });
    // This binding comes last and drives the fields, the account tile and the phone lookup.
    bindState(this, container, cartControllerProvider, [this](const CartState& c) { followCart(c); });
}

CheckoutCustomerSection::~CheckoutCustomerSection() = default;

void CheckoutCustomerSection::setCompact(bool compact) { m_title->setVisible(!compact); }

// Brings the fields into line with the cart and starts the work that depends on the phone number.
// Each field is compared with the cart state seen last time, not just with its own text.
void CheckoutCustomerSection::followCart(const CartState& cart)
{
    // The former state is copied out first. m_last is then updated before anything else runs,
    // since refreshHint() and followLookup() read it.
    const std::optional<CartState> last = m_last;
    m_last = cart;
    // The cart survives leaving the billing screen, so a new section shows
    // what the cart already holds.
    const auto follow = [](QLineEdit* field, const QString& now, const std::optional<QString>& before) {
        // Writes only when the cart's value has changed and the field shows something else. After
        // the user types "Ra" the cart also holds "Ra", so setText() is skipped and the caret
        // stays where it is. On the first call there is no earlier state, and a differing field is
        // filled.
        if ((!before || *before != now) && field->text() != now) {
            field->setText(now);
        }
    };
    follow(m_name, cart.customerName, last ? std::optional(last->customerName) : std::nullopt);
    follow(m_phone, cart.customerPhone, last ? std::optional(last->customerPhone) : std::nullopt);
    follow(m_notes, cart.notes, last ? std::optional(last->notes) : std::nullopt);
    follow(m_poRef, cart.poRef, last ? std::optional(last->poRef) : std::nullopt);
    showAccount(cart);
    // Runs on the first state and then on a new number only, so a name written to the cart by the
    // lookup does not start the phone work again.
    if (!last || last->customerPhone != cart.customerPhone) {
        followPhone(cart);
    }
}

// Keeps one lookup for the current number. An unusable number normalizes to nothing and is stored
// in m_lookupPhone as an empty string, which stands for having no lookup.
void CheckoutCustomerSection::followPhone(const CartState& cart)
{
    const std::optional<QString> normalized = normalizePhone(cart.customerPhone);
    // The normalized numbers are compared, so two spellings of the same number keep the running
    // lookup.
    if (normalized.value_or(QString()) != m_lookupPhone) {
        if (m_lookup) {
            // Disconnected before it is let go, so that a late answer for the old number cannot
            // reach followLookup().
            disconnect(m_lookup.get(), nullptr, this, nullptr);
            m_lookup.reset();
        }
        m_lookupPhone = normalized.value_or(QString());
        if (normalized) {
            m_lookup = m_container.read(customerLookupProvider)->watch(*normalized);
            connect(m_lookup.get(), &Notifier::changed, this, [this] { followLookup(); });
        }
    }
    refreshHint();
    // A name the lookup gave for another number must not stay on this one.
    if (const std::optional<QString> name = m_nameFill.phoneChanged(cart.customerName, normalized)) {
        m_cart->setCustomer(*name);
    }
    // The changed signal tells of later changes only, so an answer the lookup already holds has to
    // be read here.
    if (m_lookup) {
        followLookup();
    }
}

// Runs when the lookup changes and once after a new number. The hint is refreshed first, whatever
// the state, while the name waits until there is a value.
void CheckoutCustomerSection::followLookup()
{
    refreshHint();
    if (!m_lookup || !m_last) {
        return;
    }
    const AsyncState<CustomerLookup>& s = m_lookup->state();
    if (!s.value) {
        return;
    }
    // The name now in the cart is passed along, so that m_nameFill can weigh it against the match.
    // Without a returned name the cart is left as it is.
    if (const std::optional<QString> name = m_nameFill.matched(m_last->customerName, m_lookupPhone, s.value->match)) {
        m_cart->setCustomer(*name);
    }
}

// Builds the hint from the number as typed and the lookup's state. With no lookup running the
// state is passed as empty, which is different from a lookup that is still loading.
void CheckoutCustomerSection::refreshHint()
{
    std::optional<AsyncState<CustomerLookup>> lookup;
    if (m_lookup) {
        lookup = m_lookup->state();
    }
    showCheckoutLine(m_hint, customerHint(m_last ? m_last->customerPhone : QString(), lookup));
}

void CheckoutCustomerSection::refreshBusinessButton() { m_pickBusiness->setVisible(m_wholesale && m_mayBillBusiness); }

// Swaps between the retail and the business panel according to whether the cart has an account.
// Without one it stops early, and the hidden tile keeps its old texts until the next account
// overwrites them.
void CheckoutCustomerSection::showAccount(const CartState& cart)
{
    m_retail->setVisible(!cart.account);
    m_business->setVisible(cart.account.has_value());
    if (!cart.account) {
        return;
    }
    const BusinessAccountRow& row = cart.account->row;
    m_accountName->setText(row.legalName);
    // An account may have no price list, in which case the details get nullopt in place of its
    // name.
    m_accountDetails->setText(businessTileDetails(
        row.gstin, cart.account->priceList ? std::optional(cart.account->priceList->name) : std::nullopt));
    m_accountTerms->setText(accountTerms(row));
    // An account on hold has its terms in the offline colour to stand out; other states use the
    // secondary text colour.
    const QColor terms = row.status == QLatin1String("on_hold") ? AppColors::offline() : AppColors::secondaryText();
    AppTextStyles::body().withSize(12).withColor(terms).applyTo(m_accountTerms);
}

// Opens the picker and puts the chosen account on the cart. The action shares ownership of the
// cart and watches this widget through a QPointer, because the section may be closed while the
// picker is awaited. The tile changes when the cart's new state arrives, not here.
void CheckoutCustomerSection::pickBusiness()
{
    std::shared_ptr<CartController> cart = m_cart;
    ProviderContainer* container = &m_container;
    QPointer<QWidget> self(this);
    // The runner takes only actions with a value; whether one was picked.
    m_runner->run([cart, container, self]() -> QCoro::Task<bool> {
        QCoro::Task<std::optional<QString>> picking = pickBusinessCustomer(self, *container);
        const std::optional<QString> id = co_await picking;
        // Closing the picker without a choice must leave the account alone. Passing the empty id
        // on would remove it, as clearAccount() does.
        if (id) {
            QCoro::Task<void> setting = cart->setAccount(id);
            co_await setting;
        }
        const bool picked = id.has_value();
        co_return picked;
    });
}

// Turns the bill back into a retail one by setting no account. It uses the same runner as the
// picker, and the retail panel returns when the cart's new state reaches showAccount().
void CheckoutCustomerSection::clearAccount()
{
    std::shared_ptr<CartController> cart = m_cart;
    m_runner->run([cart]() -> QCoro::Task<bool> {
        QCoro::Task<void> setting = cart->setAccount(std::nullopt);
        co_await setting;
        // The value carries no meaning here; the runner needs an action that returns one.
        co_return true;
    });
}

} // namespace pos

#include "checkout_customer_section.moc"
