/*
 * Shows sales orders as a filtered list beside the detail of one order, and runs the steps taken
 * on them. Filter, choice and list live in providers; a change in one of them or in the session
 * calls refresh(), which redraws from their state and passes the order to show to showOrder().
 * Clicks write to a provider or start a coroutine through m_actions, and a finished coroutine that
 * may have changed an order leads to a fresh read. The detail has its own binding, held by
 * m_detailHold for one order at a time.
 */
#include "pages/sales_orders/sales_orders_page.h"

#include "core/providers/clock_provider.h"
#include "features/auth/permitted.h"
#include "features/auth/session_controller.h"
#include "features/auth/session_controller_provider.h"
#include "features/backoffice/back_office_kit.h"
#include "features/backoffice/list_failure.h"
#include "features/sales_orders/sales_order_providers.h"
#include "features/sales_orders/sales_order_status.h"
#include "pages/sales_orders/handover_dialog.h"
#include "pages/sales_orders/sales_order_detail_card.h"
#include "pages/sales_orders/sales_order_form_dialog.h"
#include "pages/sales_orders/sales_orders_rules.h"
#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "theme/text_style.h"
#include "theme/tone_colors.h"
#include "utils/fmt.h"
#include "widgets/cards/app_card.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/controls/busy_button.h"
#include "widgets/controls/header_button.h"
#include "widgets/controls/message_bar.h"
#include "widgets/controls/search_field.h"
#include "widgets/controls/turning_bar.h"
#include "widgets/dialogs/ask_reason.h"
#include "widgets/dialogs/confirm_step.h"
#include "widgets/list/back_office_list.h"
#include "widgets/list/back_office_row.h"
#include "widgets/list/filter_chips.h"
#include "widgets/list/record_table.h"
#include "widgets/page/back_office_frame.h"
#include "widgets/page/page_header_card.h"
#include "widgets/page/page_status_bar.h"
#include "widgets/page/page_status_bar_sync.h"
#include "widgets/seams/action_runner.h"
#include "widgets/seams/binding.h"
#include "widgets/seams/list_model.h"

#include <QLabel>
#include <QProgressBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace pos {

namespace {

// The object name goes on the label, so the prompt and the failure note can be told apart while
// both cards share one name.
AppCard* salesOrderNote(const QString& name, const QString& text)
{
    auto* label = new QLabel(text);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    AppTextStyles::muted().withSize(14).applyTo(label);
    auto* card = new AppCard(label);
    card->setObjectName(QStringLiteral("salesOrderNoteCard"));
    return card;
}

AppCard* salesOrderLoading()
{
    auto* card = new AppCard(centredTurningBar(QStringLiteral("salesOrderDetailLoading")));
    card->setObjectName(QStringLiteral("salesOrderNoteCard"));
    return card;
}

// The order's id becomes the row's id, which the model uses as its key and refresh() uses to find
// the selected row.
BackOfficeRow salesOrderListRow(const SalesOrderRow& row)
{
    return BackOfficeRow{.id = row.id,
        .title = salesorders::rowTitle(row),
        .subtitle = salesorders::rowSubtitle(row),
        .amount = Fmt::minor(row.totalMinor),
        .status = salesOrderStatusLabel(row.status),
        .statusColor = toneColor(salesOrderStatusTone(row.status), BrandColors::defaults())};
}

// What one step came to: sent (success or not) and the sentence of a failure.
struct StepOutcome {
    bool sent = false;
    std::optional<QString> failure;
};

// Asks first, then sends. The arguments are taken by value because the coroutine is suspended
// while a dialog is open, and references to the caller's row or action could dangle by then. The
// page is a QPointer since it can be destroyed during that wait.
QCoro::Task<StepOutcome> runSalesOrderStep(
    QPointer<QWidget> page, ProviderContainer* container, SalesOrderRow row, QString action)
{
    StepOutcome outcome;
    std::optional<QString> reason;
    // Cancelling needs a reason, which goes into the request body; other actions need a plain yes.
    // Backing out of either question returns the untouched outcome, with sent still false.
    if (action == QLatin1String("cancel")) {
        QCoro::Task<std::optional<QString>> asking = askReason(page, salesorders::cancelTitle(row.number));
        reason = co_await std::move(asking);
        if (!reason) {
            co_return outcome;
        }
    } else {
        if (!page) {
            co_return outcome;
        }
        const salesorders::StepQuestion q = salesorders::stepQuestion(action, row.number);
        QCoro::Task<bool> asking = confirmStep(page, q.title, q.text, q.button);
        const bool yes = co_await std::move(asking);
        if (!yes) {
            co_return outcome;
        }
    }
    // Set before the request goes out, so a request that throws still counts as sent. It may have
    // reached the server before failing, and the caller must therefore read the order again.
    outcome.sent = true;
    try {
        QCoro::Task<void> sending
            = boStep(*container, salesorders::stepPath(row.id, action), salesorders::stepBody(action, reason));
        co_await std::move(sending);
    } catch (...) {
        // The order is read again either way.
        outcome.failure = boStepFailure(std::current_exception()).sentence;
    }
    co_return outcome;
}

} // namespace

