/*
 * Finds products by typed text or scanned code, puts them on the bill and shows the bill's lines,
 * swapping one body area between results, an empty notice and the lines table. Every code, typed
 * or scanned, goes through submit, which drops double reads and queues a lookup; the lookup's end
 * decides what happens to the search field. Typing takes another path, from queryChanged to a
 * short search on this thread and a fuller one on a worker. The cart, the priced bill and the
 * catalog index are shared and watched, so the table is rebuilt whenever one of them changes. Two
 * counters, for edits and submits, tell a finishing lookup whether the field is still its own.
 */
#include "pages/billing/cart_card.h"

#include "features/auth/permitted.h"
#include "features/cart/cart_providers.h"
#include "features/cart_state/stock_exception.h"
#include "features/catalog/catalog_providers.h"
#include "features/catalog/catalog_search_index.h"
#include "features/catalog/code_lookup.h"
#include "hardware/log/hardware_action.h"
#include "hardware/log/hardware_log_provider.h"
#include "hardware/scanner/scan_keyboard.h"
#include "hardware/scanner/scanner_prompted.h"
#include "pages/billing/cart_action_bar.h"
#include "pages/billing/cart_lines_model.h"
#include "pages/billing/cart_lines_view.h"
#include "pages/billing/discount_dialog.h"
#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "theme/brand_x.h"
#include "theme/text_style.h"
#include "utils/fmt.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/seams/action_runner.h"
#include "widgets/cards/app_card.h"
#include "widgets/seams/binding.h"
#include "widgets/controls/message_bar.h"
#include "widgets/scanner/scan_listener.h"
#include "widgets/scanner/scanner_check.h"
#include "widgets/controls/search_field.h"
#include "widgets/seams/user_error.h"
#include "utils/work_pool.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMetaObject>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QFrame>

