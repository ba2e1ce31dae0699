/*
 * Lets the cashier count the drawer, compare it with the day's expected figures and send the day's
 * close. The opening function loads the totals and then the cash refunds, and shows the dialog
 * only if its page is still visible. In the dialog, setRefunds() is the one place where refunds
 * enter the totals; it then redraws the figures and the difference, which is also redrawn on each
 * edit of the count. After a successful send the form gives way to a closing message.
 */
#include "pages/sales/close_day_dialog.h"

#include "features/auth/session_controller.h"
#include "features/auth/session_controller_provider.h"
#include "features/gate/backend_provider.h"
#include "features/sales/day_close.h"
#include "pages/sales/day_close_rules.h"
#include "theme/app_colors.h"
#include "theme/brand_x.h"
#include "theme/text_style.h"
#include "theme/tone_colors.h"
#include "utils/fmt.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/controls/busy_button.h"
#include "widgets/dialogs/await_dialog.h"
#include "widgets/form/form_field.h"
#include "widgets/page/key_value_row.h"
#include "widgets/seams/action_runner.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace pos {

namespace {

void paintToneLine(QLabel* label, Tone tone, const QWidget* within)
{
    AppTextStyles::body().withSize(13).withColor(toneColor(tone, BrandX::brand(within))).applyTo(label);
}

} // namespace

// The send is tied to the date in the totals, not to the date at the press. m_sales keeps the
// totals with zero refunds as the base for each later read of the refunds.
CloseDayDialog::CloseDayDialog(
    ProviderContainer& container, const DayTotals& totals, const CashRefunds& refunds, QWidget* parent) :
    OfficeWriteDialog(container, dayCloseSend(totals.day.date()), dayclose::title(totals), dayclose::billsLine(totals.bills),
        QStringLiteral("Close the day"), parent),
    m_container(container),
    m_sales(totals.withCashRefunds(0)),
    m_totals(totals),
    m_refunds(refunds)
{
    setObjectName(QStringLiteral("closeDayDialog"));
    setContentWidth(420);
    setCancelLabel(QStringLiteral("Cancel"));
    primaryButton()->setBusyLabel(QStringLiteral("Closing…"));

    m_form = new QWidget;
    auto* column = bareColumn(m_form, 10);

    auto* figures = new QWidget(m_form);
    figures->setObjectName(QStringLiteral("closeDayFigures"));
    m_figureRows = bareColumn(figures, 6);
    column->addWidget(figures);

    m_refundsRow = new QWidget(m_form);
    auto* refundsLine = bareRow(m_refundsRow);
    m_refundsText = new QLabel(m_refundsRow);
    m_refundsText->setObjectName(QStringLiteral("closeDayRefundsWarning"));
    m_refundsText->setWordWrap(true);
    m_readAgain = new QPushButton(QStringLiteral("Read again"), m_refundsRow);
    m_readAgain->setObjectName(QStringLiteral("closeDayReadRefunds"));
    m_readAgain->setCursor(Qt::PointingHandCursor);
    refundsLine->addWidget(m_refundsText, 1);
    refundsLine->addWidget(m_readAgain, 0, Qt::AlignTop);
    column->addWidget(m_refundsRow);
    // The reading has its own runner, apart from the one that sends the record. The button is
    // disabled while either is busy, but a read can still be running when a send starts, which
    // readRefundsAgain() checks for.
    m_refundsRunner = new ActionRunner(this);
    m_refundsRunner->disableWhileBusy(m_readAgain);
    // Totals that change under a record being sent would confuse the count.
    runner()->disableWhileBusy(m_readAgain);
    connect(m_readAgain, &QPushButton::clicked, this, [this] { readRefundsAgain(); });

    // Both warnings come from the totals given at opening and are not redrawn when the refunds are
    // read again.
    if (const auto unsent = dayclose::unsentWarning(totals.unsentBills)) {
        auto* warning = new QLabel(*unsent, m_form);
        warning->setObjectName(QStringLiteral("closeDayUnsent"));
        warning->setWordWrap(true);
        paintToneLine(warning, Tone::attention, this);
        column->addWidget(warning);
    }
    if (const auto waiting = dayclose::waitingWarning(totals)) {
        auto* warning = new QLabel(*waiting, m_form);
        warning->setObjectName(QStringLiteral("closeDayWaiting"));
        warning->setWordWrap(true);
        paintToneLine(warning, Tone::attention, this);
        column->addWidget(warning);
    }

    m_counted = new QLineEdit(m_form);
    m_counted->setObjectName(QStringLiteral("closeDayCounted"));
    // This is only a hint for on-screen keyboards and rejects nothing, so other text can still
    // reach differenceLine and sendDayClose.
    m_counted->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    column->addWidget(new FormField(labelled(QStringLiteral("Cash counted in the drawer (₹)")), m_counted, m_form));
    connect(m_counted, &QLineEdit::textChanged, this, [this] {
        setError(QString());
        showDifference();
    });

    // This label and the count field have to exist before the setRefunds() call below, which ends
    // by reading one and updating the other.
    m_difference = new QLabel(m_form);
    m_difference->setObjectName(QStringLiteral("closeDayDifference"));
    m_difference->setWordWrap(true);
    column->addWidget(m_difference);

    m_note = new QLineEdit(m_form);
    m_note->setObjectName(QStringLiteral("closeDayNote"));
    m_note->setMaxLength(300);
    column->addWidget(new FormField(labelled(QStringLiteral("Note (optional)")), m_note, m_form));
    // The figures first, so the dialog is measured with them.
    setRefunds(refunds);
    addContent(m_form);

    // Read at the press: the count, the note and who is signed in then.
    setPrimaryWork(
        [this](KeyedBoSend send) {
            // With nobody signed in the close is still sent, just without a cashier id.
            const std::shared_ptr<const Session> session = m_container.read(sessionControllerProvider)->state().session;
            const std::optional<QString> closedBy = session ? std::optional<QString>(session->cashierId) : std::nullopt;
            return sendDayClose(m_container, send, m_totals, closedBy, m_counted->text(), m_note->text());
        },
        [this] { showClosed(); });
    m_counted->setFocus();
}

