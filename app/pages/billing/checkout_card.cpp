/*
 * Lets the cashier settle the cart's bill: shows its sums, takes one of five payment methods with
 * its inputs, and stores the sale. Bindings on the priced bill, the tax setting, the session and
 * the cart write a few fields and then lead to refresh(), which redraws sums, panels and Pay from
 * them. pay() turns the inputs into a plan or a message, hands the plan to the cart through the
 * action runner, and opens the receipt once the sale is stored. The footer can be lifted out and
 * put back while the card goes on using its labels and inputs.
 */
#include "pages/billing/checkout_card.h"

#include "features/auth/session_controller_provider.h"
#include "features/cart/cart_providers.h"
#include "features/checkout/checkout_exception.h"
#include "pages/billing/checkout_customer_section.h"
#include "pages/billing/checkout_method_button.h"
#include "pages/billing/checkout_style.h"
#include "pages/billing/receipt_dialog.h"
#include "theme/app_colors.h"
#include "theme/brand_x.h"
#include "theme/text_style.h"
#include "utils/fmt.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/seams/action_runner.h"
#include "widgets/seams/binding.h"
#include "widgets/controls/elided_label.h"
#include "widgets/form/form_error.h"
#include "widgets/controls/wheel_safe_combo_box.h"
#include "widgets/controls/busy_button.h"
#include "widgets/controls/focus_in_sight.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace pos {

namespace {

// The order here is the order of the tiles, and the index ties three arrays together: the icons in
// buildMethods() and m_methodButtons must have the same length and order. A new method needs an
// entry in each.
constexpr std::array kMethods{
    CheckoutMethod::cash, CheckoutMethod::card, CheckoutMethod::upi, CheckoutMethod::account, CheckoutMethod::split};

// Gives a tile its object name, for example "checkoutMethod_split". Account and split are spelled
// out here; the other methods take their ending from checkoutMethodCode().
QString methodKey(CheckoutMethod m)
{
    return QStringLiteral("checkoutMethod_")
        + (m == CheckoutMethod::account      ? QStringLiteral("account")
                : m == CheckoutMethod::split ? QStringLiteral("split")
                                             : checkoutMethodCode(m));
}

// Text for a split row's code. A code that is not listed falls through to "Cash", so a new code
// needs its own branch or the combo box will mislabel it.
QString splitLabel(const QString& code)
{
    if (code == QLatin1String("card")) {
        return QStringLiteral("Card");
    }
    if (code == QLatin1String("upi")) {
        return QStringLiteral("UPI");
    }
    if (code == QLatin1String("on_account")) {
        return QStringLiteral("Account");
    }
    return QStringLiteral("Cash");
}

QLabel* mutedLine(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    AppTextStyles::muted().withSize(12).applyTo(label);
    return label;
}

} // namespace