namespace pos {

namespace detail {

// Each code's lookup waits for the one before it, so the bill gets its
// lines in the order the codes came, whatever each lookup costs. Outlives
// the card: lookups run on and only change the bill.
struct CartLookupQueue {
    // Holds functions, not started tasks: a lookup begins only when drain takes it out and calls
    // it.
    QList<std::function<QCoro::Task<void>()>> waiting;
    // True while a drain is at work, so that a queue has one drain at a time and the order of the
    // codes holds.
    bool running = false;
};

} // namespace detail

namespace {

// How a lookup ended, which decides the search field: added and refused clear it, kept leaves the
// code there with its results.
enum class LookupEnd { added, refused, kept };
using LookupDone = std::function<void(CartCard*, const QString&, LookupEnd)>;

// Runs the waiting lookups one by one. The queue is taken by value, so it lives until the last one
// is done even if the card has gone. Codes appended during a wait are picked up by the same loop.
// A failed lookup is caught inside lookUp, so it does not hold up the codes behind it.
QCoro::Task<void> drain(std::shared_ptr<detail::CartLookupQueue> queue)
{
    while (!queue->waiting.isEmpty()) {
        const std::function<QCoro::Task<void>()> next = queue->waiting.takeFirst();
        QCoro::Task<void> lookup = next();
        co_await lookup;
    }
    queue->running = false;
}

// A label laid over a button would otherwise take the mouse itself; this lets the press through to
// the row beneath.
QLabel* passive(QLabel* label)
{
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

QWidget* emptyCart()
{
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("cartEmpty"));
    auto* column = new QVBoxLayout(box);
    column->addStretch(1);
    auto* icon = new QLabel;
    icon->setPixmap(tinted(appIcon(AppIcon::cart), AppColors::secondaryText(), 48));
    icon->setAlignment(Qt::AlignCenter);
    column->addWidget(icon);
    auto* title = new QLabel(QStringLiteral("The bill is empty"));
    title->setAlignment(Qt::AlignCenter);
    AppTextStyles::bodyStrong().withSize(16).applyTo(title);
    column->addWidget(title);
    auto* line
        = new QLabel(QStringLiteral("Search above or scan a barcode to add a product, or tap a product on the Products page."));
    line->setAlignment(Qt::AlignCenter);
    line->setWordWrap(true);
    AppTextStyles::muted().applyTo(line);
    column->addWidget(line);
    column->addStretch(1);
    return box;
}

// A code's lookup and its message. Runs on when the card goes; then it only
// changes the bill.
QCoro::Task<void> lookUp(QPointer<CartCard> card, std::shared_ptr<CartController> cart, std::shared_ptr<HardwareLog> log,
    QString code, std::shared_ptr<const CatalogSearchIndex> catalog, bool fromScanner, LookupDone done)
{
    CodeLookupResult found;
    try {
        QCoro::Task<CodeLookupResult> lookup = cart->addLookedUp(code, catalog, fromScanner);
        found = co_await lookup;
    } catch (const StockException& e) {
        // The card is looked at again after the wait: it may have been deleted or hidden, and then
        // the refusal is not shown to anyone.
        if (card && card->isVisible()) {
            done(card, e.message(), LookupEnd::refused);
        }
        co_return;
    } catch (...) {
        const UserError error = userErrorFrom(std::current_exception());
        if (card && card->isVisible()) {
            done(card, error.message, LookupEnd::refused);
        }
        co_return;
    }
    // A miss is logged before the card is checked, so it reaches the log even if the cashier has
    // left the page.
    if (found.logsMiss) {
        log->record(HardwareDevice::scanner, hardware_action::noMatch, HardwareOutcome::failed, CodeLookup::missLogMessage(code),
            CodeLookup::missLogDetail(catalog->size()));
    }
    if (!card || !card->isVisible()) {
        co_return;
    }
    if (found.entry) {
        done(card, cart_rules::addedText(found.entry->name()), LookupEnd::added);
    } else {
        // Nothing was added. With no hits the text says so; with some hits it is empty, so no
        // message covers the results the cashier is to pick from.
        done(card, found.searchHits == 0 ? cart_rules::noMatchText(code) : QString(), LookupEnd::kept);
    }
}

// A result row's height with its divider.
constexpr int kResultRowHeight = 65;

} // namespace

// One search result: tapping it adds the product. Made once and filled again
// for each hit it shows, so a keystroke sets texts instead of building rows.
struct CartCard::ResultRow {
    QFrame* divider = nullptr;
    QPushButton* row = nullptr;
    QLabel* name = nullptr;
    QLabel* sku = nullptr;
    QLabel* price = nullptr;
    QVBoxLayout* texts = nullptr;
    QLabel* stock = nullptr;
};

CartCard::CartCard(ProviderContainer& container, QWidget* parent) :
    QWidget(parent),
    m_container(container),
    m_cart(container.read(cartControllerProvider)),
    m_log(container.read(hardwareLogProvider)),
    m_keyboard(container.read(scanKeyboardProvider)),
    m_index(std::make_shared<const CatalogSearchIndex>()),
    m_runner(new ActionRunner(this)),
    m_lookups(std::make_shared<detail::CartLookupQueue>()),
    m_hits(std::make_shared<const CatalogHits>())
{
    setObjectName(QStringLiteral("cartCard"));

    auto* content = new QWidget;
    auto* column = bareColumn(content, 12);

    SearchField::Params search;
    search.hint = QStringLiteral("Search product, barcode or SKU...");
    search.autofocus = true;
    search.onChanged = [this](const QString& text) {
        // Counts typing, so that a lookup ending later can see the field has changed and leave it
        // alone.
        ++m_edits;
        queryChanged(text);
    };
    search.onSubmitted = [this](const QString& text) { fieldSubmitted(text); };
    search.onScan = [this] { checkScanner(); };
    m_search = new SearchField(search);
    m_search->setObjectName(QStringLiteral("cartSearch"));
    if (m_search->scanAction()) {
        m_search->scanAction()->setToolTip(QStringLiteral("Scan a barcode with the scanner"));
    }
    column->addWidget(m_search);

    // The pages are told apart by index: results first, then the empty notice, then the lines.
    // This order must match the values of Body, as body() and refreshBody() cast between the two.
    m_body = new QStackedWidget;
    m_body->setObjectName(QStringLiteral("cartBody"));

    // Results: at most 30 rows, so plain widgets will do.
    auto* results = new QWidget;
    auto* resultsColumn = bareColumn(results);
    m_noMatch = new QLabel;
    m_noMatch->setObjectName(QStringLiteral("cartNoMatch"));
    m_noMatch->setAlignment(Qt::AlignCenter);
    m_noMatch->setWordWrap(true);
    AppTextStyles::muted().applyTo(m_noMatch);
    resultsColumn->addWidget(m_noMatch, 1);
    auto* resultsScroll = new QScrollArea;
    m_resultsScroll = resultsScroll;
    resultsScroll->setObjectName(QStringLiteral("cartResults"));
    resultsScroll->setWidgetResizable(true);
    resultsScroll->setFrameShape(QFrame::NoFrame);
    m_resultsList = new QWidget;
    m_resultsRows = bareColumn(m_resultsList, 0);
    resultsScroll->setWidget(m_resultsList);
    resultsColumn->addWidget(resultsScroll, 1);
    m_body->addWidget(results);

    m_body->addWidget(emptyCart());

    // The table is as wide as the card but at least 640; narrower, it
    // scrolls sideways while it scrolls its own rows.
    m_lines = new CartLinesModel(this);
    m_linesView = new CartLinesView(m_lines);
    auto* sideways = new QScrollArea;
    sideways->setObjectName(QStringLiteral("cartLinesScroll"));
    sideways->setWidgetResizable(true);
    sideways->setFrameShape(QFrame::NoFrame);
    sideways->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sideways->setWidget(m_linesView);
    m_body->addWidget(sideways);
    column->addWidget(m_body, 1);

    connect(m_linesView, &CartLinesView::rowTapped, this, [this](const QString& id) { m_cart->select(id); });
    // The quantity comes from the cart at the time of the press, not from the drawn row, and a
    // line that has gone is ignored. A line of 3 asks for 2 and a line of 1 asks for 0, which is
    // left to the cart to handle.
    connect(m_linesView, &CartLinesView::minusTapped, this, [this](const QString& id) {
        const qsizetype at = m_cart->state().indexOf(id);
        if (at >= 0) {
            setQty(id, m_cart->state().items[at].qty - 1);
        }
    });
    connect(m_linesView, &CartLinesView::plusTapped, this, [this](const QString& id) {
        const qsizetype at = m_cart->state().indexOf(id);
        if (at >= 0) {
            setQty(id, m_cart->state().items[at].qty + 1);
        }
    });
    connect(m_linesView, &CartLinesView::menuTapped, this, &CartCard::openLineMenu);

    m_actions = new CartActionBar(container);
    column->addWidget(m_actions);

    ScanListenerOptions scans;
    scans.onScan = [this](const QString& code) { scanned(code); };
    // A scan while the field has the focus types into it; the listener
    // hears its Enter before the field does, so the field can tell.
    scans.onRead = [this](const ScanRead& read) {
        // Only a burst that ended in Enter with the search field focused is noted here. Other
        // scans do not reach fieldSubmitted through this path.
        if (read.ending != ScanEnding::enter || QApplication::focusWidget() != m_search) {
            return;
        }
        m_burstEnter = read.code;
        // Only for this key press: an Enter the field never got is no
        // later Enter's.
        QMetaObject::invokeMethod(
            this, [this] { m_burstEnter.reset(); }, Qt::QueuedConnection);
    };
    scans.idle = std::chrono::milliseconds(200);
    m_scanListener = new ScanListener(this, container, scans);

    auto* card = new AppCard(content);
    auto* outer = bareColumn(this);
    outer->addWidget(card);

    bindState(this, *m_cart, [this](const CartState&) { refreshLines(); });
    bindState(this, container, cartBillProvider, [this](const AsyncState<PricedBill>&) { refreshLines(); });
    // The catalog's one index, which the catalog pages search as well.
    bindState(this, container, catalogIndexProvider, [this](const AsyncState<std::shared_ptr<const CatalogSearchIndex>>& state) {
        useIndex(state.value.value_or(std::make_shared<const CatalogSearchIndex>()));
    });
    refreshBody();
}

CartCard::~CartCard() = default;

CartCard::Body CartCard::body() const { return Body(m_body->currentIndex()); }

void CartCard::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The automatic check runs once per run of the program, after the
    // first frame, as it may open a dialog.
    std::shared_ptr<ScannerPromptedNotifier> prompted = m_container.read(scannerPromptedProvider);
    if (!prompted->state()) {
        // Marked before the timer is set, so showing the card again at once does not ask for a
        // second check. The timer is tied to the card and does nothing if the card goes first.
        prompted->mark();
        QTimer::singleShot(0, this, [this] { checkScanner(); });
    }
}

