/*
 * Shows a release's title, text and notes and opens its download through a function the caller can
 * replace. updateDialogText supplies the words and decides by its downloadUrl whether there is a
 * Download button at all; the constructor only lays them out. A press goes to download(), which
 * shows a message in the dialog if opening fails. showUpdateDialog creates the dialog and awaits
 * it as a task.
 */
#include "widgets/update/update_dialog.h"

#include "core/config/env.h"
#include "features/release/release_controller.h"
#include "features/release/update_status.h"
#include "widgets/dialogs/await_dialog.h"
#include "widgets/dialogs/dialog_room.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

namespace pos {

// True means only that the desktop took the request; the browser may still fail to load the page.
bool openInBrowser(const QUrl& url) { return QDesktopServices::openUrl(url); }

bool openDownload(const ReleaseInfo& release) { return openDownload(release, openInBrowser); }

// An empty `open` falls back to the browser, so m_open can be called without a test.
UpdateDialog::UpdateDialog(
    const ReleaseInfo& release, const QString& runningVersion, std::function<bool(const QUrl&)> open, QWidget* parent) :
    QDialog(parent), m_release(release), m_open(open ? std::move(open) : std::function<bool(const QUrl&)>(openInBrowser))
{
    setObjectName(QStringLiteral("update_dialog"));
    const UpdateDialogText text = updateDialogText(release, runningVersion);
    setWindowTitle(text.title);
    setModal(true);
    keepInWindow(this);
    setFixedWidth(460);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    auto* title = new QLabel(text.title);
    title->setObjectName(QStringLiteral("update_title"));
    QFont titleFont = title->font();
    titleFont.setBold(true);
    // Scaled from the label's own font, so it keeps step with the base size: 10 points become
    // 12.5.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.25);
    title->setFont(titleFont);
    title->setWordWrap(true);
    column->addWidget(title);
    auto* body = new QLabel(text.body);
    body->setObjectName(QStringLiteral("update_body"));
    body->setWordWrap(true);
    column->addWidget(body);
    if (!text.notes.isEmpty()) {
        auto* heading = new QLabel(QStringLiteral("What's new"));
        heading->setObjectName(QStringLiteral("update_notes_heading"));
        QFont semiBold = heading->font();
        semiBold.setWeight(QFont::DemiBold);
        heading->setFont(semiBold);
        column->addWidget(heading);
        auto* notes = new QLabel(text.notes);
        notes->setObjectName(QStringLiteral("update_notes"));
        notes->setWordWrap(true);
        // By default a label guesses between plain and rich text, and notes with something like a
        // tag in them could be laid out as markup. This shows them as written.
        notes->setTextFormat(Qt::PlainText);
        column->addWidget(notes);
    }
    column->addStretch(1);

    // Only the text scrolls. The message and the buttons are outside this area, so long notes
    // cannot push them out of view.
    auto* scroll = new QScrollArea;
    scroll->setWidget(content);
    // Lets the content take the width of the viewport, which the wrapping labels need to break
    // their lines.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);

    m_message = new QLabel;
    m_message->setObjectName(QStringLiteral("update_message"));
    m_message->setWordWrap(true);
    // Selectable, so that the user can copy what the fallback message says.
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_message->hide();

    auto* buttons = new QDialogButtonBox;
    auto* later = buttons->addButton(QStringLiteral("Later"), QDialogButtonBox::RejectRole);
    later->setObjectName(QStringLiteral("update_later"));
    connect(later, &QPushButton::clicked, this, &QDialog::reject);
    if (text.downloadUrl) {
        // With the action role the button box emits neither accepted nor rejected, so a press runs
        // download() and nothing else.
        auto* download = buttons->addButton(QStringLiteral("Download"), QDialogButtonBox::ActionRole);
        download->setObjectName(QStringLiteral("update_download"));
        download->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
        connect(download, &QPushButton::clicked, this, &UpdateDialog::download);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scroll, 1);
    layout->addWidget(m_message);
    layout->addWidget(buttons);
}

void UpdateDialog::download()
{
    // The dialog stays open either way.
    if (!openDownload(m_release, m_open)) {
        // When the release has no URL for this device, the fallback text is made from an empty
        // string.
        m_message->setText(openDownloadFallback(m_release.urlForThisDevice().value_or(QString())));
        m_message->show();
    }
}

QCoro::Task<void> showUpdateDialog(QWidget* parent, ReleaseInfo release, std::function<bool(const QUrl&)> open)
{
    // A QCoro task starts running when it is called, so the dialog is created during the call
    // itself, before the caller awaits the result.
    QCoro::Task<void> closing = awaitDialog(new UpdateDialog(release, Env::appVersion, std::move(open), parent));
    co_await std::move(closing);
}

} // namespace pos