// Builds the widgets first, then the bindings, then stores the three notifiers. The callbacks
// given to the search field, chips and table use m_filter, m_selected and m_list, which are set at
// the end, so none of them may run during construction.
SalesOrdersPage::SalesOrdersPage(ProviderContainer& container, QWidget* parent) :
    QWidget(parent), m_container(container), m_actions(new ActionRunner(this))
{
    setObjectName(QStringLiteral("salesOrdersPage"));
    setProperty("role", "page");
    setAttribute(Qt::WA_StyledBackground);

    m_create = new HeaderButton(appIcon(AppIcon::add), QStringLiteral("New quotation / order"), true, [this] { create(); });
    m_create->setObjectName(QStringLiteral("newSalesOrder"));
    auto* header = new PageHeaderCard(appIcon(AppIcon::clipboard), QStringLiteral("Sales Orders"),
        QStringLiteral("Business customers' orders: hand the goods over and invoice"), {m_create});

    auto* filters = new QWidget;
    filters->setObjectName(QStringLiteral("salesOrderFilters"));
    auto* filterColumn = bareColumn(filters, 10);
    SearchField::Params search;
    search.hint = QStringLiteral("Order number, customer or their PO");
    search.clock = container.read(clockProvider).get(); // the container keeps it
    search.onSearch = [this](const QString& q) { m_filter->setQuery(q); };
    auto* searchField = new SearchField(std::move(search));
    searchField->setObjectName(QStringLiteral("salesOrderSearch"));
    filterColumn->addWidget(searchField);
    QList<FilterChips::Option> chips;
    for (const salesorders::Tab& tab : salesorders::tabs()) {
        chips.append({tab.key, tab.label});
    }
    // When the chips report no value, the filter falls back to "open", the same tab the page
    // starts on.
    m_chips = new FilterChips(chips, QStringLiteral("open"),
        [this](const FilterChips::Value& v) { m_filter->setStatus(v.value_or(QStringLiteral("open"))); });
    filterColumn->addWidget(m_chips);

    m_model = new ListModel<BackOfficeRow, QString>(
        BackOfficeRow::columns(), [](const BackOfficeRow& r) { return r.id; }, this);
    // The status pill wide enough for "Partly handed over".
    const QList<RecordColumn> cells{{CellKind::title}, {CellKind::money, 120}, {CellKind::pill, 175}};
    // A click only records the choice in the provider. The highlight and the detail follow through
    // refresh(), so a selection made in code takes the same path.
    auto* table
        = new RecordTable(m_model, {.columns = cells, .onSelect = [this](int row) { m_selected->select(m_model->at(row).id); }});
    table->setObjectName(QStringLiteral("salesOrderTable"));
    m_listCard = new BackOfficeList({.noun = QStringLiteral("Sales orders"),
                                        .emptyText = QStringLiteral("No sales orders here."),
                                        .loadingText = QStringLiteral("Loading sales orders…")},
        table, [this] { m_list->refresh(); });

    m_frame = new BackOfficeFrame({.header = header,
        .filters = filters,
        .list = m_listCard,
        .detail = salesOrderNote(QStringLiteral("salesOrderPrompt"), QStringLiteral("Select a sales order")),
        .listFlex = 55,
        .detailFlex = 45,
        .listStackedHeight = 520,
        .detailStackedHeight = 760,
        .wideFrom = wideFrom});
    m_statusBar = new PageStatusBar(appIcon(AppIcon::clipboard), salesorders::statusBarLabel({}, QStringLiteral("open")), 0, this);
    followSyncState(m_statusBar, container);

    auto* column = bareColumn(this, 0);
    column->addWidget(m_frame, 1);
    column->addWidget(m_statusBar);

    // Watched for the page's life: the filter, choice and list go with it.
    bindState(this, container, salesOrderFilterProvider, [this](const SalesOrderFilter&) { refresh(); });
    bindState(this, container, selectedSalesOrderProvider, [this](const std::optional<QString>&) { refresh(); });
    bindState(this, container, salesOrdersProvider, [this](const AsyncState<SalesOrderList>&) { refresh(); });
    // A change of rights leaves the order id as it was, and showOrder() would return early on an
    // equal id. Clearing m_shownId forces a new binding, whose callback builds the detail with the
    // buttons now allowed.
    bindState(this, container, sessionControllerProvider, [this](const SessionState&) {
        m_shownId.reset(); // the buttons follow the cashier's rights
        refresh();
    });
    // Until these three are set, refresh() returns at its guard, so a binding that fires early
    // draws nothing. The call below makes the first real draw.
    m_filter = container.read(salesOrderFilterProvider);
    m_selected = container.read(selectedSalesOrderProvider);
    m_list = container.read(salesOrdersProvider);
    refresh();
}

