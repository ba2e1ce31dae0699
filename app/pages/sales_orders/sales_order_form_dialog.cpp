/*
 * Fills in a new quotation or sales order and posts it, with the server's prices shown while
 * typing. All input ends up in m_draft. A changed line or account goes through reprice, which
 * waits for a pause and then runs askQuote; the answer comes back through quoted to showQuote.
 * Account searches and quotes each carry a generation number, and a late answer with an old number
 * is dropped. Saving works on a copy of the draft.
 */
#include "pages/sales_orders/sales_order_form_dialog.h"

#include "core/api/backend_api.h"
#include "core/providers/clock_provider.h"
#include "core/providers/provider_container.h"
#include "features/backoffice/back_office_json.h"
#include "features/backoffice/back_office_kit.h"
#include "features/cart/business_account_search.h"
#include "features/gate/backend_provider.h"
#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "theme/text_style.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/controls/busy_button.h"
#include "widgets/controls/range_toggle.h"
#include "widgets/dialogs/await_dialog.h"
#include "widgets/dialogs/day_picker_dialog.h"
#include "widgets/form/form_error.h"
#include "widgets/form/form_field.h"
#include "widgets/form/product_lines_editor.h"
#include "widgets/page/key_value_row.h"
#include "widgets/seams/action_runner.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace pos {

namespace {

constexpr int kSalesOrderFormWidth = 660;
// Used for both the field's limit and its running counter. The counter's first text, "0/60", is
// written out in the constructor and has to change along with this.
constexpr int kPoRefLength = 60;

// The server's prices for the lines.
QCoro::Task<Json> fetchSalesOrderQuote(std::shared_ptr<BackendApi> api, Json body)
{
    BackOfficeRequest request;
    request.body = std::move(body);
    QCoro::Task<std::optional<Json>> asking = api->backOffice("POST", QStringLiteral("/wholesale/quote"), std::move(request));
    const std::optional<Json> answer = co_await std::move(asking);
    // Read by the form: an answer of another shape is said to be unreadable.
    Json quote = answer ? *answer : Json();
    co_return quote;
}

// The text is taken by value, so it stays alive in the coroutine while the search runs and the
// user types on.
QCoro::Task<QList<BusinessAccountRow>> findSalesOrderAccounts(ProviderContainer* container, QString text)
{
    QCoro::Task<QList<BusinessAccountRow>> reading = searchBusinessAccounts(*container, text);
    QList<BusinessAccountRow> rows = co_await std::move(reading);
    co_return rows;
}

QFrame* salesOrderRule()
{
    auto* rule = new QFrame;
    rule->setFrameShape(QFrame::HLine);
    rule->setProperty("role", "divider");
    return rule;
}

} // namespace

