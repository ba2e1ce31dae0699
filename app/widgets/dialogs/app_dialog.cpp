/*
 * Builds a modal dialog with a scrolling column above a fixed button row, and runs the primary's
 * work through an ActionRunner. A press clears the error and starts the work; the runner's
 * busyChanged leads to followLock, which turns the caller's fields off and on. Success calls
 * onSuccess or accepts, and failure fills the error line. Changes to the column's layout come back
 * through the event filter to fitToRoom, which sets the size.
 */
#include "widgets/dialogs/app_dialog.h"

#include "theme/app_colors.h"
#include "theme/text_style.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/controls/busy_button.h"
#include "widgets/dialogs/confirm_step.h"
#include "widgets/dialogs/dialog_room.h"
#include "widgets/seams/action_runner.h"
#include "widgets/seams/user_error.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace pos {

namespace {

// Used for the layout's margins and again in the size sum of fitToRoom.
constexpr int kMargin = 20;

} // namespace

AppDialog::AppDialog(const QString& title, const QString& body, const QString& primaryLabel, QWidget* parent) :
    QDialog(parent), m_runner(new ActionRunner(this))
{
    setObjectName(QStringLiteral("appDialog"));
    setWindowTitle(title);
    setModal(true);

    m_column = new QWidget;
    m_column->setFixedWidth(420);
    auto* column = bareColumn(m_column, 12);

    m_heading = new QLabel(title);
    m_heading->setObjectName(QStringLiteral("appDialogTitle"));
    m_heading->setWordWrap(true);
    m_heading->setTextFormat(Qt::PlainText);
    m_heading->setVisible(!title.isEmpty());
    AppTextStyles::cardTitle().withSize(18).applyTo(m_heading);
    m_titleIcon = new QLabel;
    m_titleIcon->setObjectName(QStringLiteral("appDialogTitleIcon"));
    m_titleIcon->hide();
    auto* headingRow = new QHBoxLayout;
    headingRow->setContentsMargins(0, 0, 0, 0);
    headingRow->setSpacing(8);
    headingRow->addWidget(m_titleIcon, 0, Qt::AlignTop);
    headingRow->addWidget(m_heading, 1);
    column->addLayout(headingRow);

    m_body = new QLabel(body);
    m_body->setObjectName(QStringLiteral("appDialogBody"));
    m_body->setWordWrap(true);
    m_body->setTextFormat(Qt::PlainText);
    m_body->setVisible(!body.isEmpty());
    AppTextStyles::body().withSize(14).applyTo(m_body);
    column->addWidget(m_body);

    m_content = new QVBoxLayout;
    m_content->setContentsMargins(0, 0, 0, 0);
    m_content->setSpacing(8);
    column->addLayout(m_content);

    m_error = new QLabel;
    m_error->setObjectName(QStringLiteral("appDialogError"));
    m_error->setWordWrap(true);
    m_error->setTextFormat(Qt::PlainText);
    AppTextStyles::body().withSize(13).withColor(AppColors::negative()).applyTo(m_error);
    m_error->hide();
    column->addWidget(m_error);
    column->addStretch(1);

    // A long body scrolls; the buttons stay in sight on a low screen.
    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("appDialogScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    // No sideways scrolling is needed, as fitToRoom keeps the area at least as wide as the column
    // plus 16.
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidget(m_column);

    m_cancel = new QToolButton;
    m_cancel->setObjectName(QStringLiteral("appDialogCancel"));
    m_cancel->setProperty("role", "textButton");
    m_cancel->setText(QStringLiteral("Cancel"));
    m_cancel->setFocusPolicy(Qt::StrongFocus);
    connect(m_cancel, &QToolButton::clicked, this, &AppDialog::reject);

    m_primary = new BusyButton(primaryLabel, true);
    m_primary->setObjectName(QStringLiteral("appDialogPrimary"));
    m_primary->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Inside a QDialog a push button is auto-default, so Enter in a field could press it. With
    // this off, a dialog that wants Enter to submit connects it itself.
    m_primary->setAutoDefault(false);
    connect(m_primary, &QPushButton::clicked, this, &AppDialog::primaryPressed);
    m_runner->showBusyOn(m_primary);
    m_runner->disableWhileBusy(m_cancel);
    connect(m_runner, &ActionRunner::busyChanged, this, &AppDialog::followLock);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_primary);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargin, kMargin, kMargin, 16);
    layout->setSpacing(16);
    layout->addWidget(m_scroll, 1);
    layout->addLayout(buttons);
    // Under the application's style sheet, putting the column into the
    // scroll area drops the fonts its labels were given; give them again.
    applyTextStyles();
    fitToRoom();
    keepInWindow(this);
    // Fields that show or grow later (a bill found, lines added) fit again.
    m_column->installEventFilter(this);
}

bool AppDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Qt posts LayoutRequest to the column when something inside is shown, hidden or changes its
    // size hint. The event is only watched here and still goes on to the base class.
    if (watched == m_column && event->type() == QEvent::LayoutRequest) {
        fitToRoom();
    }
    return QDialog::eventFilter(watched, event);
}

// The styles here repeat those the constructor gives the labels, and this later call wins; change
// both together.
void AppDialog::applyTextStyles()
{
    AppTextStyles::cardTitle().withSize(18).applyTo(m_heading);
    AppTextStyles::body().withSize(14).applyTo(m_body);
    AppTextStyles::body().withSize(13).withColor(AppColors::negative()).applyTo(m_error);
}

void AppDialog::addContent(QWidget* widget)
{
    m_content->addWidget(widget);
    m_pieces.append(widget);
    // A field added during a lock is turned off at once and noted for the release. Qt sets
    // WA_ForceDisabled only on a widget that was itself disabled, not on one that is off through
    // its parent.
    if (m_inputsLocked && !widget->testAttribute(Qt::WA_ForceDisabled)) {
        widget->setEnabled(false);
        m_lockedInputs.append(widget);
    }
    fitToRoom();
}