SalesOrdersPage::~SalesOrdersPage() = default;

// Redraws the whole page apart from the order detail, working from the providers' current state.
// It can run at any time and as often as needed, because it keeps no record of what changed.
void SalesOrdersPage::refresh()
{
    if (!m_filter || !m_list || !m_selected) {
        return; // still being made
    }
    m_create->setVisible(canDo(m_container, QStringLiteral("wholesale:create")));
    const AsyncState<SalesOrderList>& state = m_list->state();
    // Before the first answer there are no counts, so the chips are labelled from an empty map.
    const QMap<QString, qint64> counts = state.value ? state.value->counts : QMap<QString, qint64>{};
    const QList<salesorders::Tab>& tabs = salesorders::tabs();
    for (int i = 0; i < tabs.size(); ++i) {
        m_chips->setLabel(i, salesorders::chipLabel(tabs.at(i), counts));
    }
    m_chips->setSelected(m_filter->state().status);

    m_rows = state.value ? state.value->rows : QList<SalesOrderRow>{};
    // The last rows stay on screen while a read runs again or after it failed.
    PaneFacts facts;
    facts.hasValue = state.hasValue();
    facts.empty = m_rows.isEmpty();
    facts.refreshing = state.refreshing;
    // An error is handed to the pane only when there are no rows to show; with rows on screen it
    // would take the place of usable data. A feature that is switched off is not reported as
    // offline.
    if (m_rows.isEmpty() && state.error) {
        facts.error = UserError{salesorders::failureText(state.failure), *state.error};
        facts.offline = !isSwitchedOff(state.failure);
    }
    m_listCard->pane()->setFacts(facts);
    QList<BackOfficeRow> listed;
    for (const SalesOrderRow& row : std::as_const(m_rows)) {
        listed.append(salesOrderListRow(row));
    }
    // The rows go in before showSelected() is called, because the index passed there is a position
    // in this new list.
    m_model->setItems(listed);

    // The stored choice is checked against the rows at hand, so the order shown can differ from
    // the one in the provider. The highlight and the detail both use this result and stay in step.
    const std::optional<QString> shown = salesorders::shownOrderId(m_rows, m_selected->state());
    m_listCard->table()->showSelected(BackOfficeRow::indexOfId(listed, shown));
    const QString tab = m_filter->state().status;
    m_statusBar->setLabel(salesorders::statusBarLabel(m_rows, tab));
    // The total is summed in whole minor units and divided once for display: 123450 becomes
    // 1234.5.
    m_statusBar->setTotal(double(salesorders::statusBarTotalMinor(m_rows, tab)) / 100.0);
    showOrder(shown);
}

