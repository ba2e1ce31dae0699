/*
 * A filtered list of accounts stands beside a detail card for the chosen one. The list hands over
 * only an id; showAccount() then watches that account by itself, and each state it reports
 * rebuilds the detail. The dialogs for adding, editing and paying run through one shared
 * ActionRunner, and their results end in changed(), which reads the data again and asks for a
 * sync.
 */
#include "pages/wholesale/business_customers_page.h"

#include "core/providers/clock_provider.h"
#include "features/auth/session_controller.h"
#include "features/auth/session_controller_provider.h"
#include "features/backoffice/back_office_kit.h"
#include "features/sync/sync_controller.h"
#include "features/sync/sync_providers.h"
#include "pages/wholesale/account_form_dialog.h"
#include "pages/wholesale/record_payment_dialog.h"
#include "pages/wholesale/server_list_part.h"
#include "pages/wholesale/wholesale_detail.h"
#include "pages/wholesale/wholesale_rules.h"
#include "theme/app_icons.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/controls/busy_button.h"
#include "widgets/controls/header_button.h"
#include "widgets/controls/message_bar.h"
#include "widgets/list/back_office_list.h"
#include "widgets/list/back_office_row.h"
#include "widgets/page/back_office_frame.h"
#include "widgets/page/detail_card.h"
#include "widgets/page/page_header_card.h"
#include "widgets/seams/action_runner.h"
#include "widgets/seams/binding.h"

#include <QVBoxLayout>