// Three runners share the work: the base class's runner() for saving, m_background for quotes, and
// m_picking for account searches and the day picker. refresh() follows runner() alone, so a slow
// quote doesn't lock the buttons.
SalesOrderFormDialog::SalesOrderFormDialog(ProviderContainer& container, QWidget* parent) :
    OfficeWriteDialog(container, KeyedBoSend("POST", QStringLiteral("/sales-orders")),
        soform::formTitle(QStringLiteral("quotation")), QString(), soform::saveLabel(QStringLiteral("quotation")), parent),
    m_container(container),
    m_background(new ActionRunner(this)),
    m_picking(new ActionRunner(this))
{
    setObjectName(QStringLiteral("salesOrderForm"));
    primaryButton()->setObjectName(QStringLiteral("save-so"));
    primaryButton()->setBusyLabel(QStringLiteral("Saving…"));

    // Index 0 is the quotation, here and in setKind, and it is also the kind the title and save
    // label start with.
    m_kind = new RangeToggle({QStringLiteral("Quotation"), QStringLiteral("Sales order")}, 0,
        [this](int index) { setKind(index == 0 ? QStringLiteral("quotation") : QStringLiteral("order")); });
    m_kind->setObjectName(QStringLiteral("soKind"));
    addContent(m_kind);

    auto* accountBox = new QWidget;
    auto* accountColumn = bareColumn(accountBox, 4);
    m_account = new QLineEdit;
    m_account->setObjectName(QStringLiteral("so-account"));
    m_account->setPlaceholderText(QStringLiteral("Name, code, GSTIN or phone"));
    m_account->addAction(tintedIcon(appIcon(AppIcon::store), AppColors::secondaryText(), 18), QLineEdit::LeadingPosition);
    accountColumn->addWidget(new FormField(labelled(QStringLiteral("Business customer")), m_account));
    m_accountOptions = new QListWidget;
    m_accountOptions->setObjectName(QStringLiteral("soAccountOptions"));
    m_accountOptions->setMaximumHeight(200);
    m_accountOptions->hide();
    accountColumn->addWidget(m_accountOptions);
    m_accountLine = new QLabel;
    m_accountLine->setObjectName(QStringLiteral("soAccountLine"));
    m_accountLine->setTextFormat(Qt::PlainText);
    m_accountLine->setWordWrap(true);
    AppTextStyles::muted().withSize(13).applyTo(m_accountLine);
    m_accountLine->hide();
    accountColumn->addWidget(m_accountLine);
    addContent(accountBox);
    // textEdited reports typing only. With textChanged, the setText in chooseAccount would start a
    // new search for the account just picked.
    connect(m_account, &QLineEdit::textEdited, this, &SalesOrderFormDialog::searchAccounts);
    const auto pickRow = [this](QListWidgetItem* item) {
        const int row = m_accountOptions->row(item);
        // List rows and m_offered are filled together, so the row is also the index. One press can
        // raise both signals connected below; by the second, chooseAccount has emptied m_offered,
        // and this check makes it do nothing.
        if (row >= 0 && row < m_offered.size()) {
            chooseAccount(m_offered.at(row));
        }
    };
    connect(m_accountOptions, &QListWidget::itemClicked, this, pickRow);
    connect(m_accountOptions, &QListWidget::itemActivated, this, pickRow);
    // Enter takes the first account offered, so a search can be finished from the keyboard. It
    // does nothing while no list is showing.
    connect(m_account, &QLineEdit::returnPressed, this, [this] {
        if (!m_offered.isEmpty() && m_accountOptions->isVisible()) {
            chooseAccount(m_offered.first());
        }
    });

    // The editor works on m_draft.lines itself, through a pointer, so there is nothing to copy
    // back; its callback only says that prices are due again.
    m_editor = new ProductLinesEditor(container, {.lines = &m_draft.lines, .onChanged = [this] { reprice(); }});
    addContent(m_editor);

    m_quoteBox = new QWidget;
    m_quoteBox->setObjectName(QStringLiteral("soQuote"));
    // Gives the box the column layout that showQuote later fetches and casts to QVBoxLayout.
    // Another kind of layout here would break that cast.
    bareColumn(m_quoteBox, 6);
    m_quoteBox->hide();
    addContent(m_quoteBox);
    m_quoteErrorLine = new FormError(QStringLiteral("soQuoteError"), nullptr);
    m_quoteErrorLine->setGap(0);
    addContent(m_quoteErrorLine);

    auto* poRow = new QWidget;
    auto* po = bareRow(poRow, 12);
    m_po = new QLineEdit;
    m_po->setObjectName(QStringLiteral("soPoRef"));
    m_po->setMaxLength(kPoRefLength);
    auto* poField = new FormField(labelled(QStringLiteral("Their PO number (optional)"), QStringLiteral("0/60")), m_po);
    connect(m_po, &QLineEdit::textChanged, this, [this, poField](const QString& t) {
        m_draft.poRef = t;
        // The hint label belongs to the FormField and is found by its object name; if no such
        // label is found, the counter simply isn't updated.
        if (auto* hint = poField->findChild<QLabel*>(QStringLiteral("formFieldHint"))) {
            hint->setText(QStringLiteral("%1/%2").arg(t.size()).arg(kPoRefLength));
        }
    });
    m_validity = new QPushButton(soform::validUntilLabel(std::nullopt));
    m_validity->setObjectName(QStringLiteral("soValidUntil"));
    m_validity->setProperty("role", "headerSecondary");
    m_validity->setIcon(tintedIcon(appIcon(AppIcon::calendar), AppColors::text(), 18));
    m_validity->setMinimumHeight(44);
    connect(m_validity, &QPushButton::clicked, this, &SalesOrderFormDialog::pickValidity);
    po->addWidget(poField, 1);
    po->addWidget(m_validity, 0, Qt::AlignVCenter);
    addContent(poRow);

    m_notes = new QLineEdit;
    m_notes->setObjectName(QStringLiteral("soNotes"));
    connect(m_notes, &QLineEdit::textChanged, this, [this](const QString& t) { m_draft.notes = t; });
    addContent(new FormField(labelled(QStringLiteral("Notes (optional)")), m_notes));

    m_hint = new QLabel;
    m_hint->setObjectName(QStringLiteral("soKindHint"));
    m_hint->setWordWrap(true);
    AppTextStyles::muted().withSize(13).applyTo(m_hint);
    addContent(m_hint);

    setContentWidth(kSalesOrderFormWidth);

    // A burst of edits becomes one request: reprice() restarts these 400 ms each time. Edits at 0,
    // 200 and 500 ms lead to a single quote at about 900 ms.
    m_quoteTimer = m_container.read(clockProvider)->timer(std::chrono::milliseconds(400), TimerMode::SingleShot, this, [this] {
        askQuote();
    });

    // The work takes the form as it is when pressed; it never holds the dialog.
    setPrimaryWork([self = QPointer<SalesOrderFormDialog>(this)](
                       KeyedBoSend send) { return save(self, &self->m_container, send, self->m_draft); });
    connect(runner(), &ActionRunner::busyChanged, this, [this] { refresh(); });
    // Sets the title, hint and labels for the starting kind. It needs the widgets made above, so
    // it stays at the end.
    refresh();
}