void AppDialog::setCancelLabel(const QString& label) { m_cancel->setText(label); }

void AppDialog::setTitle(const QString& title)
{
    setWindowTitle(title);
    m_heading->setText(title);
    m_heading->setVisible(!title.isEmpty());
    fitToRoom();
}

void AppDialog::setTitleIcon(const QPixmap& icon)
{
    m_titleIcon->setPixmap(icon);
    m_titleIcon->setVisible(!icon.isNull());
}

void AppDialog::setBody(const QString& body)
{
    m_body->setText(body);
    m_body->setVisible(!body.isEmpty());
    fitToRoom();
}

void AppDialog::setContentWidth(int width)
{
    m_column->setFixedWidth(width);
    fitToRoom();
}

void AppDialog::setPrimaryWork(std::function<QCoro::Task<void>()> work, std::function<void()> onSuccess)
{
    m_work = std::move(work);
    m_onSuccess = std::move(onSuccess);
}

void AppDialog::setError(const QString& message)
{
    m_error->setText(message);
    m_error->setVisible(!message.isEmpty());
    if (!message.isEmpty()) {
        // On a low screen the line sits below the fields' scrolled part:
        // brought into sight once the column has its new height.
        QMetaObject::invokeMethod(
            m_scroll,
            [scroll = m_scroll, error = QPointer<QLabel>(m_error)] {
                if (error && error->isVisible()) {
                    scroll->ensureWidgetVisible(error, 0, 0);
                }
            },
            Qt::QueuedConnection);
    }
}

QString AppDialog::error() const { return m_error->text(); }

bool AppDialog::isBusy() const { return m_runner->isBusy(); }

// The condition is asked, not watched: it is read here and whenever the busy state changes. If its
// answer changes at another time, followLock has to be called.
void AppDialog::holdInputsWhile(std::function<bool()> held)
{
    m_held = std::move(held);
    followLock();
}

void AppDialog::followLock() { lockInputs(isBusy() || (m_held && m_held())); }

void AppDialog::lockInputs(bool locked)
{
    // When work ends while the hold still applies, the state stays locked and the fields are not
    // switched on and off in between.
    if (locked == m_inputsLocked) {
        return;
    }
    m_inputsLocked = locked;
    if (!locked) {
        for (const QPointer<QWidget>& input : std::as_const(m_lockedInputs)) {
            if (input) {
                input->setEnabled(true);
            }
        }
        m_lockedInputs.clear();
        return;
    }
    // With field A on and field B already off, only A goes into m_lockedInputs, so the release
    // turns on A and leaves B. Fields deleted meanwhile read as null and are skipped.
    for (const QPointer<QWidget>& piece : std::as_const(m_pieces)) {
        // One a dialog turned off itself stays off when the lock lifts.
        if (piece && !piece->testAttribute(Qt::WA_ForceDisabled)) {
            piece->setEnabled(false);
            m_lockedInputs.append(piece);
        }
    }
}

// Cancel, Esc and the window's close button all arrive here, so this one test covers them.
void AppDialog::reject()
{
    if (!isBusy()) {
        QDialog::reject();
    }
}

QString AppDialog::failureText(const UserError& failure) const { return failure.message; }

void AppDialog::askBeforeClosing(const QString& question, const QString& body, std::function<void()> onClose)
{
    // An answered question is hidden at once but deleted later, so the pointer may still be set;
    // visibility tells whether it is really open.
    if (m_closeQuestion && m_closeQuestion->isVisible()) {
        return;
    }
    // Answered by the question's own finished signal, not a resumed task: a
    // second close right after "Back" must find no question still pending.
    AppDialog* asking = confirmStepDialog(question, body, QStringLiteral("Close"), this);
    asking->setAttribute(Qt::WA_DeleteOnClose);
    m_closeQuestion = asking;
    connect(asking, &QDialog::finished, this, [this, onClose = std::move(onClose)](int result) {
        // Work may have started while the question stood open; the close is then dropped.
        if (result == QDialog::Accepted && !isBusy()) {
            onClose();
        }
    });
    asking->open();
}

void AppDialog::primaryPressed()
{
    if (!m_work) {
        accept();
        return;
    }
    // The message of an earlier try goes away before the new one starts.
    setError(QString());
    m_runner->run(
        m_work,
        [this, onSuccess = m_onSuccess] {
            if (onSuccess) {
                onSuccess();
            } else {
                accept();
            }
        },
        [this](const UserError& failure) { setError(failureText(failure)); });
}

// For a column of 420 the scroll area is at least 436 wide and the dialog 420 + 40 + 16 = 476. The
// height adds the content, the button, the top margin of 20, the gap of 16 and the bottom margin
// of 16: content of 200 and a button of 36 want 288, before the fit to the room there is.
void AppDialog::fitToRoom()
{
    // Width of the column, the margins and room for a scroll bar.
    // Never narrower than the column (with room for its scroll bar).
    m_scroll->setMinimumWidth(m_column->width() + 16);
    const int width = m_column->width() + 2 * kMargin + 16;
    QLayout* column = m_column->layout();
    // Wrapped labels grow taller as they get narrower, so the height is asked for at the column's
    // real width; the plain size hint serves only when nothing wraps.
    const int content
        = column->hasHeightForWidth() ? column->totalHeightForWidth(m_column->width()) : column->totalSizeHint().height();
    const int wanted = content + m_primary->sizeHint().height() + kMargin + 16 + 16;
    resize(width, fittedDialogHeight(wanted, dialogRoomHeight(parentWidget())));
}

} // namespace pos
