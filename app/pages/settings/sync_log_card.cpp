/*
 * Shows the sync log one filtered page at a time. A chip or pager choice changes m_filter or
 * m_page and then calls follow(), which builds the provider's key from the two, so they must be
 * set first. Each state that comes back goes to showLog(), which stores rows and counts, sets
 * chips and pager and lets refill() rebuild the rows. A row's "Reprint" runs the callback given to
 * the constructor through one ActionRunner that the rows share.
 */
#include "pages/settings/sync_log_card.h"

#include "features/sync/sync_providers.h"
#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "theme/brand_x.h"
#include "theme/text_style.h"
#include "utils/fmt.h"
#include "widgets/cards/app_card.h"
#include "widgets/cards/card_header.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/controls/tinted_pill.h"
#include "widgets/list/filter_chips.h"
#include "widgets/list/pager.h"
#include "widgets/seams/action_runner.h"
#include "widgets/seams/binding.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace pos {

namespace {

// Ids of the chips, not of a row's status: a refused bill has the status "rejected", while its
// chip is "notAccepted".
const QString kSyncLogWaiting = QStringLiteral("waiting");
const QString kSyncLogRefused = QStringLiteral("notAccepted");

QString syncLogTime(const QDateTime& at)
{
    return QLocale(QLocale::English).toString(at.toLocalTime(), QStringLiteral("d MMM, h:mm AP"));
}

// The "All" chip carries std::nullopt, which equals neither id and so reaches the last return.
SyncLogFilter syncLogFilterOf(const FilterChips::Value& value)
{
    if (value == kSyncLogWaiting) {
        return SyncLogFilter::waiting;
    }
    if (value == kSyncLogRefused) {
        return SyncLogFilter::notAccepted;
    }
    return SyncLogFilter::all;
}

QLabel* syncLogLine(const QString& text, const TextStyle& style, const QString& name)
{
    auto* label = new QLabel(text);
    label->setObjectName(name);
    // Server errors and flag texts come through here; without this QLabel would guess the format
    // and could render markup in them.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    style.applyTo(label);
    return label;
}

} // namespace

// Each row is tested against both filters, and one that matches neither adds to the total alone:
// five rows with two waiting and one refused give 5, 2 and 1.
SyncLogCard::Counts SyncLogCard::counts(const QList<SyncLogRow>& rows)
{
    Counts c;
    c.all = int(rows.size());
    for (const SyncLogRow& row : rows) {
        c.waiting += syncLogMatches(row, SyncLogFilter::waiting) ? 1 : 0;
        c.notAccepted += syncLogMatches(row, SyncLogFilter::notAccepted) ? 1 : 0;
    }
    return c;
}

// The list carries no ids, so its order must stay that of the chips made in the constructor.
QStringList SyncLogCard::chipLabels(const Counts& counts)
{
    const QString dot = QStringLiteral(" · ");
    return {QStringLiteral("All") + dot + QString::number(counts.all),
        QStringLiteral("Waiting") + dot + QString::number(counts.waiting),
        QStringLiteral("Not accepted") + dot + QString::number(counts.notAccepted)};
}

// A bill neither sent nor rejected shows its attempts once there are any: one attempt gives "Saved
// 5 Mar, 9:05 AM · tried 1 time", none leaves just the saved part. A rejected bill gets no
// addition here; rowOf() puts its error on a line of its own.
QString SyncLogCard::detailLine(const SyncLogRow& row)
{
    QString line = QStringLiteral("Saved ") + syncLogTime(row.createdAt);
    if (row.status == QLatin1String("sent")) {
        line += QStringLiteral(" · sent ");
        if (row.sentAt) {
            line += syncLogTime(*row.sentAt);
        }
        if (row.serverRef) {
            line += QStringLiteral(" · ") + *row.serverRef;
        }
    } else if (row.status != QLatin1String("rejected") && row.attempts >= 1) {
        line += QStringLiteral(" · tried ") + QString::number(row.attempts) + QLatin1Char(' ')
            + (row.attempts == 1 ? QStringLiteral("time") : QStringLiteral("times"));
    }
    return line;
}

// Any status other than "sent" and "rejected" reads as waiting.
SyncLogCard::StatusLook SyncLogCard::statusLook(const QString& status)
{
    if (status == QLatin1String("sent")) {
        return {QStringLiteral("Sent"), AppColors::positive()};
    }
    if (status == QLatin1String("rejected")) {
        return {QStringLiteral("Not accepted"), AppColors::negative()};
    }
    return {QStringLiteral("Waiting"), AppColors::offline()};
}

