/*
 * Shows whether a newer release is known and when that was last checked, with buttons to check
 * again and to get the release. m_status, m_checkedAt and m_failed are the state; viewOf() turns
 * them into texts and refresh() writes those to the widgets, so a change to any of the three needs
 * a refresh() after it. The status arrives through a binding, the time from the checker at the
 * start and after each check(). A check is judged by whether that stored time has moved on.
 */
#include "pages/settings/update_check_row.h"

#include "core/providers/clock_provider.h"
#include "features/release/release_providers.h"
#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "theme/brand_x.h"
#include "theme/text_style.h"
#include "utils/clock.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/controls/busy_button.h"
#include "widgets/seams/action_runner.h"
#include "widgets/seams/binding.h"
#include "widgets/settings/settings_dates.h"
#include "widgets/update/update_dialog.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace pos {

namespace {

// Takes both shared pointers by value, so the coroutine keeps the objects alive across its awaits
// even if the row is gone. The fetch must finish before the time is read, or the time of the
// previous check would come back.
QCoro::Task<std::optional<QDateTime>> checkNow(std::shared_ptr<ReleaseController> release, std::shared_ptr<UpdateChecker> checker)
{
    QCoro::Task<void> fetching = release->check(true);
    co_await std::move(fetching);
    QCoro::Task<std::optional<QDateTime>> reading = checker->checkedAt();
    std::optional<QDateTime> at = co_await std::move(reading);
    co_return at;
}

} // namespace

// A known release decides the status whether or not a time is stored: with 1.4.0 known and no
// time, the row reads "Version 1.4.0 is available" and "Last checked: never". Without a release
// getLabel stays empty, which hides the get button.
UpdateCheckRow::View UpdateCheckRow::viewOf(
    const UpdateStatus& status, const std::optional<QDateTime>& checkedAt, bool failed, const QDateTime& now)
{
    View v;
    if (status.release) {
        v.status = QStringLiteral("Version ") + status.release->version + QStringLiteral(" is available");
        v.release = true;
        v.getLabel = QStringLiteral("Get ") + status.release->version;
    } else {
        v.status = checkedAt ? QStringLiteral("This is the newest version") : QStringLiteral("Not checked yet");
    }
    v.lastChecked = QStringLiteral("Last checked: ") + (checkedAt ? formatLastSynced(checkedAt, now) : QStringLiteral("never"));
    v.failed = failed;
    return v;
}

// With a start of 09:59:59, a stored 10:00:03 means success and a stored 09:30:00 is left from an
// earlier check, so this one failed. No time at all is a failure too; an equal time is not.
bool UpdateCheckRow::checkFailed(const std::optional<QDateTime>& checkedAt, const QDateTime& startedAt)
{
    return !checkedAt || *checkedAt < startedAt;
}

