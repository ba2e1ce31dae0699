/*
 * Shows supplier bills or payments, one list at a time, with the chosen row's detail beside it and
 * a way to pay a bill. Tabs, chips and search change m_payments, m_status and m_query, and a real
 * change calls watchList(), which binds the provider for those values. Each state from it goes to
 * showRows(), which fills the table and ends in showDetail(). The selection is kept as an id, so
 * it can survive a reload. A change of session also leads to showDetail(), and a finished payment
 * refreshes the list through m_refreshList.
 */
#include "pages/purchases/supplier_bills_page.h"

#include "core/providers/clock_provider.h"
#include "features/auth/session_controller_provider.h"
#include "features/backoffice/back_office_kit.h"
#include "features/purchases/supplier_bills_rules.h"
#include "features/purchases/suppliers_providers.h"
#include "pages/purchases/pay_bills_dialog.h"
#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "theme/text_style.h"
#include "theme/tone_colors.h"
#include "utils/json.h"
#include "widgets/cards/app_card.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/controls/busy_button.h"
#include "widgets/controls/search_field.h"
#include "widgets/list/back_office_list.h"
#include "widgets/list/back_office_row.h"
#include "widgets/list/filter_chips.h"
#include "widgets/list/pane_view.h"
#include "widgets/list/record_table.h"
#include "widgets/list/state_pane.h"
#include "widgets/page/back_office_frame.h"
#include "widgets/page/detail_card.h"
#include "widgets/page/key_value_row.h"
#include "widgets/page/page_header_card.h"
#include "widgets/seams/action_runner.h"
#include "widgets/seams/binding.h"
#include "widgets/seams/list_model.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace pos {

namespace {

// A payment leaves the amount note and the status unset; a bill takes its pill's label and colour
// from payment_state.
BackOfficeRow supplierBillListRow(const Json& row, bool payment)
{
    const supplierbills::RowTexts texts = payment ? supplierbills::paymentRow(row) : supplierbills::billRow(row);
    BackOfficeRow out{.id = BackOfficeRow::idOf(row), .title = texts.title, .subtitle = texts.subtitle, .amount = texts.amount};
    if (!payment) {
        out.amountNote = texts.amountNote;
        const StatusLook look = supplierbills::billStateLook(supplierbills::textOf(row, "payment_state"));
        out.status = look.label;
        out.statusColor = toneColor(look.tone, BrandColors::defaults());
    }
    return out;
}

QWidget* supplierBillLine(const supplierbills::DetailLine& line)
{
    using K = supplierbills::DetailLine::Kind;
    switch (line.kind) {
    case K::divider: {
        auto* rule = new QFrame;
        rule->setFrameShape(QFrame::HLine);
        rule->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::border())));
        return rule;
    }
    case K::heading: {
        auto* heading = new QLabel(line.label);
        AppTextStyles::bodyStrong().withSize(14).applyTo(heading);
        return heading;
    }
    case K::note: {
        auto* note = new QLabel(line.label);
        note->setObjectName(QStringLiteral("supplierBillNote"));
        AppTextStyles::muted().withSize(13).applyTo(note);
        return note;
    }
    // Leaves for the return below the switch, which would also catch a kind with no case of its
    // own.
    case K::value:
        break;
    }
    return new KeyValueRow(line.label, line.value, line.strong);
}

// Fills the detail pane while no row is shown; its object name differs from those of the bill and
// payment cards, so the states can be told apart.
AppCard* supplierBillsEmptyDetail()
{
    auto* none = new QWidget;
    auto* card = new AppCard(none);
    card->setObjectName(QStringLiteral("supplierBillsNoDetail"));
    return card;
}

} // namespace

