/*
 * Runs a search popup over the till's business accounts and gives back the id of the picked row. A
 * text change goes from the field to search(), which starts the coroutine run() under a new
 * generation number. run() drops an outdated answer and passes the others to showResult(), which
 * rebuilds the list or switches the page of the stacked area. A row's picked signal leads to
 * pick(), which closes the dialog, and pickBusinessCustomer() wraps it all in one awaitable call.
 */
#include "pages/billing/business_customer_picker.h"

#include "core/providers/notifier.h"
#include "features/cart/business_account_search.h"
#include "pages/billing/business_picker_row.h"
#include "pages/billing/business_picker_text.h"
#include "theme/app_colors.h"
#include "theme/text_style.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/dialogs/await_dialog.h"
#include "widgets/controls/search_field.h"
#include "widgets/dialogs/dialog_room.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace pos {

namespace {

// The coroutine keeps its own copy of the text, so the caller's string may go away while the
// search waits. Of the container it copies only the pointer, so the container must outlive the
// search.
QCoro::Task<QList<BusinessAccountRow>> searchLocal(ProviderContainer* container, QString text)
{
    QCoro::Task<QList<BusinessAccountRow>> reading = searchBusinessAccounts(*container, text);
    QList<BusinessAccountRow> rows = co_await std::move(reading);
    co_return rows;
}

// The values serve as indexes into m_area. insertWidget() appends when an index lies past the end,
// so the pages must be inserted in this order.
enum Page { loadingPage, emptyPage, listPage };

} // namespace

BusinessCustomerPicker::AccountSearch BusinessCustomerPicker::localSearch(ProviderContainer& container)
{
    ProviderContainer* c = &container;
    return [c](QString text) { return searchLocal(c, std::move(text)); };
}

BusinessCustomerPicker::BusinessCustomerPicker(AccountSearch accounts, QWidget* parent) :
    QDialog(parent), m_search(std::move(accounts))
{
    setObjectName(QStringLiteral("businessCustomerPicker"));
    setWindowTitle(QStringLiteral("Bill a business customer"));
    // A popup takes all input while open and closes on a click outside it,
    // which picks nothing; window modality would swallow that click.
    setWindowFlags(Qt::Popup);
    keepInWindow(this);

    auto* title = new QLabel(QStringLiteral("Bill a business customer"));
    title->setObjectName(QStringLiteral("pickerTitle"));
    AppTextStyles::cardTitle().withSize(18).applyTo(title);

    auto* content = new QWidget;
    content->setFixedSize(460, 420);
    auto* column = bareColumn(content, 12);
    SearchField::Params params;
    params.hint = QStringLiteral("Name, code, GSTIN or phone");
    params.autofocus = true;
    params.onChanged = [this](const QString& text) { search(text); };
    m_field = new SearchField(std::move(params));
    m_field->setObjectName(QStringLiteral("pickerSearch"));
    m_field->scanAction()->setVisible(false);
    column->addWidget(m_field);

    m_area = new QStackedWidget;
    m_area->setObjectName(QStringLiteral("pickerArea"));
    auto* loading = new QWidget;
    auto* loadingColumn = new QVBoxLayout(loading);
    auto* ring = new QProgressBar;
    ring->setObjectName(QStringLiteral("pickerLoading"));
    // A range of 0 to 0 makes QProgressBar show a busy movement instead of a percentage.
    ring->setRange(0, 0);
    ring->setTextVisible(false);
    ring->setFixedSize(120, 4);
    loadingColumn->addWidget(ring, 0, Qt::AlignCenter);
    m_area->insertWidget(loadingPage, loading);

    m_empty = new QLabel;
    m_empty->setObjectName(QStringLiteral("pickerEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);
    AppTextStyles::muted().withSize(14).applyTo(m_empty);
    m_area->insertWidget(emptyPage, m_empty);

    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    m_list = new QWidget;
    m_list->setObjectName(QStringLiteral("pickerList"));
    m_rows = bareColumn(m_list, 0);
    scroll->setWidget(m_list);
    m_area->insertWidget(listPage, scroll);
    m_area->setCurrentIndex(loadingPage);
    column->addWidget(m_area, 1);

    auto* buttons = new QDialogButtonBox;
    auto* cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("pickerCancel"));
    // Buttons in a QDialog are auto-default, so Enter in the search field could otherwise press
    // Cancel.
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 16);
    layout->addWidget(title);
    layout->addWidget(content);
    layout->addWidget(buttons);
    // The dialog keeps to its layout's size hint and cannot be resized; a long list scrolls inside
    // the fixed content.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The empty text fills the list before anything is typed. The call stands last because run()
    // starts at once and may reach showResult() before search() returns, and that needs the
    // widgets made above.
    search(QString());
}