void CartCard::scanned(const QString& code)
{
    // With a dialog or another page in front, a scan is not meant for the bill and is dropped.
    if (!onTop()) {
        return;
    }
    submit(code, true);
}

// The one way in for a code, whether from the scanner, the field or the scanner check. Blank codes
// stop here and repeats are logged and dropped; the rest join the queue, so this returns before
// the product is on the bill.
void CartCard::submit(const QString& code, bool fromScanner)
{
    const QString trimmed = code.trimmed();
    if (trimmed.isEmpty()) {
        return;
    }
    // Taken before the lookup is awaited, so a repeat arriving meanwhile is
    // already caught.
    if (!m_doubleRead.accept(trimmed, m_keyboard->clock->now())) {
        m_log->record(HardwareDevice::scanner, hardware_action::doubleRead, HardwareOutcome::cancelled,
            DoubleReadGuard::logMessage(QStringLiteral("Billing"), trimmed), DoubleReadGuard::logDetail());
        resetSearch();
        return;
    }
    // These two numbers mark who owns the field. If code A takes submit 1 and code B takes 2
    // before A is found, A's end sees 2 instead of 1 and leaves the field to B. Typing raises
    // m_edits to the same effect.
    const quint64 submitted = ++m_submits;
    const quint64 edits = m_edits;
    // Nothing added: the code stays in the field, so its results show and
    // the cashier picks (or reads that nothing matches). A code entered or
    // typing begun since then owns the field.
    const LookupDone finish = [trimmed, submitted, edits](CartCard* card, const QString& text, LookupEnd end) {
        if (!text.isEmpty()) {
            card->toast(text);
        }
        if (card->m_submits == submitted && card->m_edits == edits) {
            if (end == LookupEnd::kept) {
                card->keepInSearch(trimmed);
            } else {
                card->resetSearch();
            }
        }
        // Done even if the field now belongs to a later code, because the line was added all the
        // same and should be in sight.
        if (end == LookupEnd::added) {
            card->showSelectedLine();
        }
        // Comes after the field and the lines are settled. It is not sent for a blank code, a
        // double read, or a card hidden when the lookup ends.
        emit card->codeHandled(trimmed);
    };
    // Takes its own share of the cart, the log and the index, so the lookup can finish without the
    // card. The index is the one in use when the code was entered, even if a new catalog arrives
    // while it waits.
    const auto lookup = [card = QPointer<CartCard>(this), cart = m_cart, log = m_log, trimmed, index = m_index, fromScanner,
                            finish] { return lookUp(card, cart, log, trimmed, index, fromScanner, finish); };
    m_lookups->waiting.append(lookup);
    if (!m_lookups->running) {
        // Set before the call, because drain starts running at once and may finish before it
        // returns. Set afterwards, the flag could stay true with nobody draining, and later codes
        // would wait for ever.
        m_lookups->running = true;
        drain(m_lookups);
    }
}