namespace pos {

namespace {

const QString kAccountDetailName = QStringLiteral("businessCustomerDetail");

} // namespace

BusinessCustomersPage::BusinessCustomersPage(ProviderContainer& container, QWidget* parent) :
    QWidget(parent), m_container(container), m_actions(new ActionRunner(this))
{
    setObjectName(QStringLiteral("businessCustomersPage"));
    setProperty("role", "page");
    setAttribute(Qt::WA_StyledBackground);

    m_add
        = new HeaderButton(appIcon(AppIcon::add), QStringLiteral("Add business customer"), true, [this] { edit(std::nullopt); });
    m_add->setObjectName(QStringLiteral("addBusinessCustomer"));
    auto* header = new PageHeaderCard(appIcon(AppIcon::store), QStringLiteral("Business customers"),
        QStringLiteral("Retailers and dealers: GSTIN, credit terms, price list, what they owe"), {m_add});

    m_list = new ServerListPart(this, container,
        {.searchName = QStringLiteral("accountSearch"),
            .searchHint = QStringLiteral("Search name, code, GSTIN or phone"),
            .chips = {{std::nullopt, QStringLiteral("All")}, {QStringLiteral("active"), QStringLiteral("Active")},
                {QStringLiteral("on_hold"), QStringLiteral("On hold")}, {QStringLiteral("inactive"), QStringLiteral("Inactive")}},
            .tableName = QStringLiteral("accountTable"),
            .noun = QStringLiteral("Business customers"),
            .emptyText = QStringLiteral("No business customers match."),
            .list
            = [](const StatusQuery& key) -> const Provider<FetchNotifier<QList<Json>>>& { return businessAccountsProvider(key); },
            .row = wholesale::accountRow,
            .onShown =
                [this](const std::optional<Json>& shown) {
                    showAccount(shown ? std::optional<QString>(BackOfficeRow::idOf(*shown)) : std::nullopt);
                }});
    m_frame = new BackOfficeFrame({.header = header, .filters = m_list->filters(), .list = m_list->card(), .detail = nullptr});
    auto* column = bareColumn(this);
    column->addWidget(m_frame, 1);

    // The buttons follow the cashier's rights.
    bindState(this, container, sessionControllerProvider, [this](const SessionState&) {
        // The right is looked up again on each session state, so the button appears or goes when
        // the cashier changes. The detail's buttons are chosen while its card is built, so an
        // account already shown is bound again to have its card rebuilt under the new rights.
        m_add->setVisible(canDo(m_container, QStringLiteral("customer_accounts:create")));
        if (m_shownId && m_detailHold) {
            showAccount(m_shownId, true);
        }
    });
    // By now m_frame is set, which showAccount() needs as soon as the list reports a row.
    m_list->follow();
}

StatusQuery BusinessCustomersPage::listKey() const { return m_list->key(); }

// No id clears the detail and ends its watch. The id already watched is left alone unless again is
// set, and any other id gets a new watch.
void BusinessCustomersPage::showAccount(const std::optional<QString>& id, bool again)
{
    if (!id) {
        delete m_detailHold;
        m_shownId.reset();
        m_frame->setDetail(nullptr);
        return;
    }
    if (id == m_shownId && m_detailHold && !again) {
        return; // the binding shows its changes
    }
    m_shownId = id;
    // m_detailHold owns the binding, so deleting it stops the old account's states before the new
    // watch begins. Otherwise a late state of the former account could replace the card of the new
    // one.
    delete m_detailHold;
    m_detailHold = new QObject(this);
    // The id is copied into the lambda because the parameter is a reference and can be m_shownId
    // itself, as in the session callback, and that changes with the next choice.
    bindState(m_detailHold.data(), m_container, businessAccountProvider(*id),
        [this, id = *id](const AsyncState<Json>& s) { showAccountState(id, s); });
}

void BusinessCustomersPage::showAccountState(const QString& id, const AsyncState<Json>& s)
{
    Q_UNUSED(id);
    // The value is looked at first, so an account that is in hand stays shown even if the same
    // state carries an error. The failure card appears only when there is nothing else to show.
    if (!s.value) {
        m_frame->setDetail(s.error
                ? wholesale::failedDetail(kAccountDetailName, QStringLiteral("Business customer"), boError(s.failure))
                : wholesale::loadingDetail(kAccountDetailName, QStringLiteral("Business customer")));
        return;
    }
    // Copied because s belongs to the callback, while the buttons below outlive it. A click
    // therefore works on the account as this card shows it.
    const Json account = *s.value;
    QList<QWidget*> actions;
    if (canDo(m_container, QStringLiteral("wholesale:receive_payment"))) {
        auto* payButton = new BusyButton(QStringLiteral("Record payment"), true);
        payButton->setObjectName(QStringLiteral("account-pay"));
        // Both buttons are disabled while the runner is busy, whichever action it is running, but
        // only this one shows the busy look.
        m_actions->showBusyOn(payButton);
        m_actions->disableWhileBusy(payButton);
        connect(payButton, &QAbstractButton::clicked, this, [this, account] { pay(account); });
        actions.append(payButton);
    }
    if (canDo(m_container, QStringLiteral("customer_accounts:update"))) {
        auto* editButton = new BusyButton(QStringLiteral("Edit"), false);
        editButton->setObjectName(QStringLiteral("account-edit"));
        m_actions->disableWhileBusy(editButton);
        connect(editButton, &QAbstractButton::clicked, this, [this, account] { edit(account); });
        actions.append(editButton);
    }
    auto* card = new DetailCard({.title = wholesale::textOf(account, "legal_name"),
        .children = wholesale::detailWidgets(wholesale::accountLines(account)),
        .actions = actions});
    card->setObjectName(kAccountDetailName);
    m_frame->setDetail(card);
}

// Without an account the dialog adds one; with an account it changes that one. The opening step
// holds the page by QPointer and has its own copy of the account, so it does not depend on the
// card that was clicked, which may be rebuilt meanwhile.
void BusinessCustomersPage::edit(const std::optional<Json>& account)
{
    const auto opening
        = [page = QPointer<QWidget>(this), c = &m_container, account] { return AccountFormDialog::open(page, *c, account); };
    m_actions->run(opening, [this](std::optional<Json> saved) {
        if (!saved) {
            return;
        }
        // No id: booked without a readable answer, or maybe booked; the
        // list is read again all the same.
        const QString id = BackOfficeRow::idOf(*saved);
        // The saved account is chosen before the re-read, so that a newly added one becomes the
        // list's choice.
        if (!id.isEmpty()) {
            m_list->choose(id);
        }
        // Without an id the chosen row stands in. If "A5" is chosen, "A5" is read again along with
        // the list; if nothing is chosen, the empty id matches no shown account and only the list
        // is refreshed.
        changed(id.isEmpty() ? m_list->chosenId().value_or(QString()) : id);
    });
}

void BusinessCustomersPage::pay(const Json& account)
{
    const auto opening
        = [page = QPointer<QWidget>(this), c = &m_container, account] { return RecordPaymentDialog::open(page, *c, account); };
    // The id is fixed when the payment starts, so the result is tied to the account that was paid
    // even if another row is chosen by then.
    m_actions->run(opening, [this, id = BackOfficeRow::idOf(account)](std::optional<Json> receipt) {
        if (!receipt) {
            return;
        }
        MessageBar::showIn(MessageBar::hostOf(this), wholesale::receiptMessage(*receipt), *m_container.read(clockProvider));
        changed(id);
    });
}

void BusinessCustomersPage::changed(const QString& id)
{
    // Only the list of the present filter is alive; the others load anew
    // when chosen again.
    m_list->refresh();
    // The account is read again only while the detail is watching it. One that is no longer shown
    // needs no re-read here, as the list has just been refreshed.
    if (m_shownId == id && m_detailHold) {
        m_container.read(businessAccountProvider(id))->refresh();
    }
    // Asked, not awaited: the page does not wait for the cycle.
    m_container.read(syncControllerProvider)->syncNow();
}

} // namespace pos