// Starts from m_sales each time, so a new read replaces the old one: 500 read first and 700 later
// leave 700 in the totals, not 1200. The warning can show with a known sum too; only an unknown
// sum brings the button to read again.
void CloseDayDialog::setRefunds(const CashRefunds& refunds)
{
    m_refunds = refunds;
    // Unknown refunds are not taken off: the line above says so.
    m_totals = m_sales.withCashRefunds(refunds.sumMinor.value_or(0));
    const std::optional<QString> warning = dayclose::refundsWarning(refunds);
    m_refundsRow->setVisible(warning.has_value());
    m_refundsText->setText(warning.value_or(QString()));
    paintToneLine(m_refundsText, Tone::attention, this);
    m_readAgain->setVisible(!refunds.sumMinor.has_value());
    showFigures();
    showDifference();
}

void CloseDayDialog::showFigures()
{
    // takeAt() hands over the layout item but leaves its widget alive under the parent, so both
    // are deleted; otherwise old rows would stay on screen with the new ones.
    while (QLayoutItem* item = m_figureRows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const dayclose::FigureRow& row : dayclose::figureRows(m_totals)) {
        auto* line = new KeyValueRow(row.label, Fmt::minor(row.amountMinor), row.strong);
        line->setObjectName(QStringLiteral("closeDayRow"));
        line->setProperty("amountMinor", row.amountMinor);
        m_figureRows->addWidget(line);
    }
}

void CloseDayDialog::showDifference()
{
    const std::optional<dayclose::ToneLine> line = dayclose::differenceLine(m_totals, m_counted->text());
    // There may be no line for the present text; the label is then hidden and its old text does
    // not matter.
    m_difference->setVisible(line.has_value());
    if (line) {
        m_difference->setText(line->text);
        paintToneLine(m_difference, line->tone, this);
    }
}

void CloseDayDialog::readRefundsAgain()
{
    // The shared pointer captured by the work keeps the backend object alive even if the provider
    // changes meanwhile.
    std::shared_ptr<BackendApi> api = m_container.read(backendProvider);
    m_refundsRunner->run([api] { return loadCashRefunds(*api); },
        [this](const CashRefunds& refunds) {
            // Figures that change under a record on its way would not be what went.
            if (inputsLocked()) {
                return;
            }
            setRefunds(refunds);
            setContentWidth(420); // measured again with the new rows
        });
}

// The fields are hidden, not deleted, and Cancel goes too, as nothing is left to cancel. Clearing
// the primary work keeps a press on "Done" from sending the record again.
void CloseDayDialog::showClosed()
{
    m_closed = true;
    m_form->hide();
    setBody(dayclose::closedText(m_totals.unsentBills));
    cancelButton()->hide();
    primaryButton()->setLabel(QStringLiteral("Done"));
    setPrimaryWork({});
}

QCoro::Task<void> showCloseDayDialog(QWidget* context, ProviderContainer& container)
{
    // The page can be destroyed or left during the two loads, so it is held by a QPointer and
    // checked after both, before it becomes the dialog's parent. The container is held by
    // reference and has to outlive the whole coroutine.
    const QPointer<QWidget> page(context);
    std::shared_ptr<BackendApi> api = container.read(backendProvider);
    QCoro::Task<DayTotals> adding = loadTodayTotals(container);
    const DayTotals totals = co_await std::move(adding);
    QCoro::Task<CashRefunds> asking = loadCashRefunds(*api);
    const CashRefunds refunds = co_await std::move(asking);
    if (!page || !page->isVisible()) {
        co_return;
    }
    QCoro::Task<void> closing = awaitDialog(new CloseDayDialog(container, totals, refunds, page));
    co_await std::move(closing);
}

} // namespace pos