// Enter in the search field. If the listener has just noted a burst, that code is submitted as a
// scan in place of the field's text; otherwise the text counts as typed.
void CartCard::fieldSubmitted(const QString& text)
{
    if (m_burstEnter) {
        // A burst is a code of its own, whatever the field held before it
        // (an unknown code, or a code still being looked up).
        const QString code = *std::exchange(m_burstEnter, std::nullopt);
        // A scan typed behind old text gives a mix: with "ABC" in the field and "123" scanned it
        // holds "ABC123". The field and the query are set to "123" before the code is submitted.
        if (m_search->text() != code) {
            m_search->setText(code);
            queryChanged(code);
        }
        submit(code, true);
    } else {
        submit(text, false);
    }
    // Shown until its lookup ends; the next code typed over it replaces it.
    m_search->selectAll();
}

// Lines are refreshed for their stock facts and results for their hits, as both are read from the
// index.
void CartCard::useIndex(std::shared_ptr<const CatalogSearchIndex> index)
{
    m_index = std::move(index);
    // Hits are positions in one index: a new catalog searches afresh.
    m_hits = std::make_shared<const CatalogHits>();
    refreshLines();
    refreshResults();
}

void CartCard::showSelectedLine()
{
    const CartState& cart = m_cart->state();
    const qsizetype row = cart.selectedId ? cart.indexOf(*cart.selectedId) : -1;
    // The table may have fewer rows than the cart for a moment, so the row is checked against the
    // model before it is scrolled to.
    if (row >= 0 && row < m_lines->rowCount()) {
        m_linesView->showRow(int(row));
    }
}