SalesOrderFormDialog::~SalesOrderFormDialog() = default;

void SalesOrderFormDialog::done(int result)
{
    // A quote due after the close is never asked for.
    m_quoteTimer->stop();
    // Stopping the timer doesn't reach a request already under way; the new number makes quoted()
    // drop its answer.
    ++m_quoteGeneration;
    OfficeWriteDialog::done(result);
}

// Changes the kind alone: account, lines and notes stay, and no new quote is asked for.
void SalesOrderFormDialog::setKind(const QString& kind)
{
    m_draft.kind = kind;
    m_kind->setSelected(soform::isQuotation(kind) ? 0 : 1);
    refresh();
}

void SalesOrderFormDialog::chooseAccount(const BusinessAccountRow& account)
{
    m_draft.account = account;
    m_account->setText(soform::accountOption(account));
    m_accountOptions->hide();
    // The account passed in may be an element of m_offered itself, so the list is emptied only
    // after the last use of it.
    m_offered.clear();
    // Makes a search that is still running out of date; otherwise its answer would open the list
    // again over the account just chosen.
    ++m_accountGeneration;
    reprice();
}

void SalesOrderFormDialog::searchAccounts(const QString& text)
{
    const quint64 generation = ++m_accountGeneration;
    // Empty text clears the list at once and starts no search. The new number has already been
    // taken, so an earlier search can't fill it again.
    if (text.trimmed().isEmpty()) {
        showAccounts(generation, {});
        return;
    }
    const auto finding = [c = &m_container, text] { return findSalesOrderAccounts(c, text); };
    m_picking->start(finding, [this, generation](QList<BusinessAccountRow> rows) { showAccounts(generation, rows); });
}

void SalesOrderFormDialog::showAccounts(quint64 generation, const QList<BusinessAccountRow>& rows)
{
    if (generation != m_accountGeneration) {
        return; // an older search answered late
    }
    // Replaced together with the visible rows, because a click is turned into an account by its
    // row number.
    m_offered = rows;
    m_accountOptions->clear();
    for (const BusinessAccountRow& row : rows) {
        m_accountOptions->addItem(soform::accountOption(row));
    }
    m_accountOptions->setVisible(!rows.isEmpty());
    setContentWidth(kSalesOrderFormWidth); // grows with what it shows, up to the window
}

// The form is refreshed at once and only the request waits. Stopping before starting makes the
// wait count from the latest change.
void SalesOrderFormDialog::reprice()
{
    refresh();
    m_quoteTimer->stop();
    m_quoteTimer->start();
}

void SalesOrderFormDialog::askQuote()
{
    // Raised before the draft is looked at, so a draft with nothing to price also shuts out
    // answers to earlier requests.
    const quint64 generation = ++m_quoteGeneration;
    const std::optional<Json> body = soform::quoteBody(m_draft);
    if (!body) {
        m_quote.reset();
        showQuote();
        return;
    }
    // Captures the backend and a copy of the body, not the dialog, so later edits can't change a
    // request that is under way.
    const auto asking = [api = m_container.read(backendProvider), b = *body] {
        // A failure comes as the sentence the form shows under the quote.
        return boWorded(fetchSalesOrderQuote(api, b));
    };
    // Both the answer and the failure carry the number they were asked under, so an old failure
    // can't put its message over a newer quote either.
    m_background->start(
        asking, [this, generation](Json answer) { quoted(generation, answer, std::nullopt); },
        [this, generation](const UserError& e) { quoted(generation, std::nullopt, e.message); });
}