// Builds the widgets first and binds to the providers last, because the callbacks end in
// refresh(), which touches labels, panels and buttons from every build method.
CheckoutCard::CheckoutCard(ProviderContainer& container, QWidget* parent) :
    AppCard(nullptr, {16, 16, 16, 16}, AppColors::card(), AppColors::border(), parent),
    m_container(container),
    m_cart(container.read(cartControllerProvider)),
    m_runner(new ActionRunner(this))
{
    setObjectName(QStringLiteral("checkoutCard"));
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("checkoutScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("checkoutContent"));
    auto* column = bareColumn(content, 14);

    // The section is given the same container and so reads the same cart controller. What is typed
    // there reaches this card through the cart; directly, the card uses just phoneField() and
    // setCompact().
    m_customer = new CheckoutCustomerSection(container, content);
    column->addWidget(m_customer);
    column->addWidget(buildSummary());
    column->addStretch(1);
    scroll->setWidget(content);
    keepFocusInSight(scroll);

    // The total, the payment choice with its inputs, the error and Pay stay
    // below the scrolling part: on a low window the cashier still sees how
    // the bill is paid before pressing Pay.
    m_footer = new QWidget;
    // The footer has to exist before buildTotal(), which makes the total box its child. It has no
    // parent itself until m_body takes it in below.
    m_footer->setObjectName(QStringLiteral("checkoutFooter"));
    auto* foot = new QVBoxLayout(m_footer);
    foot->setContentsMargins(0, 10, 0, 0);
    foot->setSpacing(8);
    // Kept, like m_payRow, because setCompactFooter() moves the total box between these two
    // layouts.
    m_foot = foot;
    foot->addWidget(buildTotal());
    m_heading = new QLabel(QStringLiteral("Select Payment Method"), m_footer);
    m_heading->setObjectName(QStringLiteral("checkoutMethodHeading"));
    AppTextStyles::cardTitle().withSize(15).applyTo(m_heading);
    foot->addSpacing(4);
    foot->addWidget(m_heading);
    foot->addWidget(buildMethods());
    foot->addWidget(buildInputs());
    m_errorLabel = new FormError(QStringLiteral("checkoutError"), m_footer);
    m_errorLabel->setGap(0);
    foot->addWidget(m_errorLabel);
    // The label starts empty; refresh() writes "PAY" with the amount.
    m_pay = new BusyButton(QString(), true, m_footer);
    m_pay->setObjectName(QStringLiteral("checkoutPay"));
    m_pay->setMinimumHeight(60);
    m_payRow = new QHBoxLayout;
    m_payRow->setSpacing(16);
    m_payRow->addWidget(m_pay, 1);
    foot->addLayout(m_payRow);

    auto* body = new QWidget;
    m_body = bareColumn(body, 0);
    m_body->addWidget(scroll, 1);
    m_body->addWidget(m_footer);
    setChild(body);

    connect(m_pay, &QPushButton::clicked, this, [this] { pay(); });
    m_runner->showBusyOn(m_pay);
    // Pay's enabled state depends on isBusy(), so it is worked out again when an action starts or
    // ends.
    connect(m_runner, &ActionRunner::busyChanged, this, [this] { refresh(); });

    bindState(this, container, cartBillProvider, [this](const AsyncState<PricedBill>& s) {
        // A bill that cannot be priced keeps the last good one.
        if (s.value) {
            m_bill = *s.value;
        }
        refresh();
    });
    bindState(this, container, billIncludesTaxProvider, [this](const bool& includes) {
        m_includesTax = includes;
        refresh();
    });
    // Works out again whether the bill may go on account, which depends on both the cart and the
    // session, so both bindings call it. The combo boxes are refilled when the answer changes, and
    // also while they are still empty: m_accountAllowed starts false, so a first answer of false
    // would otherwise leave them without choices.
    const auto allowance = [this] {
        const std::shared_ptr<const Session> session = m_container.read(sessionControllerProvider)->state().session;
        const bool allowed = onAccountAllowed(m_cart->state(), session.get());
        if (allowed != m_accountAllowed || m_splitRows.first().method->count() == 0) {
            m_accountAllowed = allowed;
            refreshSplitChoices();
        }
        refresh();
    };
    bindState(this, container, sessionControllerProvider, [allowance](const SessionState&) { allowance(); });
    bindState(this, container, cartControllerProvider, [this, allowance](const CartState& cart) {
        // The old value is read before it is overwritten, and the new one is stored before
        // allowance() runs, because the refresh() inside it reads m_cartEmpty.
        const bool wasEmpty = m_cartEmpty;
        m_cartEmpty = cart.isEmpty();
        allowance();
        // Only the step from filled to empty clears the payment inputs. m_cartEmpty starts true,
        // so a card opened on an empty cart does not count as such a step, and changes to a filled
        // cart leave a half-typed amount alone.
        if (m_cartEmpty && !wasEmpty) {
            resetPaymentFields();
        }
    });
}

CheckoutCard::~CheckoutCard() = default;

bool CheckoutCard::isBusy() const { return m_runner->isBusy(); }

// Builds the scrolling part's sums with empty values; refresh() fills them in. The discount is
// drawn in the negative colour.
QWidget* CheckoutCard::buildSummary()
{
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("checkoutSummary"));
    auto* column = bareColumn(box, 6);
    auto* heading = new QLabel(QStringLiteral("Bill Summary"), box);
    AppTextStyles::cardTitle().withSize(15).applyTo(heading);
    column->addWidget(heading);
    // Adds one line of caption and amount. The amount label goes out through labelOut so that
    // refresh() can write to it, and the caption is returned for the one caller that needs it.
    const auto row = [&](QLabel*& labelOut, const QString& label, const QString& name, std::optional<QColor> colour) {
        auto* line = new QHBoxLayout;
        auto* left = new ElidedLabel(label, box);
        AppTextStyles::body().withSize(14).applyTo(left);
        auto* value = new QLabel(box);
        value->setObjectName(name);
        TextStyle style = AppTextStyles::bodyStrong().withSize(14);
        if (colour) {
            style = style.withColor(*colour);
        }
        style.applyTo(value);
        line->addWidget(left, 1);
        line->addWidget(value);
        column->addLayout(line);
        labelOut = value;
        return left;
    };
    // The subtotal's caption is the one kept, since refresh() rewrites it with the item count and
    // the tax note. The other captions are fixed text.
    m_subtotalLabel = row(m_subtotal, QString(), QStringLiteral("checkoutSubtotal"), std::nullopt);
    m_subtotalLabel->setObjectName(QStringLiteral("checkoutSubtotalLabel"));
    row(m_discount, QStringLiteral("Discount"), QStringLiteral("checkoutDiscount"), AppColors::negative());
    row(m_tax, QStringLiteral("GST"), QStringLiteral("checkoutTax"), std::nullopt);
    m_taxNote = mutedLine(QStringLiteral("Prices include GST."), box);
    column->addWidget(m_taxNote);
    return box;
}