void CartCard::queryChanged(const QString& text)
{
    m_query = text;
    refreshResults();
    refreshBody();
}

// Adds straight from the catalog entry, without the queue or the double-read guard, so tapping the
// same product twice adds it twice.
void CartCard::addTapped(const CatalogEntry& entry)
{
    bool added = false;
    try {
        m_cart->add(entry);
        added = true;
    } catch (const StockException& e) {
        toast(e.message());
    }
    // The search is cleared whether the product was added or refused for stock. Only an added one
    // scrolls the table.
    resetSearch();
    if (added) {
        showSelectedLine();
    }
}

void CartCard::setQty(const QString& variantId, int qty)
{
    // Each step counts: a quick second press is not dropped.
    const auto setting = [cart = m_cart, variantId, qty] { return cart->setQty(variantId, qty); };
    m_runner->start(setting, {}, [this](const UserError& error) {
        if (isVisible()) {
            toast(error.message);
        }
    });
}

// Both actions carry the variant id and not a row number, so they still reach the right line if
// the bill changes while the menu is open. popup returns at once, and the menu deletes itself when
// it closes.
void CartCard::openLineMenu(const QString& variantId, const QPoint& globalPos)
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("cartLineMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setToolTip(QStringLiteral("Line actions"));
    if (permitted(m_container, Permission::discount)) {
        QAction* discount = menu->addAction(QStringLiteral("Set discount"));
        discount->setData(QStringLiteral("discount"));
        connect(discount, &QAction::triggered, this, [this, variantId] { discountLine(variantId); });
    }
    QAction* remove = menu->addAction(QStringLiteral("Remove"));
    remove->setData(QStringLiteral("remove"));
    connect(remove, &QAction::triggered, this, [this, variantId] { m_cart->remove(variantId); });
    menu->popup(globalPos);
}

void CartCard::discountLine(const QString& variantId)
{
    const qsizetype at = m_cart->state().indexOf(variantId);
    // The line may have been removed between opening the menu and choosing from it.
    if (at < 0) {
        return;
    }
    const auto asking
        = [card = QPointer<QWidget>(this), line = m_cart->state().items[at]] { return showDiscountDialog(card, line); };
    m_runner->run(asking, [cart = m_cart, id = variantId](const std::optional<qint64>& amount) {
        if (amount) {
            cart->setDiscount(id, *amount);
        }
    });
}

void CartCard::checkScanner()
{
    const auto checking = [card = QPointer<QWidget>(this), container = &m_container] { return ensureScanner(card, *container); };
    m_runner->run(checking, [this](const ScannerCheckResult& result) {
        // A code read during the check is treated as any other scan, so it is not lost. Without
        // one the field gets the focus back from whatever the check opened.
        if (result.scanned) {
            submit(*result.scanned, true);
        } else {
            m_search->setFocus();
        }
    });
}

// The query is emptied before the two refreshes, since both read it: the first then stops any
// search, the second goes back to the lines or the empty notice.
void CartCard::resetSearch()
{
    m_search->clear();
    m_query.clear();
    refreshResults();
    refreshBody();
    m_search->setFocus();
}

void CartCard::keepInSearch(const QString& code)
{
    if (m_search->text() != code) {
        m_search->setText(code);
    }
    m_query = code;
    refreshResults();
    refreshBody();
    m_search->setFocus();
    // Selected whole, so the next code or the next key replaces the kept one instead of adding to
    // it.
    m_search->selectAll();
}

void CartCard::toast(const QString& text) { MessageBar::showIn(MessageBar::hostOf(this), text, *m_keyboard->clock); }

bool CartCard::onTop() const { return ScanListener::inFront(this); }

void CartCard::refreshBody()
{
    // A query wins over the bill, so results show even when there are lines. A query of spaces
    // counts as none.
    if (!m_query.trimmed().isEmpty()) {
        m_body->setCurrentIndex(int(Body::results));
    } else if (m_cart->state().isEmpty()) {
        m_body->setCurrentIndex(int(Body::emptyCart));
    } else {
        m_body->setCurrentIndex(int(Body::lines));
    }
}