// Points the detail pane at one order, or at the prompt when there is none. It is called on every
// refresh(), so it has to be cheap when the order has not changed.
void SalesOrdersPage::showOrder(const std::optional<QString>& id)
{
    if (!id) {
        // Deleting the hold ends the old order's binding before the prompt is set; otherwise a
        // later answer for that order could replace the prompt. The delete is harmless when
        // nothing was held.
        delete m_detailHold;
        m_shownId.reset();
        m_frame->setDetail(salesOrderNote(QStringLiteral("salesOrderPrompt"), QStringLiteral("Select a sales order")));
        return;
    }
    // Both conditions are needed: after a session change the hold still exists but m_shownId is
    // empty, and the binding must be made again.
    if (id == m_shownId && m_detailHold) {
        return; // the binding shows its changes
    }
    m_shownId = id;
    delete m_detailHold;
    // This object exists to bound the binding's life. As a child of the page it goes with it, and
    // deleting it sooner stops updates for an order no longer shown.
    m_detailHold = new QObject(this);
    bindState(m_detailHold.data(), m_container, salesOrderDetailProvider(*id), [this](const AsyncState<SalesOrderDetail>& s) {
        // A value is tested before an error, so a state that carries both keeps showing the order
        // instead of the failure note. With neither, the read is still running.
        if (s.value) {
            const SalesOrderDetail& order = *s.value;
            const bool mayDispatch = permitted(m_container, Permission::dispatchSalesOrders);
            // Left empty when the order's state or the cashier's rights rule out a handover; the
            // card receives the empty function. Otherwise the lambda holds its own copy of the
            // order, since the state it came from can be replaced before the click.
            std::function<void()> onHandOver;
            if (salesorders::mayHandOver(order.row, mayDispatch)) {
                onHandOver = [this, order] { handOver(order); };
            }
            m_frame->setDetail(new SalesOrderDetailCard(order, onHandOver, actionButtons(order)));
        } else if (s.error) {
            m_frame->setDetail(salesOrderNote(QStringLiteral("salesOrderDetailFailed"), salesorders::failureText(s.failure)));
        } else {
            m_frame->setDetail(salesOrderLoading());
        }
    });
}

// Builds new buttons for each detail card, since the set depends on the order's status and the
// cashier's rights at that moment. The buttons have no parent yet; the card they are passed to
// receives them.
QList<QWidget*> SalesOrdersPage::actionButtons(const SalesOrderDetail& order)
{
    QList<QWidget*> out;
    const bool mayApprove = canDo(m_container, QStringLiteral("wholesale:approve"));
    const bool mayCancel = canDo(m_container, QStringLiteral("wholesale:cancel"));
    for (const salesorders::OrderAction& a : salesorders::orderActions(order.row.status, mayApprove, mayCancel)) {
        QAbstractButton* button = nullptr;
        if (a.look == salesorders::ActionLook::dangerText) {
            auto* text = new QToolButton;
            text->setText(a.label);
            text->setProperty("role", "textButton");
            text->setStyleSheet(QStringLiteral("QToolButton { color: %1; }").arg(AppColors::css(AppColors::negative())));
            text->setMinimumHeight(44);
            button = text;
        } else {
            auto* busy = new BusyButton(a.label, a.look == salesorders::ActionLook::filled);
            busy->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
            // A filled or plain button shows the progress of the runner itself, while the text
            // button has no busy look and is just disabled below.
            m_actions->showBusyOn(busy);
            button = busy;
        }
        button->setObjectName(
            a.action == QLatin1String("confirm") ? QStringLiteral("so-confirm") : QStringLiteral("so-") + a.action);
        // All the buttons share the page's one runner, so a step under way disables the others too
        // and a second step on the same order cannot be clicked meanwhile.
        m_actions->disableWhileBusy(button);
        connect(button, &QAbstractButton::clicked, this, [this, order, action = a.action] { step(order, action); });
        out.append(button);
    }
    return out;
}