// Puts the rule and the total row into a box of their own, so that setCompactFooter() can move
// them as one piece.
QWidget* CheckoutCard::buildTotal()
{
    m_totalBox = new QWidget(m_footer);
    m_totalBox->setObjectName(QStringLiteral("checkoutTotalBox"));
    auto* column = bareColumn(m_totalBox, 6);
    m_totalRule = new QFrame(m_totalBox);
    m_totalRule->setFrameShape(QFrame::HLine);
    m_totalRule->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::border().name()));
    column->addWidget(m_totalRule);
    auto* totalRow = new QHBoxLayout;
    auto* totalLeft = new QLabel(QStringLiteral("Total Amount"), m_totalBox);
    AppTextStyles::bodyStrong().withSize(16).applyTo(totalLeft);
    m_total = new QLabel(m_totalBox);
    m_total->setObjectName(QStringLiteral("checkoutTotal"));
    QLabel* total = m_total;
    // The total is drawn in the brand's primary colour, so its style is applied from the brand
    // callback and not once at build time.
    followBrand(m_total, [total](const BrandColors& b) { TextStyle{b.primary, 24, 700}.applyTo(total); });
    totalRow->addWidget(totalLeft, 1);
    totalRow->addWidget(m_total);
    column->addLayout(totalRow);
    return m_totalBox;
}

// Switches the footer between its tall and its flat form. Doing nothing when the state is
// unchanged matters: the moves below assume that the total box is still in the layout the old
// state put it in.
void CheckoutCard::setCompactFooter(bool compact)
{
    if (compact == m_compact) {
        return;
    }
    m_compact = compact;
    // Pinned under a low page's column the foot gives up its heading and
    // puts the total beside Pay, so the cart keeps some of the height.
    m_heading->setVisible(!compact && !m_low);
    m_totalRule->setVisible(!compact);
    if (compact) {
        // Both layouts belong to m_footer, so the box changes its place and keeps its parent. Here
        // it goes to the left of Pay, and with stretch 1 on both they share the row's width.
        m_foot->removeWidget(m_totalBox);
        m_payRow->insertWidget(0, m_totalBox, 1);
    } else {
        m_payRow->removeWidget(m_totalBox);
        // Index 0 puts the total back at the top, above the spacing and the heading, where the
        // constructor first placed it.
        m_foot->insertWidget(0, m_totalBox);
    }
}