// Rebuilds every row from the cart, the priced bill and the index. Priced totals are used only
// when both lists are equally long: with 3 items and 2 priced lines, all three rows show their
// gross less discount, such as 50000 - 5000 = 45000 in minor units.
void CartCard::refreshLines()
{
    const CartState& cart = m_cart->state();
    std::shared_ptr<CartBillNotifier> bill = m_container.read(cartBillProvider);
    // A reference into the notifier's state, so the shared pointer above has to stay in scope
    // while the rows are built.
    const std::optional<PricedBill>& priced = bill->state().value;
    QList<CartLineView> rows;
    rows.reserve(cart.items.size());
    for (qsizetype i = 0; i < cart.items.size(); ++i) {
        CartLineView row;
        row.position = int(i + 1);
        row.item = cart.items[i];
        // The priced bill follows the cart; until it has caught up a line
        // shows its own amount.
        row.lineTotalMinor = priced && i < priced->lines.size() && priced->lines.size() == cart.items.size()
            ? priced->lines[i].lineTotalMinor
            : cart.items[i].grossMinor() - cart.items[i].discountMinor;
        // Stock facts of the bill's own lines only, by id.
        if (const CatalogEntry* entry = m_index->byId(row.item.variantId)) {
            row.stockLeft = cart_rules::stockLeft(*entry);
        }
        row.selected = cart.selectedId == row.item.variantId;
        rows.append(row);
    }
    m_lines->setItems(rows);
    refreshBody();
}

qsizetype CartCard::rowsOnScreen() const
{
    // The results fill the body below the search field.
    return std::clamp<qsizetype>(m_body->height() / kResultRowHeight + 1, 1, CodeLookup::maxResults);
}

void CartCard::refreshResults()
{
    const QString query = m_query.trimmed();
    // Done first, and for a blank query too, so that a worker's answer for older text does not
    // land on top of the new hits.
    m_searching.forget();
    if (query.isEmpty()) {
        return;
    }
    // On this thread only the rows the screen shows, from the last hits when
    // the query grew; the rest of the list is found on a worker.
    auto hits = std::make_shared<CatalogHits>(m_index->search(query, rowsOnScreen(), *m_hits));
    m_hits = hits;
    showHits();
    // No worker is needed when the list is already full or the first search has seen the whole
    // index.
    if (qsizetype(hits->positions.size()) >= CodeLookup::maxResults || m_index->complete(*hits)) {
        return;
    }
    // The worker shares ownership of the index and the first hits, so a new catalog or a further
    // keystroke cannot free them under it.
    const auto rest = [index = m_index, hits] {
        return std::make_shared<const CatalogHits>(index->search(hits->query, CodeLookup::maxResults, *hits));
    };
    m_searching.run(rest, [this](std::shared_ptr<const CatalogHits> all) {
        m_hits = std::move(all);
        showHits();
    });
}