// Runs the step and then brings the page up to date. The first lambda captures a guarded page
// pointer and copies, not this, because the coroutine may still be running when the page is gone.
void SalesOrdersPage::step(const SalesOrderDetail& order, const QString& action)
{
    const auto stepping = [page = QPointer<QWidget>(this), c = &m_container, row = order.row, action] {
        return runSalesOrderStep(page, c, row, action);
    };
    m_actions->run(stepping, [this, id = order.row.id, action](StepOutcome outcome) {
        if (!outcome.sent) {
            return;
        }
        // A failure is shown in the message bar and leaves the tab alone. Without one,
        // tabAfterStep() may name another tab; if it names none, the filter and choice stay as
        // they are.
        if (outcome.failure) {
            MessageBar::showIn(MessageBar::hostOf(this), *outcome.failure, *m_container.read(clockProvider));
        } else if (const std::optional<QString> tab = salesorders::tabAfterStep(action, m_filter->state().status)) {
            // The order the cashier acted on stays shown on its new tab.
            m_selected->select(id);
            m_filter->setStatus(*tab);
        }
        // Reached after success and failure alike, as a failed request may still have changed the
        // order.
        changed(id);
    });
}

// An empty result means the form was closed without creating anything, and the page stays
// untouched. Otherwise the page moves to the new order's tab and selects it.
void SalesOrdersPage::create()
{
    const auto opening = [page = QPointer<QWidget>(this), c = &m_container] { return SalesOrderFormDialog::open(page, *c); };
    m_actions->run(opening, [this](std::optional<Json> created) {
        if (!created) {
            return;
        }
        const QString id = BackOfficeRow::idOf(*created);
        if (id.isEmpty()) {
            // Booked or maybe booked, with no answer to show: the list is
            // read again as it stands.
            m_list->refresh();
            return;
        }
        // The created order may not belong to the tab in view. The filter is moved to its tab so
        // that the list read afterwards can contain the row being selected.
        m_filter->setStatus(salesorders::tabOfCreated(*created));
        m_selected->select(id);
        changed(id);
    });
}

// The order is copied into the lambda because the detail card it came from can be replaced while
// the dialog is open.
void SalesOrdersPage::handOver(const SalesOrderDetail& order)
{
    const auto opening
        = [page = QPointer<QWidget>(this), c = &m_container, order] { return showHandoverDialog(*c, order, page); };
    m_actions->run(opening, [this, id = order.row.id](std::optional<bool> outcome) {
        // This tests whether there is an outcome, not whether it is true: an outcome of false also
        // triggers a new read, and an empty one means there is nothing to update.
        if (outcome) {
            changed(id);
        }
    });
}

// The list is read again whichever order changed, since counts, totals and the row's tab may
// differ. The detail is refreshed only if this order is the one on show with a live binding; for
// another order there is no card to update.
void SalesOrdersPage::changed(const QString& id)
{
    m_list->refresh();
    if (m_shownId == id && m_detailHold) {
        m_container.read(salesOrderDetailProvider(id))->refresh();
    }
}

} // namespace pos