// Narrows the card itself. This flag, m_low, is separate from m_compact, and the heading shows
// only when both are off, so each setter has to check the other's flag before it shows the
// heading.
void CheckoutCard::setCompact(bool compact)
{
    if (compact == m_low) {
        return;
    }
    m_low = compact;
    m_heading->setVisible(!compact && !m_compact);
    m_customer->setCompact(compact);
    // Thinner insets and gaps: five method tiles keep their labels whole.
    const int inset = compact ? 10 : 16;
    // One pixel is added on each side: the margins become 11 when compact (10 + 1) and 17
    // otherwise (16 + 1).
    layout()->setContentsMargins(QMargins(inset, inset, inset, inset) + QMargins(1, 1, 1, 1));
    m_methodsRow->setSpacing(compact ? 5 : 8);
}

// Hands the footer out without a parent, so the caller has to place it in a layout or widget that
// will own it. It must not be destroyed while the card lives, since refresh() and pay() go on
// using the widgets inside it.
QWidget* CheckoutCard::takeFooter()
{
    setCompactFooter(true);
    m_body->removeWidget(m_footer);
    // In Qt a widget is hidden when its parent changes, so whoever takes the footer has to show it
    // again; restoreFooter() does this for its own case.
    m_footer->setParent(nullptr);
    return m_footer;
}

// Brings the footer back under the scrolling part and undoes the flat form. Calling it while the
// footer is already in m_body does nothing, so it may be called on every layout pass.
void CheckoutCard::restoreFooter()
{
    if (m_footer->parentWidget() && m_body->indexOf(m_footer) >= 0) {
        return;
    }
    setCompactFooter(false);
    m_body->addWidget(m_footer);
    m_footer->show();
}

// Makes one tile per method at equal width. They are all built here, and refresh() later hides
// those that are not offered.
QWidget* CheckoutCard::buildMethods()
{
    auto* box = new QWidget;
    auto* row = bareRow(box, 8);
    m_methodsRow = row;
    // Same order as kMethods: the icon at index 2, the QR code, belongs to the UPI tile.
    const std::array<AppIcon, 5> icons{AppIcon::payments, AppIcon::invoice, AppIcon::qrCode, AppIcon::store, AppIcon::clipboard};
    for (std::size_t i = 0; i < kMethods.size(); ++i) {
        const CheckoutMethod m = kMethods[i];
        auto* button = new CheckoutMethodButton(appIcon(icons[i]), checkoutMethodLabel(m), box);
        button->setObjectName(methodKey(m));
        // The method is captured by value, because the loop variable is gone by the time the tile
        // is clicked.
        connect(button, &QPushButton::clicked, this, [this, m] { select(m); });
        row->addWidget(button, 1);
        m_methodButtons[i] = button;
    }
    return box;
}