// Draws m_hits into a pool of rows that grows and is never cut back. It runs twice for a long
// search, first with the rows on screen and again with the worker's full list.
void CartCard::showHits()
{
    const QString query = m_query.trimmed();
    m_shown = m_index->entriesOf(*m_hits);
    const QList<CatalogEntry>& hits = m_shown;
    // No hits so far is not yet no match: while the worker still searches, neither the message nor
    // the list shows.
    m_noMatch->setVisible(hits.isEmpty() && m_index->complete(*m_hits));
    m_noMatch->setText(cart_rules::noMatchText(query));
    m_resultsScroll->setVisible(!hits.isEmpty());
    if (m_rows.size() < std::size_t(hits.size())) {
        const QPixmap thumbIcon = tinted(appIcon(AppIcon::cart), AppColors::secondaryText(), 23);
        const QPixmap addIcon = tinted(appIcon(AppIcon::add), BrandX::brand(this).primary, 22);
        if (m_rows.empty()) {
            // One stretch stays last and keeps the rows at the top. Rows and dividers are inserted
            // at count - 1, just before it: with the stretch alone the count is 1, so the first
            // row goes to 0.
            m_resultsRows->addStretch(1);
        }
        while (m_rows.size() < std::size_t(hits.size())) {
            const int at = int(m_rows.size());
            ResultRow r;
            // A divider belongs to the row below it, so the first row has none and hiding a row
            // hides its line too.
            if (at > 0) {
                r.divider = new QFrame;
                r.divider->setFrameShape(QFrame::HLine);
                r.divider->setFixedHeight(1);
                m_resultsRows->insertWidget(m_resultsRows->count() - 1, r.divider);
            }
            r.row = new QPushButton;
            r.row->setObjectName(QStringLiteral("cartResult"));
            r.row->setFlat(true);
            r.row->setCursor(Qt::PointingHandCursor);
            r.row->setMinimumHeight(64);
            r.row->setFocusPolicy(Qt::NoFocus);
            auto* layout = new QHBoxLayout(r.row);
            layout->setContentsMargins(8, 8, 8, 8);
            auto* thumb = passive(new QLabel);
            thumb->setFixedSize(44, 44);
            thumb->setAlignment(Qt::AlignCenter);
            thumb->setPixmap(thumbIcon);
            thumb->setStyleSheet(QStringLiteral("border: 1px solid %1; border-radius: 10px; background: %2;")
                                     .arg(AppColors::border().name(), AppColors::page().name()));
            layout->addWidget(thumb);
            r.texts = new QVBoxLayout;
            r.texts->setSpacing(2);
            r.name = passive(new QLabel);
            r.name->setObjectName(QStringLiteral("cartResultName"));
            AppTextStyles::bodyStrong().applyTo(r.name);
            // Lets a long name be squeezed, where the label's own minimum would push the price and
            // the add icon out of the row.
            r.name->setMinimumWidth(1);
            r.texts->addWidget(r.name);
            r.sku = passive(new QLabel);
            AppTextStyles::muted().applyTo(r.sku);
            r.texts->addWidget(r.sku);
            layout->addLayout(r.texts, 1);
            r.price = passive(new QLabel);
            AppTextStyles::bodyStrong().applyTo(r.price);
            layout->addWidget(r.price);
            auto* add = passive(new QLabel);
            add->setPixmap(addIcon);
            layout->addWidget(add);
            // The row is used again for other hits, so it remembers its position and looks up the
            // product when clicked. The range check covers a list that has since become shorter.
            connect(r.row, &QPushButton::clicked, this, [this, at] {
                if (at < m_shown.size()) {
                    // A copy, so the entry does not depend on m_shown while addTapped changes the
                    // cart and clears the search.
                    const CatalogEntry entry = m_shown[at];
                    addTapped(entry);
                }
            });
            m_resultsRows->insertWidget(m_resultsRows->count() - 1, r.row);
            m_rows.push_back(r);
        }
    }
    // Goes over the whole pool, not just the hits: with 11 rows and 3 hits, rows 0 to 2 are filled
    // and 3 to 10 hidden.
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        ResultRow& r = m_rows[i];
        const bool used = qsizetype(i) < hits.size();
        if (r.divider) {
            r.divider->setVisible(used);
        }
        r.row->setVisible(used);
        if (!used) {
            continue;
        }
        const CatalogEntry& entry = hits[qsizetype(i)];
        r.name->setText(entry.name());
        r.sku->setText(QStringLiteral("SKU: ") + entry.sku());
        r.price->setText(Fmt::minor(entry.priceMinor()));
        // Only an item that tracks stock has the line at all.
        const auto stock = cart_rules::resultStockText(cart_rules::stockLeft(entry));
        if (!stock) {
            // The label is removed, not blanked, so it leaves no gap under the SKU. The pointer
            // becomes null in the same step, and a later hit that tracks stock makes a new label.
            delete std::exchange(r.stock, nullptr);
            continue;
        }
        if (!r.stock) {
            r.stock = passive(new QLabel);
            r.stock->setObjectName(QStringLiteral("cartResultStock"));
            r.texts->addWidget(r.stock);
        }
        r.stock->setText(stock->text);
        // The colour is set for every hit, because a reused label may still have the warning
        // colour of the product it showed before.
        QPalette pal = r.stock->palette();
        pal.setColor(QPalette::WindowText, stock->warns ? AppColors::negative() : AppColors::positive());
        r.stock->setPalette(pal);
    }
}

} // namespace pos
