/*
 * Shows the returns list with the chosen return's detail, and starts new returns and exchanges.
 * Taps, text and period choices in the list card are written to shared providers; the body watches
 * these and calls update(), which reads them and hands the card a complete new content. Purchase
 * returns are bound separately, through a holder object that exists only while their tab is shown.
 * A finished booking takes the same path: it sets the tab and the selection, and the screen
 * follows.
 */
#include "pages/returns/returns_page.h"

#include "core/db/till_modules_provider.h"
#include "core/providers/clock_provider.h"
#include "features/auth/permitted.h"
#include "features/returns/returns_providers.h"
#include "pages/returns/purchase_return_detail_card.h"
#include "pages/returns/return_detail_card.h"
#include "pages/returns/returns_list_card.h"
#include "pages/returns/returns_rules.h"
#include "theme/app_icons.h"
#include "theme/brand_x.h"
#include "theme/text_style.h"
#include "widgets/controls/header_button.h"
#include "widgets/controls/message_bar.h"
#include "widgets/page/list_detail_body.h"
#include "widgets/page/page_header_card.h"
#include "widgets/seams/action_runner.h"
#include "widgets/seams/binding.h"

#include <QLabel>
#include <QVBoxLayout>

namespace pos {

namespace {

// Keeps the rows' order, because chosenId falls back to the first id in this list.
QStringList tillIds(const QList<TillReturn>& rows)
{
    QStringList ids;
    for (const TillReturn& r : rows) {
        ids << r.id;
    }
    return ids;
}

QStringList purchaseIds(const QList<PurchaseReturnRow>& rows)
{
    QStringList ids;
    for (const PurchaseReturnRow& r : rows) {
        ids << r.id;
    }
    return ids;
}

} // namespace

// The runner has to exist before the buttons are tied to it, and the header and card before the
// body that takes them as panes. The card's callbacks can name m_body earlier because they read it
// only when called. The body starts last, after everything update() uses is set.
ReturnsPage::ReturnsPage(ProviderContainer& container, OpenReturnDialog openDialog, QWidget* parent) :
    QWidget(parent), m_container(container), m_openDialog(std::move(openDialog))
{
    setObjectName(QStringLiteral("returnsPage"));
    setProperty("role", "page");
    setAttribute(Qt::WA_StyledBackground);
    m_booking = new ActionRunner(this);

    auto* newReturn = new HeaderButton(appIcon(AppIcon::add), QStringLiteral("New Return"), false, [this] { startNew(false); });
    newReturn->setObjectName(QStringLiteral("returnsNewReturn"));
    auto* exchange = new HeaderButton(appIcon(AppIcon::cloudSync), QStringLiteral("Exchange"), false, [this] { startNew(true); });
    exchange->setObjectName(QStringLiteral("returnsNewExchange"));
    m_booking->disableWhileBusy(newReturn);
    m_booking->disableWhileBusy(exchange);
    auto* header = new PageHeaderCard(appIcon(AppIcon::clipboardReturn), QStringLiteral("Returns"),
        QStringLiteral("Returns and exchanges are booked by the server at once, so they need a connection."),
        {newReturn, exchange});
    header->setObjectName(QStringLiteral("returnsHeader"));

    ReturnsListCard::Params params;
    params.onTab = [&container](ReturnsTab tab) { container.read(returnsTabProvider)->set(key(tab)); };
    // Typed text goes to the body, whose onQuery below writes it to the query provider; the other
    // callbacks write to theirs directly.
    params.onSearch = [this](const QString& text) { m_body->type(text); };
    params.onPeriod = [&container](const QString& code) { container.read(returnsQueryProvider)->setPeriod(code); };
    params.onRow = [&container](const QString& id) { container.read(selectedReturnProvider)->select(id); };
    m_card = new ReturnsListCard(std::move(params));

    m_body = new ListDetailBody(this, container,
        {.name = QStringLiteral("returns"),
            .prompt = QStringLiteral("Select a return"),
            .panes = {.top = header,
                .first = m_card,
                .firstFlex = 63,
                .secondFlex = 37,
                .firstStackedHeight = 700,
                .secondStackedHeight = 1000,
                .wideFrom = wideFrom},
            .onQuery = [this](const QString& text) { m_container.read(returnsQueryProvider)->setQuery(text); },
            .refresh = [this] { update(); }});

    // Watched for the page's life: the tab, filter, choice and lists go with it.
    m_body->watch(returnsTabProvider);
    m_body->watch(returnsQueryProvider);
    m_body->watch(selectedReturnProvider);
    m_body->watch(returnsProvider);
    m_body->watch(tillModulesProvider);
    m_body->start();
}

ReturnsPage::~ReturnsPage() = default;

// Builds the content anew on each call, so it can run after a change in any watched provider. A
// fallback tab or row is only shown, not stored: the user's own selection counts again once a list
// contains it.
void ReturnsPage::update()
{
    ProviderContainer& c = m_container;
    const QList<ReturnsTab> offered = returnspage::offeredTabs(c.read(tillModulesProvider)->state().procurement);
    const ReturnsTab tab = returnspage::shownTab(c.read(returnsTabProvider)->state(), offered);
    const bool till = returnspage::isTillTab(tab);
    // The purchase returns are read only while their tab shows.
    if (!till && !m_purchaseHold) {
        // Made once on entering the purchase tab, not on each update. Deleting it below sets the
        // QPointer to null, so the next visit to the tab makes a new one.
        m_purchaseHold = new QObject(this);
        bindState(m_purchaseHold.data(), c, purchaseReturnsProvider,
            [this](const AsyncState<QList<PurchaseReturnRow>>&) { m_body->refresh(); });
    } else if (till && m_purchaseHold) {
        delete m_purchaseHold;
    }

    const AsyncState<ReturnsData>& returns = c.read(returnsProvider)->state();
    ReturnsListCard::Content content;
    content.tab = tab;
    content.offered = offered;
    // Taken from the till returns on every tab, with default counts until they have a value.
    content.counts = returns.value ? returns.value->counts : ReturnCounts{};
    content.period = c.read(returnsQueryProvider)->state().period;
    const std::optional<QString>& selected = c.read(selectedReturnProvider)->state();
    bool failed = false;
    bool waiting = false;
    if (till) {
        content.tillRows = returns.value ? returns.value->returns : QList<TillReturn>{};
        content.chosenId = returnspage::chosenId(tillIds(content.tillRows), selected);
        failed = returns.hasError();
        // A loaded but empty list is not waiting, so it gets the text for an empty period.
        waiting = !returns.hasValue();
    } else {
        const AsyncState<QList<PurchaseReturnRow>>& purchases = c.read(purchaseReturnsProvider)->state();
        content.purchaseRows = purchases.value.value_or(QList<PurchaseReturnRow>{});
        content.chosenId = returnspage::chosenId(purchaseIds(content.purchaseRows), selected);
        failed = purchases.hasError();
        waiting = !purchases.hasValue();
    }
    content.emptyText = returnspage::emptyText(failed, waiting);
    m_card->setContent(content);

    const auto card = [this](const TillReturn& r) { return new ReturnDetailCard(r, BrandX::brand(this).primary); };
    // The purchase tab passes no id here, and its card is set afterwards, built straight from the
    // list row. On a till tab purchaseRows is empty, so the loop below does nothing.
    m_body->showDetail(returnDetailProvider, till ? content.chosenId : std::nullopt, {.card = card});
    for (const PurchaseReturnRow& row : content.purchaseRows) {
        if (content.chosenId && row.id == *content.chosenId) {
            m_body->setDetail(new PurchaseReturnDetailCard(row));
            return;
        }
    }
}

void ReturnsPage::startNew(bool exchange)
{
    if (!permitted(m_container, Permission::takeReturns)) {
        MessageBar::showIn(
            MessageBar::hostOf(this), QStringLiteral("Your role cannot take returns."), *m_container.read(clockProvider));
        return;
    }
    if (!m_openDialog) {
        return;
    }
    // The QPointer turns null if the page is destroyed before the dialog opens; the container is a
    // plain pointer and has to outlive this work.
    const auto opening = [open = m_openDialog, page = QPointer<QWidget>(this), container = &m_container, exchange] {
        return open(page, *container, exchange);
    };
    m_booking->run(opening, [this](const std::optional<TillReturn>& booked) {
        // Without a booking, or with the page hidden, the tab and selection stay as they were.
        // Otherwise the booked kind serves as the tab key.
        if (!booked || !isVisible()) {
            return;
        }
        m_container.read(returnsTabProvider)->set(booked->kind);
        m_container.read(selectedReturnProvider)->select(booked->id);
    });
}

} // namespace pos