// Builds the inputs of all methods at once. refresh() shows the panel that fits the chosen method,
// so text typed under one method is still there after switching to another and back.
QWidget* CheckoutCard::buildInputs()
{
    auto* box = new QWidget;
    auto* column = bareColumn(box, 8);

    m_cashPanel = new QWidget(box);
    auto* cash = bareColumn(m_cashPanel);
    m_cashReceived = checkoutInput(AppIcon::payments, QStringLiteral("Cash received (optional, to work out the change)"),
        QStringLiteral("checkoutCashReceived"), m_cashPanel);
    // This guides an on-screen keyboard and does not filter what is typed, so the text still has
    // to be parsed.
    m_cashReceived->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_change = new QLabel(m_cashPanel);
    m_change->setObjectName(QStringLiteral("checkoutChange"));
    cash->addWidget(m_cashReceived);
    cash->addWidget(m_change);
    column->addWidget(m_cashPanel);

    m_referencePanel = new QWidget(box);
    auto* reference = bareColumn(m_referencePanel);
    m_reference = checkoutInput(AppIcon::priceTag, QStringLiteral("Card machine reference (approval code / RRN)"),
        QStringLiteral("checkoutReference"), m_referencePanel);
    reference->addWidget(m_reference);
    reference->addWidget(
        mutedLine(QStringLiteral("Take the payment on the card machine, then enter its reference here."), m_referencePanel));
    column->addWidget(m_referencePanel);

    m_accountNote = mutedLine(QString(), box);
    m_accountNote->setObjectName(QStringLiteral("checkoutAccountNote"));
    column->addWidget(m_accountNote);

    m_splitPanel = new QWidget(box);
    auto* split = bareColumn(m_splitPanel, 8);
    // Two rows, starting as cash and UPI. The row's code field holds the choice; the combo box is
    // still empty here and is filled by refreshSplitChoices().
    for (int i = 0; i < 2; ++i) {
        auto* line = new QHBoxLayout;
        SplitRowWidgets row;
        row.code = i == 0 ? QStringLiteral("cash") : QStringLiteral("upi");
        row.method = new WheelSafeComboBox(m_splitPanel);
        row.method->setObjectName(QStringLiteral("checkoutSplitMethod%1").arg(i));
        row.method->setFixedWidth(96);
        row.amount = new QLineEdit(m_splitPanel);
        row.amount->setObjectName(QStringLiteral("checkoutSplitAmount%1").arg(i));
        row.amount->setProperty("role", "search");
        row.amount->setPlaceholderText(QStringLiteral("Amount"));
        row.amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        row.amount->setFixedHeight(44);
        auto* prefix = new QLabel(QStringLiteral("₹ "), m_splitPanel);
        row.reference = new QLineEdit(m_splitPanel);
        row.reference->setObjectName(QStringLiteral("checkoutSplitReference%1").arg(i));
        row.reference->setProperty("role", "search");
        row.reference->setPlaceholderText(QStringLiteral("Reference"));
        row.reference->setFixedHeight(44);
        line->addWidget(row.method);
        line->addWidget(prefix);
        line->addWidget(row.amount, 1);
        line->addWidget(row.reference, 1);
        split->addLayout(line);
        connect(row.amount, &QLineEdit::textChanged, this, [this] { refresh(); });
        // activated is sent when the user picks an entry, not when the code sets the index, so
        // refilling the box does not come through here. The row is looked up by index at that
        // time, as it is appended to m_splitRows after this connection is made.
        connect(row.method, &QComboBox::activated, this, [this, i] {
            // No choice gives cash.
            const QString code = m_splitRows[i].method->currentData().toString();
            m_splitRows[i].code = code.isEmpty() ? QStringLiteral("cash") : code;
            refresh();
        });
        m_splitRows.append(row);
    }
    m_splitBalance = new QLabel(m_splitPanel);
    m_splitBalance->setObjectName(QStringLiteral("checkoutSplitBalance"));
    split->addWidget(m_splitBalance);
    column->addWidget(m_splitPanel);

    connect(m_cashReceived, &QLineEdit::textChanged, this, [this] { refresh(); });
    return box;
}

// Refills both combo boxes for the current m_accountAllowed and selects each row's code again. For
// example, a row on "on_account" after the account is no longer allowed gets cash, card, upi and
// then on_account at index 3, which stays selected.
void CheckoutCard::refreshSplitChoices()
{
    for (SplitRowWidgets& row : m_splitRows) {
        QStringList codes{QStringLiteral("cash"), QStringLiteral("card"), QStringLiteral("upi")};
        if (m_accountAllowed) {
            codes << QStringLiteral("on_account");
        }
        // A row keeps a code no longer offered; it shows, and checkout judges it.
        if (!codes.contains(row.code)) {
            codes << row.code;
        }
        // clear(), addItem() and setCurrentIndex() all move the current index; the blocker keeps
        // these passing states from being signalled. The choice survives clear() because it is
        // held in row.code.
        QSignalBlocker block(row.method);
        row.method->clear();
        for (const QString& code : codes) {
            row.method->addItem(splitLabel(code), code);
        }
        row.method->setCurrentIndex(int(codes.indexOf(row.code)));
    }
}

// The old error is dropped because it belonged to the former method's inputs. refresh() may still
// replace the method if it is not among those offered.
void CheckoutCard::select(CheckoutMethod method)
{
    m_method = method;
    setError(std::nullopt);
    refresh();
}

// Sets or, with nullopt, clears the error, both for error() and for the label. A new error also
// moves the focus to the input it concerns.
void CheckoutCard::setError(std::optional<QString> error)
{
    m_error = std::move(error);
    m_errorLabel->setMessage(m_error);
    if (m_error) {
        revealErrorField();
    }
}