SupplierBillsPage::SupplierBillsPage(ProviderContainer& container, QWidget* parent) :
    QWidget(parent), m_container(container), m_paying(new ActionRunner(this))
{
    setObjectName(QStringLiteral("supplierBillsPage"));
    setProperty("role", "page");
    setAttribute(Qt::WA_StyledBackground);

    auto* header = new PageHeaderCard(appIcon(AppIcon::longReceipt), QStringLiteral("Bills & payments"),
        QStringLiteral("What we owe suppliers for each delivery, and what we have paid"));

    auto* filters = new QWidget;
    filters->setObjectName(QStringLiteral("supplierBillFilters"));
    auto* filterColumn = bareColumn(filters, 10);
    auto* topLine = new QHBoxLayout;
    topLine->setSpacing(12);
    m_tabs = new FilterChips(
        {{QStringLiteral("bills"), QStringLiteral("Bills")}, {QStringLiteral("payments"), QStringLiteral("Payments made")}},
        QStringLiteral("bills"), [this](const FilterChips::Value& v) { setTab(v == QStringLiteral("payments")); });
    m_tabs->setObjectName(QStringLiteral("supplierBillTabs"));
    topLine->addWidget(m_tabs);
    SearchField::Params search;
    search.hint = QStringLiteral("Search bill, receipt, PO or supplier");
    search.clock = container.read(clockProvider).get(); // the container keeps it
    search.onSearch = [this](const QString& q) { setQuery(q); };
    m_search = new SearchField(std::move(search));
    m_search->setObjectName(QStringLiteral("supplierBillSearch"));
    topLine->addWidget(m_search, 1);
    filterColumn->addLayout(topLine);
    m_chips = new FilterChips(
        {{std::nullopt, QStringLiteral("All")}, {QStringLiteral("overdue"), QStringLiteral("Overdue")},
            {QStringLiteral("unpaid"), QStringLiteral("Unpaid")}, {QStringLiteral("part_paid"), QStringLiteral("Part paid")},
            {QStringLiteral("paid"), QStringLiteral("Paid")}},
        std::nullopt, [this](const FilterChips::Value& v) { setStatus(v); });
    m_chips->setObjectName(QStringLiteral("supplierBillChips"));
    filterColumn->addWidget(m_chips);

    // Builds one tab's list. The model comes in by reference so that the member is set here, and
    // the select handler copies the pointer after that.
    const auto makeList = [this](ListModel<BackOfficeRow, QString>*& model, const PaneWords& words, const QString& name) {
        model = new ListModel<BackOfficeRow, QString>(
            BackOfficeRow::columns(), [](const BackOfficeRow& r) { return r.id; }, this);
        auto* table = new RecordTable(model,
            {.columns = {{CellKind::title}, {CellKind::money, 130}, {CellKind::pill, 110}}, .onSelect = [this, model](int row) {
                 // The id is stored, not the row number, as a reload may put the same record
                 // elsewhere; showRows() then marks the row and updates the detail.
                 m_selectedId = model->at(row).id;
                 showRows(m_rows);
             }});
        table->setObjectName(name + QStringLiteral("Table"));
        // Looks at m_refreshList when called, not now: watchList() sets it at the end of the
        // constructor and replaces it with each new filter.
        auto* list = new BackOfficeList(words, table, [this] {
            if (m_refreshList) {
                m_refreshList();
            }
        });
        list->setObjectName(name);
        return list;
    };
    m_billsList = makeList(m_billsModel,
        {.noun = QStringLiteral("Bills"),
            .emptyText = QStringLiteral("No supplier bills match. Each delivery received becomes one."),
            .loadingText = QStringLiteral("Loading bills…")},
        QStringLiteral("supplierBillsList"));
    m_paymentsList = makeList(m_paymentsModel,
        {.noun = QStringLiteral("Payments"),
            .emptyText = QStringLiteral("No payments to suppliers yet."),
            .loadingText = QStringLiteral("Loading payments…")},
        QStringLiteral("supplierPaymentsList"));
    auto* lists = new QWidget;
    m_lists = new QStackedLayout(lists);
    m_lists->addWidget(m_billsList);
    m_lists->addWidget(m_paymentsList);

    m_frame = new BackOfficeFrame({.header = header, .filters = filters, .list = lists, .detail = supplierBillsEmptyDetail()});
    m_frame->setObjectName(QStringLiteral("supplierBillsFrame"));
    auto* column = bareColumn(this);
    column->addWidget(m_frame, 1);

    // Bound after the frame is built, since showDetail() needs m_frame.
    bindState(this, container, sessionControllerProvider, [this](const SessionState&) {
        m_mayPay = canDo(m_container, QStringLiteral("procurement:pay"));
        // Without the reset, showDetail() would find the same row and keep the card with its old
        // set of buttons.
        m_shownRow.reset(); // the button follows the cashier's rights
        showDetail();
    });
    watchList();
}