SyncLogCard::SyncLogCard(ProviderContainer& container, BillReprint reprint, QWidget* parent) :
    QWidget(parent), m_container(container), m_reprint(std::move(reprint))
{
    setObjectName(QStringLiteral("syncLogCard"));
    // Owned by the card, not by a row, so a running reprint does not lose its runner when refill()
    // deletes the rows.
    m_reprinting = new ActionRunner(this);
    auto* body = new QWidget;
    auto* column = bareColumn(body, 14);
    column->addWidget(new CardHeader(appIcon(AppIcon::history), QStringLiteral("Sync log"),
        QStringLiteral("Bills from the last 90 days and what became of them.")));
    m_chips = new FilterChips({{std::nullopt, QStringLiteral("All")}, {kSyncLogWaiting, QStringLiteral("Waiting")},
                                  {kSyncLogRefused, QStringLiteral("Not accepted")}},
        std::nullopt, [this](const FilterChips::Value& value) {
            const SyncLogFilter next = syncLogFilterOf(value);
            if (next == m_filter) {
                return;
            }
            m_filter = next;
            // The old page number belongs to the filter just left, so a new filter starts at its
            // first page.
            m_page = 0;
            m_chips->setSelected(value);
            follow();
        });
    m_chips->setObjectName(QStringLiteral("syncLogChips"));
    column->addWidget(m_chips);
    auto* scroll = new QScrollArea;
    m_scroll = scroll;
    scroll->setObjectName(QStringLiteral("syncLogList"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    m_list = new QWidget;
    m_listColumn = new QVBoxLayout(m_list);
    m_listColumn->setContentsMargins(0, 0, 8, 0);
    m_listColumn->setSpacing(0);
    scroll->setWidget(m_list);
    // Must come after setWidget(), which switches the background fill on; otherwise the list would
    // paint over the card's colour.
    m_list->setAutoFillBackground(false);
    column->addWidget(scroll, 1);
    m_empty = new QLabel(QStringLiteral("Loading…"));
    m_empty->setObjectName(QStringLiteral("syncLogEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    AppTextStyles::muted().withSize(14).applyTo(m_empty);
    // Shares the stretch with the scroll area; refill() shows one of the two at a time, so either
    // fills the same space.
    column->addWidget(m_empty, 1);
    m_pager = new Pager(0, 1, [this](int page) {
        if (page != m_page) {
            m_page = page;
            follow();
        }
    });
    m_pager->setObjectName(QStringLiteral("syncLogPager"));
    m_pager->hide();
    column->addWidget(m_pager, 0, Qt::AlignRight);
    auto* outer = bareColumn(this);
    outer->addWidget(new AppCard(body, {20, 20, 20, 20}));
    // Needs the chips, list, empty label and pager built above. It shows "Loading…" before the
    // first binding is made.
    showLog({}, false);
    follow();
}

void SyncLogCard::follow()
{
    // Ends the old binding first, so that the filter or page just left cannot write into the card
    // any more. On the first call the pointer is null and the delete does nothing.
    delete m_binding;
    m_binding = bindState(this, m_container, syncLogProvider({m_filter, m_page}), [this](const AsyncState<SyncLogPage>& s) {
        // A failing log reads as still loading; its last rows do not stand.
        const bool delivered = s.value && !s.error;
        // An undelivered state brings no rows but hands back the counts already held, so chips and
        // pager keep their numbers while the list reads "Loading…".
        showLog(delivered ? *s.value : SyncLogPage{{}, m_counts}, delivered);
    });
}

void SyncLogCard::showLog(const SyncLogPage& page, bool delivered)
{
    m_rows = page.rows;
    m_counts = page.counts;
    m_delivered = delivered;
    m_chips->setLabels(chipLabels(m_counts));
    const PageSlice pages = pageSlice(int(syncLogCount(m_counts, m_filter)), syncLogPageSize, m_page);
    // Corrects the page on delivered counts alone, as those held while loading may be out of date.
    // With page three open and bills left for just two, m_page moves to the page pageSlice()
    // allows and is read anew.
    if (delivered && pages.page != m_page) {
        // Fewer bills than the page shown (sent ones left the waiting list).
        m_page = pages.page;
        // Not from inside the binding that is being replaced.
        QMetaObject::invokeMethod(this, [this] { follow(); }, Qt::QueuedConnection);
        // The row widgets of before stay on screen until the queued follow() brings a state, since
        // refill() is skipped.
        return;
    }
    m_pager->setPages(m_page, pages.pageCount);
    m_pager->setVisible(pages.pageCount > 1);
    refill();
}

void SyncLogCard::refill()
{
    // takeAt() hands the item over, so both it and its widget must be deleted here. The closing
    // stretch has no widget, and deleting null does nothing.
    while (QLayoutItem* item = m_listColumn->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const QList<SyncLogRow> shown = m_rows; // the filter's page, as read
    const bool empty = shown.isEmpty();
    m_empty->setText(m_delivered ? QStringLiteral("No bills here.") : QStringLiteral("Loading…"));
    m_empty->setVisible(empty);
    m_scroll->setVisible(!empty);
    for (qsizetype i = 0; i < shown.size(); ++i) {
        // Lines stand between rows, not around them: three rows get two.
        if (i > 0) {
            auto* rule = new QFrame;
            rule->setFixedHeight(1);
            rule->setStyleSheet(QStringLiteral("background: %1;").arg(AppColors::css(AppColors::border())));
            m_listColumn->addWidget(rule);
        }
        m_listColumn->addWidget(rowOf(shown.at(i)));
    }
    // Takes up the spare height, so a short page stays at the top instead of spreading out.
    m_listColumn->addStretch(1);
}

QWidget* SyncLogCard::rowOf(const SyncLogRow& row)
{
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("syncLogRow"));
    box->setProperty("invoiceNumber", row.invoiceNumber);
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(0, 10, 0, 10);
    line->setSpacing(12);
    auto* left = new QVBoxLayout;
    left->setSpacing(3);
    TextStyle number = AppTextStyles::bodyStrong().withSize(14);
    number.weight = 700;
    left->addWidget(syncLogLine(row.invoiceNumber, number, QStringLiteral("syncLogNumber")));
    left->addWidget(syncLogLine(detailLine(row), AppTextStyles::muted().withSize(12), QStringLiteral("syncLogDetail")));
    // The error is shown for a refused bill alone; a lastError on a row with another status is
    // left out.
    if (row.status == QLatin1String("rejected") && row.lastError && !row.lastError->isEmpty()) {
        left->addWidget(syncLogLine(
            *row.lastError, AppTextStyles::body().withSize(12).withColor(AppColors::negative()), QStringLiteral("syncLogError")));
    }
    for (const SaleFlag& flag : row.flags) {
        auto* flagLine = new QHBoxLayout;
        flagLine->setSpacing(6);
        auto* icon = new QLabel;
        icon->setPixmap(tinted(appIcon(AppIcon::flag), AppColors::offline(), 14));
        flagLine->addWidget(icon, 0, Qt::AlignTop);
        flagLine->addWidget(syncLogLine(saleFlagText(flag), AppTextStyles::body().withSize(12).withColor(AppColors::offline()),
                                QStringLiteral("syncLogFlag")),
            1);
        left->addLayout(flagLine);
    }
    line->addLayout(left, 1);
    auto* right = new QVBoxLayout;
    right->setSpacing(6);
    auto* total = syncLogLine(Fmt::minor(row.totalMinor), number, QStringLiteral("syncLogTotal"));
    // syncLogLine() turns wrapping on; an amount has to stay on one line.
    total->setWordWrap(false);
    total->setAlignment(Qt::AlignRight);
    right->addWidget(total, 0, Qt::AlignRight);
    const StatusLook look = statusLook(row.status);
    auto* pill = new TintedPill(look.label, look.color);
    pill->setObjectName(QStringLiteral("syncLogStatus"));
    right->addWidget(pill, 0, Qt::AlignRight);
    auto* reprint = new QToolButton;
    reprint->setObjectName(QStringLiteral("syncLogReprint"));
    reprint->setProperty("role", "textButton");
    reprint->setText(QStringLiteral("Reprint"));
    reprint->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    reprint->setCursor(Qt::PointingHandCursor);
    followBrand(
        reprint, [reprint](const BrandColors& b) { reprint->setIcon(tintedIcon(appIcon(AppIcon::printer), b.primary, 16)); });
    // As the runner is shared, one reprint in progress disables the button of every row. Without a
    // callback the button stays visible but disabled.
    if (m_reprint) {
        m_reprinting->disableWhileBusy(reprint);
    } else {
        reprint->setEnabled(false);
    }
    // Copies the number, because `row` refers to refill()'s local list, which is gone by the time
    // of a click.
    connect(reprint, &QToolButton::clicked, this, [this, number = row.invoiceNumber] {
        if (!m_reprint) {
            return;
        }
        // The dialog belongs to the page's window, not to this row.
        QPointer<QWidget> context(window());
        // The task holds its own copy of the callback and does not touch the card. The QPointer
        // reads null if the window is destroyed before the callback starts.
        m_reprinting->run([reprint = m_reprint, context, number] { return reprint(context.data(), number); });
    });
    right->addWidget(reprint, 0, Qt::AlignRight);
    line->addLayout(right);
    return box;
}

} // namespace pos
