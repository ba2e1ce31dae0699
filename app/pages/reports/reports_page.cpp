/*
 * Shows either a message or the report view in a stacked layout, following the state of
 * reportProvider. The last report received stays in m_shown, which the date dialog starts from and
 * the export writes out. Chips and the dialog do not touch the view: they change the range
 * notifier, and reports arrive through the binding. The two action runners carry the dialog and
 * the export, whose callbacks hold what they need instead of the page.
 */
#include "pages/reports/reports_page.h"

#include "core/providers/clock_provider.h"
#include "features/reports/report_csv.h"
#include "features/reports/report_notifier.h"
#include "pages/reports/report_view.h"
#include "pages/reports/report_view_rules.h"
#include "pages/reports/reports_header_card.h"
#include "theme/text_style.h"
#include "widgets/controls/message_bar.h"
#include "widgets/dialogs/await_dialog.h"
#include "widgets/dialogs/date_range_dialog.h"
#include "widgets/seams/action_runner.h"
#include "widgets/seams/binding.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>

namespace pos {

ReportsPage::ReportsPage(ProviderContainer& container, Options options, QWidget* parent) :
    QWidget(parent),
    m_container(container),
    m_options(std::move(options)),
    m_clock(*container.read(clockProvider)),
    m_exporting(new ActionRunner(this)),
    m_picking(new ActionRunner(this))
{
    setObjectName(QStringLiteral("reportsPage"));
    // With the default filled in here, exportShown can call the function without testing it.
    if (!m_options.exportFolders) {
        m_options.exportFolders = &ExportFolders::user;
    }
    m_stack = new QStackedLayout(this);
    m_message = new QLabel(QStringLiteral("Loading report…"), this);
    m_message->setObjectName(QStringLiteral("reportsMessage"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    AppTextStyles::muted().withSize(15).applyTo(m_message);
    m_stack->addWidget(m_message);

    ReportsHeaderCard::Params header;
    header.onChip = [this](int index) { m_range->chip(index); };
    header.onPickRange = [this] { pickRange(); };
    header.onExport = [this] { exportShown(); };
    m_header = new ReportsHeaderCard(std::move(header));
    m_exporting->disableWhileBusy(m_header->exportButton());
    m_view = new ReportView(m_header, this);
    m_stack->addWidget(m_view);

    // The report is watched first: it holds the range, which then lives as
    // long as the page.
    bindState(this, container, reportProvider, [this](const AsyncState<ReportData>& s) {
        // A value wins over an error or a running load, so the message appears only when the state
        // has no report at all.
        if (s.value) {
            showReport(*s.value);
            return;
        }
        m_message->setText(s.hasError() ? reportview::failureText(s.failure) : QStringLiteral("Loading report…"));
        m_stack->setCurrentWidget(m_message);
    });
    m_range = container.read(reportRangeProvider);
    // A chip lights up as it is chosen; a custom range puts none on.
    connect(m_range.get(), &Notifier::changed, this, [this] {
        // Before the first report there are no dates to show; showReport then sets the chip along
        // with them. Afterwards the chip changes at once while the text keeps the dates of the
        // report still on screen.
        if (m_shown) {
            m_header->setRange(reportview::rangeText(m_shown->dateFrom, m_shown->dateTo), m_range->state().chip);
        }
    });
}

ReportsPage::~ReportsPage() = default;

void ReportsPage::showReport(const ReportData& data)
{
    // An equal report already in view needs only its header refreshed. The check on the current
    // widget matters after a message: the same data must then go on to bring the view back.
    // m_range is still null if the binding delivers a report during construction, hence the test.
    if (m_shown && *m_shown == data && m_stack->currentWidget() == m_view) {
        m_header->setRange(reportview::rangeText(data.dateFrom, data.dateTo), m_range ? m_range->state().chip : std::nullopt);
        return;
    }
    m_shown = data;
    m_header->setRange(reportview::rangeText(data.dateFrom, data.dateTo), m_range ? m_range->state().chip : std::nullopt);
    m_view->setReport(data);
    m_stack->setCurrentWidget(m_view);
}

void ReportsPage::pickRange()
{
    if (!m_shown) {
        return;
    }
    const QDate today = m_clock.now().toLocalTime().date();
    // The earliest day on offer is 1 January two years back: any day in 2024 gives 1 January 2022.
    const QDate first(today.year() - 2, 1, 1);
    // If the report's dates make no valid range, the dialog starts on today.
    const DateRange start = DateRange::between(m_shown->dateFrom, m_shown->dateTo).value_or(DateRange::today(today));
    auto* dialog = new DateRangeDialog(start, today, first, today, this);
    // A lambda coroutine's captures live in the lambda object, not in the coroutine frame, so the
    // dialog pointer is read before the co_await and not after it.
    const auto asking = [dialog]() -> QCoro::Task<std::optional<DateRange>> {
        const auto chosen = [](const DateRangeDialog& d) { return d.chosen(); };
        QCoro::Task<std::optional<DateRange>> closing = awaitDialog(dialog, chosen);
        std::optional<DateRange> answer = co_await std::move(closing);
        co_return answer;
    };
    // The shared pointer is copied in, so the notifier outlives the wait even if the page does
    // not. An empty answer leaves the range as it was.
    m_picking->run(asking, [range = m_range](std::optional<DateRange> chosen) {
        if (chosen) {
            range->custom(chosen->from(), chosen->to());
        }
    });
}

void ReportsPage::exportShown()
{
    if (!m_shown) {
        return;
    }
    // The bar's host is taken before anything is awaited.
    QPointer<QWidget> host = MessageBar::hostOf(this);
    const Clock* clock = &m_clock;
    // The folders are looked up now and the report is copied, so a newer report arriving meanwhile
    // does not change what is being exported.
    const auto work = [folders = m_options.exportFolders(), data = *m_shown] { return exportReportInBackground(folders, data); };
    m_exporting->run(work, [host, clock](ReportExportOutcome outcome) {
        if (outcome.saved) {
            MessageBar::showIn(host, outcome.message, *clock);
        } else {
            // A failure gets four seconds of its own, where a saved export uses the default time
            // of showIn.
            MessageBar::showIn(host, outcome.message, *clock, std::chrono::seconds(4));
        }
    });
}

} // namespace pos