void BusinessCustomerPicker::search(const QString& text)
{
    m_query = text;
    // Only the latest search may fill the list; the rows on screen stay
    // until it answers.
    run(this, m_search, text, ++m_generation);
}

// Static, with its arguments held by value, because the dialog may be deleted while the search is
// awaited. self is null then, so no member may be touched between the await and the check after
// it.
QCoro::Task<void> BusinessCustomerPicker::run(
    QPointer<BusinessCustomerPicker> self, AccountSearch search, QString text, int generation)
{
    std::optional<QList<BusinessAccountRow>> rows;
    try {
        QCoro::Task<QList<BusinessAccountRow>> reading = search(text);
        rows = co_await std::move(reading);
    } catch (const std::exception&) {
        // Nothing to tell the cashier: the ring stays until a later search answers.
        rows.reset();
    }
    // The constructor's search has number 1, so typing "a" and then "ab" starts 2 and 3. If 2
    // answers last, it no longer matches m_generation and is dropped, whether it succeeded or
    // failed.
    if (!self || generation != self->m_generation) {
        co_return;
    }
    self->showResult(rows);
}

void BusinessCustomerPicker::showResult(const std::optional<QList<BusinessAccountRow>>& rows)
{
    if (!rows) {
        m_area->setCurrentIndex(loadingPage);
        return;
    }
    // takeAt() hands over the layout item but does not delete its widget, so both are deleted
    // here. The stretch at the end has no widget, and deleting null does nothing.
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (rows->isEmpty()) {
        // run() lets only the latest search through, so m_query is still the text that gave this
        // empty result.
        m_empty->setText(businessPickerEmptyText(m_query));
        m_area->setCurrentIndex(emptyPage);
        return;
    }
    for (qsizetype i = 0; i < rows->size(); ++i) {
        // Dividers go between rows only: three rows get two.
        if (i > 0) {
            auto* divider = new QFrame;
            divider->setFixedHeight(1);
            divider->setAutoFillBackground(true);
            QPalette p = divider->palette();
            p.setColor(QPalette::Window, AppColors::border());
            divider->setPalette(p);
            m_rows->addWidget(divider);
        }
        auto* row = new BusinessPickerRow(rows->at(i));
        connect(row, &BusinessPickerRow::picked, this, &BusinessCustomerPicker::pick);
        m_rows->addWidget(row);
    }
    // The stretch keeps a short list at the top. The clearing loop removed the previous one, so it
    // is added anew for each result.
    m_rows->addStretch(1);
    m_area->setCurrentIndex(listPage);
}

void BusinessCustomerPicker::pick(const QString& id)
{
    // The id must be stored before accept(), which signals the end of the dialog to whoever then
    // reads pickedId().
    m_picked = id;
    accept();
}

QCoro::Task<std::optional<QString>> pickBusinessCustomer(QWidget* parent, ProviderContainer& container)
{
    auto* dialog = new BusinessCustomerPicker(BusinessCustomerPicker::localSearch(container), parent);
    // pickedId() has a value only after pick(), so a dialog closed in another way gives none.
    const auto picked = [](const BusinessCustomerPicker& d) { return d.pickedId(); };
    QCoro::Task<std::optional<QString>> picking = awaitDialog(dialog, picked);
    const std::optional<QString> id = co_await std::move(picking);
    co_return id;
}

} // namespace pos