// Finds the input for a field kind. nullptr means there is nothing to focus, and the message then
// stands alone.
QLineEdit* CheckoutCard::fieldFor(CheckoutField field) const
{
    switch (field) {
    case CheckoutField::customerMobile:
        return m_customer->phoneField();
    case CheckoutField::cashReceived:
        return m_cashReceived;
    case CheckoutField::reference:
        return m_reference;
    // With the amounts "200" and "abc" this gives the second row. Blank amounts are passed over,
    // and if nothing is unreadable the first row is used, for instance when the sum is what does
    // not fit.
    case CheckoutField::splitAmount:
        // The row whose amount cannot be read.
        for (const SplitRowWidgets& row : m_splitRows) {
            if (!row.amount->text().trimmed().isEmpty() && !parseRupeesToMinor(row.amount->text())) {
                return row.amount;
            }
        }
        return m_splitRows.first().amount;
    case CheckoutField::splitReference:
        for (const SplitRowWidgets& row : m_splitRows) {
            // refresh() hides the reference of cash and account rows, so hidden ones are skipped.
            // isVisibleTo() asks about the field relative to the panel and works even if the
            // window is not on screen.
            if (row.reference->isVisibleTo(m_splitPanel) && row.reference->text().trimmed().isEmpty()) {
                return row.reference;
            }
        }
        return nullptr;
    case CheckoutField::none:
        break;
    }
    return nullptr;
}

// The field is worked out from the message text and the method, so the wording and fieldNamedBy()
// have to stay in step. It dereferences m_error, which must hold a value; setError() checks that.
void CheckoutCard::revealErrorField()
{
    if (QLineEdit* field = fieldFor(fieldNamedBy(*m_error, m_method))) {
        revealAndFocus(field);
    }
}

qint64 CheckoutCard::total() const { return m_bill.totalMinor; }

// Passes the texts on as typed. Reading the amounts is left to splitRemaining() and
// planCheckout(), so both start from the same input.
QList<CheckoutSplitRow> CheckoutCard::splitRows() const
{
    QList<CheckoutSplitRow> rows;
    for (const SplitRowWidgets& row : m_splitRows) {
        rows.append(CheckoutSplitRow{row.code, row.amount->text(), row.reference->text()});
    }
    return rows;
}

// Redraws the card from the bill, the cart, the flags and the inputs. It changes no input text, so
// the textChanged connections can call it without setting off another round.
void CheckoutCard::refresh()
{
    const CartState& cart = m_cart->state();
    // Gives for example "Subtotal (1 item)" or, when prices include tax, "Subtotal (3 items,
    // before GST)".
    m_subtotalLabel->setFullText(QStringLiteral("Subtotal (") + QString::number(cart.itemCount()) + (cart.itemCount() == 1 ? QStringLiteral(" item") : QStringLiteral(" items"))
        + (m_includesTax ? QStringLiteral(", before GST") : QString()) + QStringLiteral(")"));
    m_subtotal->setText(Fmt::minor(m_bill.subtotalMinor));
    m_discount->setText(QStringLiteral("- ") + Fmt::minor(m_bill.discountMinor));
    m_tax->setText(Fmt::minor(m_bill.taxMinor));
    m_total->setText(Fmt::minor(m_bill.totalMinor));
    m_taxNote->setVisible(m_includesTax);

    const QList<CheckoutMethod> offered = offeredMethods(m_accountAllowed);
    // The chosen method may have just stopped being offered, for instance when the account leaves
    // the cart. It is settled before the tiles and panels are drawn, so that they agree with what
    // pay() will use.
    m_method = effectiveMethod(m_method, offered);
    for (std::size_t i = 0; i < kMethods.size(); ++i) {
        CheckoutMethodButton* button = m_methodButtons[i];
        button->setVisible(offered.contains(kMethods[i]));
        button->setSelected(kMethods[i] == m_method);
    }

    m_cashPanel->setVisible(m_method == CheckoutMethod::cash);
    m_referencePanel->setVisible(m_method == CheckoutMethod::card || m_method == CheckoutMethod::upi);
    m_accountNote->setVisible(m_method == CheckoutMethod::account);
    m_splitPanel->setVisible(m_method == CheckoutMethod::split);
    showCheckoutLine(m_change, changeLine(m_cashReceived->text(), total()));
    // Without an account the old text stays.
    if (cart.account) {
        m_accountNote->setText(QStringLiteral("The whole bill goes on ") + cart.account->row.legalName
            + QStringLiteral(" account, due in ") + QString::number(cart.account->row.creditDays)
            + QStringLiteral(" days. Their credit is checked with the server first, so this needs a connection."));
    }
    // Worked out for every method, not just split; payEnabled() is given the method along with it.
    const qint64 remaining = splitRemaining(total(), splitRows());
    showCheckoutLine(m_splitBalance, splitBalanceLine(remaining, m_cartEmpty));
    for (const SplitRowWidgets& row : m_splitRows) {
        row.reference->setVisible(row.code != QLatin1String("cash") && row.code != QLatin1String("on_account"));
    }

    m_pay->setLabel(QStringLiteral("PAY ") + Fmt::minor(total()));
    m_pay->setEnabled(payEnabled(m_cartEmpty, isBusy(), m_method, remaining));
}