void SalesOrderFormDialog::quoted(quint64 generation, const std::optional<Json>& answer, const std::optional<QString>& error)
{
    // Only the newest request speaks: an older answer arriving late would
    // show prices for lines that are no longer there.
    if (generation != m_quoteGeneration) {
        return;
    }
    if (answer) {
        try {
            // Called only to see whether the answer can be read; the result is dropped. m_quote is
            // set after it has succeeded, which is why showQuote can read it again without a
            // catch.
            soform::quoteView(*answer);
            m_quote = answer;
            m_quoteError.reset();
        } catch (const std::exception&) {
            // The last good quote stays, as after a failed request.
            m_quoteError = soform::unreadableQuote();
        }
    } else {
        // m_quote is left alone, so the prices shown before stay on screen with the message below
        // them.
        m_quoteError = error;
    }
    showQuote();
}

void SalesOrderFormDialog::showQuote()
{
    m_quoteErrorLine->setMessage(m_quoteError);
    auto* column = static_cast<QVBoxLayout*>(m_quoteBox->layout());
    // takeAt removes an item from the layout without freeing it, so both are deleted here. The
    // widget goes first, because it is reached through the item.
    while (QLayoutItem* item = column->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (!m_quote) {
        m_quoteBox->hide();
        // The height has to be worked out again when the rows go away as well as when they come.
        setContentWidth(kSalesOrderFormWidth);
        return;
    }
    const soform::QuoteView quote = soform::quoteView(*m_quote); // read when it came
    column->addWidget(salesOrderRule());
    for (const auto& [label, amount] : quote.lines) {
        column->addWidget(new KeyValueRow(label, amount));
    }
    column->addWidget(new KeyValueRow(QStringLiteral("GST"), quote.tax));
    auto* total = new KeyValueRow(QStringLiteral("Total"), quote.total, true);
    total->setObjectName(QStringLiteral("soQuoteTotal"));
    column->addWidget(total);
    m_quoteBox->show();
    setContentWidth(kSalesOrderFormWidth);
}

void SalesOrderFormDialog::pickValidity()
{
    // The day is taken from the app's clock in local time; around midnight the UTC date could be a
    // day off for the user.
    const QDate today = m_container.read(clockProvider)->now().toLocalTime().date();
    const soform::ValidityDays days = soform::validityDays(today);
    const auto asking = [over = QPointer<QWidget>(this), days] {
        return pickDay(over, QStringLiteral("Valid until"), days.shown, days.first, days.last);
    };
    m_picking->run(asking, [this](std::optional<QDate> day) {
        // Closing the picker without a day keeps the one chosen before.
        if (day) {
            m_draft.validUntil = day;
            refresh();
        }
    });
}

void SalesOrderFormDialog::refresh()
{
    const QString& kind = m_draft.kind;
    setTitle(soform::formTitle(kind));
    setWindowTitle(soform::formTitle(kind));
    m_hint->setText(soform::kindHint(kind));
    // For a sales order the button is only hidden. The day stays in the draft, so switching back
    // to a quotation shows it again.
    m_validity->setVisible(soform::isQuotation(kind));
    m_validity->setText(soform::validUntilLabel(m_draft.validUntil));
    if (m_draft.account) {
        m_accountLine->setText(soform::accountLine(*m_draft.account));
        m_accountLine->show();
    }
    primaryButton()->setLabel(soform::saveLabel(kind));
    // Busy is the one thing that disables saving here; an incomplete draft is answered after the
    // press, by soform::saveProblem.
    primaryButton()->setEnabled(!isBusy());
    cancelButton()->setEnabled(!isBusy());
    // The hint and the account line wrap and change with the draft, so the height they need may be
    // different now.
    setContentWidth(kSalesOrderFormWidth);
}

void SalesOrderFormDialog::showEvent(QShowEvent* event)
{
    OfficeWriteDialog::showEvent(event);
    // Measured again once the fields have their fonts and styles.
    setContentWidth(kSalesOrderFormWidth);
}

// Static, with each argument held by value, so the dialog may go away while the request runs. The
// problem and the body come from the same copy of the draft, so what is checked is what is sent.
// keepBooked gets the dialog as it is at the start.
QCoro::Task<void> SalesOrderFormDialog::save(
    QPointer<SalesOrderFormDialog> self, ProviderContainer* container, KeyedBoSend send, soform::SalesOrderDraft draft)
{
    QCoro::Task<void> keeping
        = keepBooked(self.data(), send.bookForm(*container, soform::saveProblem(draft), soform::saveBody(draft), boFallback()));
    co_await std::move(keeping);
}

// Completes when the dialog closes, with the answer of the save when there is one. The context
// becomes the dialog's parent.
QCoro::Task<std::optional<Json>> SalesOrderFormDialog::open(QWidget* context, ProviderContainer& container)
{
    return awaitOutcome(new SalesOrderFormDialog(container, context));
}

} // namespace pos