SupplierBillsPage::~SupplierBillsPage() = default;

// The chips are set before the early return, so they agree with the tab whoever calls. Status and
// search text are left as they were: the query goes on to filter the other tab, and the hidden
// status applies again on the way back to the bills.
void SupplierBillsPage::setTab(bool payments)
{
    m_tabs->setSelected(payments ? QStringLiteral("payments") : QStringLiteral("bills"));
    if (payments == m_payments) {
        return;
    }
    m_payments = payments;
    // An id from one list means nothing in the other.
    m_selectedId.reset();
    m_search->setPlaceholderText(payments ? QStringLiteral("Search payment, reference or supplier")
                                          : QStringLiteral("Search bill, receipt, PO or supplier"));
    m_chips->setVisible(!payments);
    m_lists->setCurrentWidget(payments ? m_paymentsList : m_billsList);
    watchList();
}

// An unchanged status returns before watchList(), which would otherwise empty m_rows and bind the
// same list anew.
void SupplierBillsPage::setStatus(const std::optional<QString>& status)
{
    m_chips->setSelected(status);
    if (status == m_status) {
        return;
    }
    m_status = status;
    watchList();
}

void SupplierBillsPage::setQuery(const QString& query)
{
    if (query == m_query) {
        return;
    }
    m_query = query;
    watchList();
}

// Moves the page to the provider for the present tab and filters. Payments are looked up by the
// query alone, bills by status and query together, so a status chosen earlier has no effect on the
// payments.
void SupplierBillsPage::watchList()
{
    // The old filter value's list is let go, and so released.
    QObject* old = m_listHold;
    m_listHold = new QObject(this);
    // Rows of the other tab must not stay: a change of session could call showDetail() before the
    // new list's first state and read bills as payments.
    m_rows.clear();
    const auto follow = [this](const AsyncState<QList<Json>>& state) {
        BackOfficeList* list = m_payments ? m_paymentsList : m_billsList;
        PaneFacts facts = paneFacts(state);
        if (state.error) {
            // The server's own sentence, else the list's; offline apart.
            const QString noun = m_payments ? QStringLiteral("Payments") : QStringLiteral("Bills");
            facts.error = UserError{boError(state.failure, noun + QStringLiteral(" could not be loaded.")), *state.error};
            facts.offline = isNetworkFailure(state.failure);
        }
        list->pane()->setFacts(facts);
        // While no value has come the list is empty; an error that arrives with an earlier value
        // keeps those rows in the table.
        showRows(state.value.value_or(QList<Json>{}));
    };
    if (m_payments) {
        const Provider<SupplierRowsNotifier>& provider = supplierPaymentsProvider(m_query);
        bindState(m_listHold.data(), m_container, provider, follow);
        // Keeps a reference to the provider, not a copy, so the provider has to outlive this
        // block. The list's own callback and pay() both go through this function.
        m_refreshList = [c = &m_container, &provider] { c->read(provider)->refresh(); };
    } else {
        const Provider<SupplierRowsNotifier>& provider = supplierBillsProvider({m_status, m_query});
        bindState(m_listHold.data(), m_container, provider, follow);
        m_refreshList = [c = &m_container, &provider] { c->read(provider)->refresh(); };
    }
    // Deleted only after the new binding stands, so a provider used by both would keep a watcher
    // throughout. On the first call the pointer is null and the delete does nothing.
    delete old;
}