// Checks the inputs, then starts the sale as an asynchronous action. A message from the check
// stops here, before the cart is touched.
void CheckoutCard::pay()
{
    if (isBusy() || !m_pay->isEnabled()) {
        return;
    }
    const qint64 billTotal = total();
    // The result is either a plan or the message to show. The plan is copied into the action, so
    // later edits to the fields do not alter a sale under way.
    const std::variant<CheckoutPlan, QString> planned
        = planCheckout(m_method, billTotal, m_cashReceived->text(), m_reference->text(), splitRows());
    if (const QString* stop = std::get_if<QString>(&planned)) {
        setError(*stop);
        return;
    }
    const CheckoutPlan plan = std::get<CheckoutPlan>(planned);
    setError(std::nullopt);

    std::shared_ptr<CartController> cart = m_cart;
    ProviderContainer* container = &m_container;
    QPointer<CheckoutCard> self(this);
    // The action may outlast the card, so it shares ownership of the cart and watches the card
    // through a QPointer. Being a coroutine lambda, it reads its captures from the lambda object,
    // which has to live until the task ends.
    const auto action = [cart, container, self, plan]() -> QCoro::Task<std::optional<QString>> {
        std::optional<QString> refused;
        std::optional<SavedSale> saved;
        try {
            QCoro::Task<SavedSale> checkout = cart->checkout(plan.payments);
            saved = co_await checkout;
        } catch (const CheckoutException& e) {
            // A refusal by checkout becomes a normal result that the first callback shows. Other
            // exceptions are not caught here and leave the action as failures.
            refused = e.message();
        }
        // Two cases end here: the sale was refused, or it was stored but the card has gone, in
        // which case refused is empty and no receipt is opened.
        if (!saved || !self) {
            co_return refused;
        }
        // Emptied before the receipt opens, which is why the cash tendered is taken from the plan
        // and not from the field.
        self->resetPaymentFields();
        // The sale is stored: whatever the receipt form does, it stays sold.
        try {
            QCoro::Task<void> receipt = showReceiptDialog(self, *container, *saved, plan.cashTenderedMinor);
            co_await receipt;
        } catch (const std::exception& e) {
            qWarning("receipt after sale %s: %s", qPrintable(saved->invoiceNumber), e.what());
        }
        co_return refused;
    };
    m_runner->run(
        action, [this](std::optional<QString> refused) { setError(refused); },
        [this](const UserError& e) {
            // Not one of checkout's checks (the database refused the sale):
            // the cart is kept and the cashier is told it did not go through.
            qWarning("checkout failed: %s", qPrintable(e.detail.isEmpty() ? e.message : e.detail));
            setError(e.message);
        });
    refresh();
}

// Clears the typed payment data after a stored sale and when the cart becomes empty. The method
// and the split rows' codes stay as chosen. Clearing an amount already triggers refresh() through
// textChanged; the last call covers the case where the fields were blank.
void CheckoutCard::resetPaymentFields()
{
    m_cashReceived->clear();
    m_reference->clear();
    for (SplitRowWidgets& row : m_splitRows) {
        row.amount->clear();
        row.reference->clear();
    }
    setError(std::nullopt);
    refresh();
}

} // namespace pos