UpdateCheckRow::UpdateCheckRow(ProviderContainer& container, QWidget* parent) :
    QWidget(parent),
    m_container(container),
    m_clock(container.read(clockProvider)),
    m_statusLine(new QLabel),
    m_lastChecked(new QLabel),
    m_failedLine(new QLabel(QStringLiteral("Could not reach the update server. Check the internet and try again."))),
    m_check(new BusyButton(QStringLiteral("Check for updates"), false)),
    m_get(new BusyButton(QString(), true))
{
    setObjectName(QStringLiteral("updateCheckRow"));
    // Two runners, so that a check in progress and an open update dialog do not block each other.
    m_checking = new ActionRunner(this);
    m_getting = new ActionRunner(this);
    auto* column = bareColumn(this, 0);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 10, 0, 10);
    row->setSpacing(12);
    auto* name = new QLabel(QStringLiteral("Updates"));
    AppTextStyles::muted().withSize(14).applyTo(name);
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(name, 4, Qt::AlignTop);
    auto* value = new QVBoxLayout;
    value->setSpacing(4);
    m_statusLine->setObjectName(QStringLiteral("updateStatusLine"));
    m_lastChecked->setObjectName(QStringLiteral("updateLastChecked"));
    m_failedLine->setObjectName(QStringLiteral("updateFailed"));
    for (QLabel* l : {m_statusLine, m_lastChecked, m_failedLine}) {
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignRight);
        // Ignoring the text's own width lets the 4 to 6 stretch set the columns, so a long status
        // wraps instead of pushing the name aside.
        l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        value->addWidget(l);
    }
    AppTextStyles::muted().withSize(13).applyTo(m_lastChecked);
    AppTextStyles::body().withSize(13).withColor(AppColors::negative()).applyTo(m_failedLine);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    m_check->setObjectName(QStringLiteral("updateCheck"));
    m_get->setObjectName(QStringLiteral("updateGet"));
    for (BusyButton* b : {m_check, m_get}) {
        b->setMinimumHeight(38);
        b->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
        buttons->addWidget(b);
    }
    followBrand(m_check, [this](const BrandColors& b) {
        m_check->setIcon(tintedIcon(appIcon(AppIcon::refresh), b.primary, 16));
        m_get->setIcon(tintedIcon(appIcon(AppIcon::download), AppColors::card(), 16));
    });
    m_checking->showBusyOn(m_check);
    m_getting->showBusyOn(m_get);
    value->addLayout(buttons);
    row->addLayout(value, 6);
    column->addLayout(row);
    auto* rule = new QFrame;
    rule->setFixedHeight(1);
    rule->setStyleSheet(QStringLiteral("background: %1;").arg(AppColors::css(AppColors::border())));
    column->addWidget(rule);
    connect(m_check, &QPushButton::clicked, this, &UpdateCheckRow::check);
    connect(m_get, &QPushButton::clicked, this, &UpdateCheckRow::getRelease);

    bindState(this, container, updateStatusProvider, [this](const UpdateStatus& status) {
        m_status = status;
        refresh();
    });
    // Fills the labels even if the binding has not delivered a status yet.
    refresh();
    // The stored time of the last check; the row may be gone when it comes.
    std::shared_ptr<UpdateChecker> checker = container.read(updateCheckerProvider);
    m_checking->start([checker] { return checker->checkedAt(); },
        [this](std::optional<QDateTime> at) {
            // A stored time that arrives during a check is dropped, as the check sets m_checkedAt
            // itself and the older value could overwrite it.
            if (!m_checking->isBusy()) {
                m_checkedAt = at;
                refresh();
            }
        });
}

bool UpdateCheckRow::isBusy() const { return m_checking->isBusy(); }

void UpdateCheckRow::refresh()
{
    // Reads the clock on each call, so the wording of the last check fits the moment of the
    // refresh.
    const View v = viewOf(m_status, m_checkedAt, m_failed, m_clock->now());
    m_statusLine->setText(v.status);
    TextStyle strong = AppTextStyles::bodyStrong().withSize(14).withColor(v.release ? AppColors::positive() : AppColors::text());
    strong.weight = 600;
    strong.applyTo(m_statusLine);
    m_lastChecked->setText(v.lastChecked);
    m_failedLine->setVisible(v.failed);
    m_get->setVisible(v.getLabel.has_value());
    m_get->setLabel(v.getLabel.value_or(QString()));
}

void UpdateCheckRow::check()
{
    // The second of slack covers a time stored in whole seconds: a check begun at 10:00:00.7 and
    // stored as 10:00:00 is still later than 09:59:59.7.
    const QDateTime startedAt = m_clock->now().addSecs(-1);
    std::shared_ptr<ReleaseController> release = m_container.read(releaseProvider);
    std::shared_ptr<UpdateChecker> checker = m_container.read(updateCheckerProvider);
    // Clears the failure line of the previous try while the new one runs.
    m_failed = false;
    refresh();
    m_checking->run([release, checker] { return checkNow(release, checker); },
        [this, startedAt](std::optional<QDateTime> at) {
            // A failed fetch stores nothing, so the old time stays.
            if (at) {
                m_checkedAt = at;
            }
            // Tests the time just read and not m_checkedAt: if none came back, the old time stays
            // on screen and the check still counts as failed.
            m_failed = checkFailed(at, startedAt);
            refresh();
        },
        [this](const UserError&) {
            m_failed = true;
            refresh();
        });
}

void UpdateCheckRow::getRelease()
{
    // The button is hidden without a release; this also guards the dereference below.
    if (!m_status.release) {
        return;
    }
    QPointer<QWidget> context(window());
    // The release is copied, so a status arriving later does not change what the dialog was opened
    // for.
    m_getting->run([context, release = *m_status.release] { return showUpdateDialog(context.data(), release); });
}

} // namespace pos