// A click on a row passes m_rows itself, so rows and m_rows can be the same list; the function
// must not clear one before reading the other.
void SupplierBillsPage::showRows(const QList<Json>& rows)
{
    m_rows = rows;
    QList<BackOfficeRow> listed;
    for (const Json& row : rows) {
        listed.append(supplierBillListRow(row, m_payments));
    }
    ListModel<BackOfficeRow, QString>* model = m_payments ? m_paymentsModel : m_billsModel;
    model->setItems(listed);
    const std::optional<QString> shown = supplierbills::shownRowId(rows, m_selectedId);
    BackOfficeList* list = m_payments ? m_paymentsList : m_billsList;
    // The index is counted in the new items, so this has to follow setItems().
    list->table()->showSelected(BackOfficeRow::indexOfId(listed, shown));
    showDetail();
}

// Rebuilds the card only when the shown record differs. The whole JSON is compared, so a bill that
// comes back with another amount or state gets a new card, while a reload that changes nothing
// keeps the old one.
void SupplierBillsPage::showDetail()
{
    const std::optional<QString> shown = supplierbills::shownRowId(m_rows, m_selectedId);
    std::optional<Json> row;
    for (const Json& r : std::as_const(m_rows)) {
        // Without a shown id nothing matches, and row stays empty for the empty card below.
        if (shown && BackOfficeRow::idOf(r) == *shown) {
            row = r;
            break;
        }
    }
    if (row == m_shownRow && m_frame->detail()) {
        return; // nothing changed: the card stays, with its scroll
    }
    m_shownRow = row;
    if (!row) {
        m_frame->setDetail(supplierBillsEmptyDetail());
        return;
    }
    QList<QWidget*> children;
    const QList<supplierbills::DetailLine> lines
        = m_payments ? supplierbills::paymentDetail(*row) : supplierbills::billDetail(*row);
    for (const supplierbills::DetailLine& line : lines) {
        children.append(supplierBillLine(line));
    }
    QList<QWidget*> actions;
    if (!m_payments && supplierbills::mayPay(*row, m_mayPay)) {
        auto* payButton = new BusyButton(QStringLiteral("Pay this bill"), true);
        payButton->setIcon(appIcon(AppIcon::payments));
        payButton->setObjectName(QStringLiteral("bill-pay"));
        // The button is remade with each new card, so every new one is tied to the runner again.
        m_paying->showBusyOn(payButton);
        // The row is copied into the handler, as m_rows may be replaced before the click.
        connect(payButton, &QPushButton::clicked, this, [this, bill = *row] { pay(bill); });
        actions.append(payButton);
    }
    const QString title = m_payments ? supplierbills::textOf(*row, "payment_number") : supplierbills::billNumber(*row);
    auto* card = new DetailCard({.title = title, .children = children, .actions = actions});
    card->setObjectName(m_payments ? QStringLiteral("supplierPaymentDetail") : QStringLiteral("supplierBillDetail"));
    m_frame->setDetail(card);
}

// Opens the pay dialog for one bill, passed as a list of one with its order's id and number. The
// bill is copied and the page held by a QPointer, so the work depends neither on the row staying
// listed nor on a raw pointer to the page.
void SupplierBillsPage::pay(const Json& bill)
{
    const auto opening = [page = QPointer<QWidget>(this), c = &m_container, bill] {
        return PayBillsDialog::open(
            page, *c, supplierbills::textOf(bill, "po_id"), supplierbills::textOf(bill, "po_number"), QList<Json>{bill});
    };
    m_paying->run(opening, [this](const std::optional<Json>& paid) {
        if (!paid) {
            return;
        }
        // Both lists change with a payment; the one not shown is already
        // released and reads afresh when it is shown.
        if (m_refreshList) {
            m_refreshList();
        }
    });
}

} // namespace pos
