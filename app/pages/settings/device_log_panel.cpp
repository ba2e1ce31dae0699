/*
 * Shows the hardware log as a filtered list and exports it to the clipboard or a file. The toggle
 * writes the filter provider, and the events provider's states go to showRows(), which builds a
 * new body each time and swaps it into m_column. Open details are remembered by row id in
 * m_expanded, so they outlast the rows. Both exports go through one ActionRunner: the work runs as
 * a task, and its result comes back to the panel, which reports it in the message bar.
 */
#include "pages/settings/device_log_panel.h"

#include "core/providers/clock_provider.h"
#include "hardware/log/device_log_export.h"
#include "hardware/log/hardware_device.h"
#include "hardware/log/hardware_events_notifier.h"
#include "hardware/log/hardware_log_filter_notifier.h"
#include "hardware/log/hardware_outcome.h"
#include "pages/settings/device_log_folder.h"
#include "pages/settings/picker_row.h"
#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "theme/text_style.h"
#include "utils/file_save.h"
#include "utils/work_pool.h"
#include "widgets/cards/app_card.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/controls/message_bar.h"
#include "widgets/controls/range_toggle.h"
#include "widgets/controls/tinted_pill.h"
#include "widgets/seams/action_runner.h"
#include "widgets/seams/binding.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTextEdit>
#include <QVBoxLayout>
#include <algorithm>

namespace pos {

namespace {

// A failed outcome leaves the switch and takes the colour after it, so the function also returns a
// colour for a value that no case names.
QColor deviceLogOutcomeColor(HardwareOutcome outcome)
{
    switch (outcome) {
    case HardwareOutcome::ok:
        return AppColors::positive();
    case HardwareOutcome::cancelled:
        return AppColors::amber();
    case HardwareOutcome::failed:
        break;
    }
    return AppColors::negative();
}

// One row of the log; a row with a detail opens and closes it on a tap.
class DeviceLogEventRow final : public QFrame {
    Q_OBJECT
public:
    // A missing detail and an empty one count alike: no hand cursor, no hint and no text field.
    // `expanded` comes from the panel, which remembers it between lists, and onToggled reports
    // each change back.
    DeviceLogEventRow(const HardwareEventRow& row, bool expanded, std::function<void(bool)> onToggled) :
        m_hasDetail(row.detail && !row.detail->isEmpty()), m_expanded(expanded), m_onToggled(std::move(onToggled))
    {
        setObjectName(QStringLiteral("deviceLogRow"));
        const HardwareDevice device = hardwareDeviceFrom(row.device);
        const HardwareOutcome outcome = hardwareOutcomeFrom(row.outcome);
        if (m_hasDetail) {
            setCursor(Qt::PointingHandCursor);
        }
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(4, 8, 4, 8);
        column->setSpacing(6);
        auto* line = new QHBoxLayout;
        line->setSpacing(10);
        auto* icon = new QLabel;
        // Only the scanner has its own icon; every other device gets the price tag.
        icon->setPixmap(tinted(
            appIcon(device == HardwareDevice::scanner ? AppIcon::scan : AppIcon::priceTag), AppColors::secondaryText(), 20));
        line->addWidget(icon, 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto* message = new QLabel(row.message);
        message->setObjectName(QStringLiteral("deviceLogMessage"));
        message->setWordWrap(true);
        AppTextStyles::body().withSize(13).applyTo(message);
        QString sub = DeviceLogPanel::rowTime(row.at) + QStringLiteral(" · ") + hardwareDeviceLabel(device);
        if (m_hasDetail) {
            sub += QStringLiteral(" · tap for details");
        }
        auto* subLine = new QLabel(sub);
        subLine->setObjectName(QStringLiteral("deviceLogWhen"));
        subLine->setWordWrap(true);
        AppTextStyles::muted().withSize(12).applyTo(subLine);
        texts->addWidget(message);
        texts->addWidget(subLine);
        line->addLayout(texts, 1);
        auto* pill = new TintedPill(hardwareOutcomeLabel(outcome), deviceLogOutcomeColor(outcome));
        pill->setObjectName(QStringLiteral("deviceLogOutcome"));
        line->addWidget(pill, 0, Qt::AlignTop);
        column->addLayout(line);
        if (m_hasDetail) {
            m_detail = new QTextEdit;
            m_detail->setObjectName(QStringLiteral("deviceLogDetail"));
            m_detail->setReadOnly(true);
            // m_hasDetail has already established that the optional holds a text.
            m_detail->setPlainText(*row.detail);
            m_detail->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
            // As high as its lines, up to 160; longer details scroll.
            const int lines = int(row.detail->count(QLatin1Char('\n'))) + 1;
            // With a line spacing of 16, three lines give 64 pixels and nine give exactly 160,
            // where the cap begins. Only line breaks in the text are counted, so a long line that
            // wraps adds no height.
            m_detail->setFixedHeight(std::min(160, lines * QFontMetrics(m_detail->font()).lineSpacing() + 16));
            m_detail->setVisible(m_expanded);
            column->addWidget(m_detail);
        }
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // Rows without a detail must leave here, as m_detail is null for them below. Other buttons
        // keep the frame's usual handling.
        if (!m_hasDetail || event->button() != Qt::LeftButton) {
            QFrame::mouseReleaseEvent(event);
            return;
        }
        m_expanded = !m_expanded;
        m_detail->setVisible(m_expanded);
        if (m_onToggled) {
            // Told only after the detail is shown or hidden, because the panel measures the rows
            // again within this call.
            m_onToggled(m_expanded);
        }
    }

private:
    bool m_hasDetail;
    bool m_expanded;
    std::function<void(bool)> m_onToggled;
    QTextEdit* m_detail = nullptr;
};

QPushButton* deviceLogButton(const QString& text, AppIcon icon, const QString& name)
{
    auto* button = new QPushButton(text);
    button->setObjectName(name);
    button->setProperty("role", "headerSecondary");
    button->setIcon(tintedIcon(appIcon(icon), AppColors::text(), 18));
    button->setIconSize(QSize(18, 18));
    button->setMinimumHeight(40);
    // In a dialog, an auto-default button can be pressed by the Enter key; these act only when
    // chosen.
    button->setAutoDefault(false);
    return button;
}

// Writes the export; none when anything on the way failed.
QCoro::Task<std::optional<QString>> saveDeviceLog(ProviderContainer* container, DeviceLogFolder folder, QDateTime now)
{
    // The folder function and the time are parameters by value, so the coroutine keeps its own
    // copies while it is suspended. The container is only pointed to and has to outlive the task.
    try {
        QCoro::Task<QString> building = deviceLogExport(*container, now);
        const QString text = co_await std::move(building);
        // The folder made and the file written and synced off the screen's
        // thread: a month of events is a large file.
        const auto saving = [folders = folder(), text, now]() -> std::optional<QString> {
            // Never "/" with an unknown documents folder: no folder, no file.
            const QString into = exportFolder(folders);
            if (into.isEmpty()) {
                return std::nullopt;
            }
            const QString path = deviceLogFilePath(into, now);
            // Whole or not at all: a save that fails leaves an earlier file
            // of the same minute as it was.
            if (saveFileAtomically(path, text.toUtf8())) {
                // A result that tests true is the failure here, so the path is returned only past
                // this point.
                return std::nullopt;
            }
            return path;
        };
        // `saving` carries its own folders, text and time, and folder() was already called when it
        // was made. The worker therefore touches neither the panel nor the container.
        QCoro::Task<std::optional<QString>> writing = WorkPool::interactive().run(saving);
        std::optional<QString> saved = co_await std::move(writing);
        co_return saved;
    } catch (...) {
        // An exception from the export, the folder function or the write ends as an empty result,
        // which the panel words as not saved.
        co_return std::nullopt;
    }
}

} // namespace

DeviceLogPanel::DeviceLogPanel(ProviderContainer& container, QWidget* parent) :
    QWidget(parent), m_container(container), m_runner(new ActionRunner(this))
{
    setObjectName(QStringLiteral("deviceLogPanel"));
    auto* inner = new QWidget;
    // showRows() puts the list into this column, so it has to exist before the events are bound.
    m_column = bareColumn(inner, 12);

    auto* title = new QLabel(QStringLiteral("Device log"));
    AppTextStyles::cardTitle().applyTo(title);
    auto* intro = new QLabel(QStringLiteral("Every label print, printer test and scanner check on this till, kept 30 days. If a "
                                            "device does not work, copy or save the log and send it to your developer."));
    intro->setWordWrap(true);
    AppTextStyles::muted().withSize(13).applyTo(intro);
    auto* heading = new QVBoxLayout;
    heading->setSpacing(4);
    heading->addWidget(title);
    heading->addWidget(intro);
    m_column->addLayout(heading);

    auto filter = m_container.read(hardwareLogProblemsOnlyProvider);
    // Index 0 is everything and 1 is problems only, the same order the binding below uses to set
    // the toggle.
    m_choice = new RangeToggle({QStringLiteral("Everything"), QStringLiteral("Problems only")}, filter->state() ? 1 : 0,
        [filter](int index) { filter->setProblemsOnly(index == 1); });
    m_choice->setObjectName(QStringLiteral("deviceLogFilter"));
    auto* copyButton = deviceLogButton(QStringLiteral("Copy log"), AppIcon::copy, QStringLiteral("deviceLogCopy"));
    auto* saveButton = deviceLogButton(QStringLiteral("Save log file"), AppIcon::download, QStringLiteral("deviceLogSave"));
    // Both buttons are tied to the same runner, so a copy in progress holds back a save too, and
    // the other way round.
    m_runner->disableWhileBusy(copyButton);
    m_runner->disableWhileBusy(saveButton);
    connect(copyButton, &QPushButton::clicked, this, &DeviceLogPanel::copy);
    connect(saveButton, &QPushButton::clicked, this, &DeviceLogPanel::save);
    auto* bar = new QHBoxLayout;
    bar->setSpacing(10);
    bar->addWidget(m_choice, 0, Qt::AlignVCenter);
    bar->addStretch(1);
    bar->addWidget(copyButton);
    bar->addWidget(saveButton);
    m_column->addLayout(bar);

    auto* card = new AppCard(inner, QMargins(20, 20, 20, 20));
    auto* layout = bareColumn(this);
    layout->addWidget(card);

    // Bound last, once the toggle and the column these callbacks use are built. The toggle follows
    // the provider, so a filter changed elsewhere moves it as well.
    bindState(this, m_container, hardwareLogProblemsOnlyProvider, [this](const bool& on) { m_choice->setSelected(on ? 1 : 0); });
    bindState(
        this, m_container, hardwareEventsProvider, [this](const AsyncState<std::vector<HardwareEventRow>>& s) { showRows(s); });
}

QString DeviceLogPanel::emptyText(bool problemsOnly)
{
    return problemsOnly ? QStringLiteral("No problems logged.")
                        : QStringLiteral("Nothing logged yet. Print a test label or test the scanner and it shows here.");
}

QString DeviceLogPanel::rowTime(const QDateTime& at)
{
    // English month names and AM/PM whatever the system's language. The time is turned to local
    // first: 8:05 UTC reads 10:05 on a till two hours ahead.
    return QLocale(QLocale::English).toString(at.toLocalTime(), QStringLiteral("d MMM, h:mm:ss AP"));
}

QString DeviceLogPanel::savedText(const QString& path)
{
    return QStringLiteral("Saved to ") + path + QStringLiteral(". Send this file to your developer.");
}

QString DeviceLogPanel::notSavedText()
{
    return QStringLiteral("The log could not be saved on this device. Use Copy log instead.");
}

// The order of the checks matters: an error is shown even if the state still holds rows, and the
// value is read only after it is known to be there. Each call builds a whole new body, so nothing
// from the old one may be relied on afterwards.
void DeviceLogPanel::showRows(const AsyncState<std::vector<HardwareEventRow>>& state)
{
    QWidget* next = nullptr;
    if (state.error) {
        auto* line = new QLabel(QStringLiteral("The log could not be read (") + *state.error + QStringLiteral(")."));
        line->setObjectName(QStringLiteral("deviceLogError"));
        line->setWordWrap(true);
        AppTextStyles::body().withSize(13).withColor(AppColors::negative()).applyTo(line);
        next = line;
    } else if (!state.value) {
        auto* progress = new QProgressBar;
        progress->setObjectName(QStringLiteral("deviceLogLoading"));
        // A range from 0 to 0 makes the bar show endless movement instead of a share done.
        progress->setRange(0, 0);
        progress->setTextVisible(false);
        progress->setFixedHeight(3);
        next = progress;
    } else if (state.value->empty()) {
        // The filter is asked here because an empty list alone does not tell whether nothing was
        // logged or just no problems.
        auto* line = new QLabel(emptyText(m_container.read(hardwareLogProblemsOnlyProvider)->state()));
        line->setObjectName(QStringLiteral("deviceLogEmpty"));
        line->setWordWrap(true);
        AppTextStyles::muted().withSize(13).applyTo(line);
        next = line;
    } else {
        auto* rows = new QWidget;
        auto* rowsColumn = new QVBoxLayout(rows);
        rowsColumn->setContentsMargins(0, 0, 8, 0);
        rowsColumn->setSpacing(0);
        for (const HardwareEventRow& row : *state.value) {
            const qint64 id = row.id;
            // The lambda takes the id by value, as `row` refers into a state that may be gone when
            // the row is tapped. Looking the id up in m_expanded opens a detail again after the
            // list is rebuilt.
            rowsColumn->addWidget(new DeviceLogEventRow(row, m_expanded.contains(id), [this, id](bool open) {
                if (open) {
                    m_expanded.insert(id);
                } else {
                    m_expanded.remove(id);
                }
                // m_list can be null or one of the other bodies; the cast then gives null and
                // nothing is fitted.
                if (auto* list = qobject_cast<QScrollArea*>(m_list.data())) {
                    fitList(list);
                }
            }));
        }
        // Takes up spare height, so that few rows stay together at the top instead of spreading
        // out.
        rowsColumn->addStretch(1);
        auto* scroll = new QScrollArea;
        scroll->setObjectName(QStringLiteral("deviceLogList"));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setWidget(rows);
        // After setWidget, which paints the rows' own background.
        scroll->viewport()->setAutoFillBackground(false);
        rows->setAutoFillBackground(false);
        // The panel hears of the list's resizes through eventFilter(), which needs this for each
        // new list.
        scroll->installEventFilter(this);
        next = scroll;
        // A first guess, made before the layout has given the list its width; the resize that
        // follows fits it again.
        fitList(scroll);
    }
    QWidget* old = m_list;
    // Set before the swap, so that a resize during it is already recognised as the current list's
    // in eventFilter().
    m_list = next;
    swapWidget(m_column, old, next);
}

void DeviceLogPanel::fitList(QScrollArea* list)
{
    // The rows' own height, up to 420; more rows scroll.
    QWidget* rows = list->widget();
    // Without a width yet, the rows' preferred one stands in. The width matters because a wrapped
    // message needs more lines when it is narrow.
    const int width = list->width() > 0 ? list->width() : rows->sizeHint().width();
    const int height = rows->hasHeightForWidth() ? rows->heightForWidth(width) : rows->sizeHint().height();
    // Rows 300 pixels high give a list of 300, rows of 900 give 420, and a height of 0 becomes 1.
    list->setFixedHeight(std::min(maxListHeight, std::max(height, 1)));
}

bool DeviceLogPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Wrapped messages take more lines on a narrower list.
    if (event->type() == QEvent::Resize && watched == m_list.data()) {
        // fitList() changes the height alone, so the resize it causes comes at an unchanged width,
        // gives the same height and settles.
        if (auto* list = qobject_cast<QScrollArea*>(m_list.data())) {
            fitList(list);
        }
    }
    // The event is only watched, never held back: the list still gets its resize.
    return QWidget::eventFilter(watched, event);
}

void DeviceLogPanel::copy()
{
    ProviderContainer* container = &m_container;
    // Taken at the click, so the export carries the moment it was asked for and not the moment it
    // was finished.
    const QDateTime now = m_container.read(clockProvider)->now();
    // The filter is not passed on, so the choice on screen does not narrow what is copied. The
    // clipboard is written in the second function, once the text is complete.
    m_runner->run([container, now] { return deviceLogExport(*container, now); },
        [this](const QString& text) {
            QGuiApplication::clipboard()->setText(text);
            MessageBar::showIn(MessageBar::hostOf(this),
                QStringLiteral("Device log copied. Paste it into a message to your developer."),
                *m_container.read(clockProvider));
        });
}

void DeviceLogPanel::save()
{
    ProviderContainer* container = &m_container;
    const QDateTime now = m_container.read(clockProvider)->now();
    // A copy of the function, taken at the click; the folders themselves are looked up later, when
    // the text is ready.
    const DeviceLogFolder folder = *m_container.read(deviceLogFolderProvider);
    // saveDeviceLog() turns its failures into an empty path, so both outcomes arrive in the same
    // callback, and the path alone decides between the two messages.
    m_runner->run([container, folder, now] { return saveDeviceLog(container, folder, now); },
        [this](const std::optional<QString>& path) {
            MessageBar::showIn(
                MessageBar::hostOf(this), path ? savedText(*path) : notSavedText(), *m_container.read(clockProvider));
        });
}

} // namespace pos

#include "device_log_panel.moc"
