#pragma once

#include <QCoroTask>
#include <QDialog>
#include <QList>
#include <QPointer>
#include <functional>

class QLabel;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace pos {

class ActionRunner;
class BusyButton;
struct UserError;

// The frame of every small dialog: a title, a body text, the caller's
// fields, an error line and two buttons, a text Cancel and a filled primary.
// The primary either closes the dialog at once (accepted) or runs its work
// through the dialog's ActionRunner: while the work runs both buttons are
// off and Esc or the window's close are refused, so nothing is half done; a
// failure shows its sentence on the error line and the dialog stays open.
// Open it with awaitDialog.
class AppDialog : public QDialog {
    Q_OBJECT
public:
    AppDialog(const QString& title, const QString& body, const QString& primaryLabel, QWidget* parent = nullptr);

    // Where the caller's fields go, between the body and the error line.
    void addContent(QWidget* widget);
    void setCancelLabel(const QString& label);
    // An empty title hides the heading; the icon stands before it.
    void setTitle(const QString& title);
    void setTitleIcon(const QPixmap& icon);
    // An empty body hides it.
    void setBody(const QString& body);
    // The body and fields' width; the dialog never grows past its window.
    void setContentWidth(int width);
    // The primary's work; a success closes the dialog accepted, or, when
    // onSuccess is given, calls it instead (while the dialog lives) for a
    // dialog that goes on after its work. The work must not capture the
    // dialog (it may outlive it). No work: the primary accepts at once.
    void setPrimaryWork(std::function<QCoro::Task<void>()> work, std::function<void()> onSuccess = {});

    // The fields (everything given to addContent) are off while any work
    // runs, and while `held` says so (asked after every run of the work):
    // whatever a field is, nothing in it can be changed then.
    void holdInputsWhile(std::function<bool()> held);
    bool inputsLocked() const { return m_inputsLocked; }

    // An empty message hides the line.
    void setError(const QString& message);
    QString error() const;
    bool isBusy() const;

    BusyButton* primaryButton() const { return m_primary; }
    QToolButton* cancelButton() const { return m_cancel; }
    ActionRunner* runner() const { return m_runner; }

    // Refused while the primary's work runs.
    void reject() override;

    // Sizes the dialog to its content again, within its window: for fields
    // that grow after they were added (lines picked, a list loaded). Done
    // by itself whenever the content's layout changes.
    void fitToRoom();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Asks `question` with body; "Close" calls onClose. A close while the
    // question is open does nothing more.
    void askBeforeClosing(const QString& question, const QString& body, std::function<void()> onClose);
    // What the error line says when the primary's work fails.
    virtual QString failureText(const UserError& failure) const;
    // Locks or frees the fields as the work and the hold say now.
    void followLock();

private:
    void primaryPressed();
    void applyTextStyles();
    void lockInputs(bool locked);

    ActionRunner* m_runner;
    std::function<QCoro::Task<void>()> m_work;
    std::function<void()> m_onSuccess;
    QLabel* m_heading;
    QLabel* m_titleIcon;
    QWidget* m_column;
    QScrollArea* m_scroll;
    QVBoxLayout* m_content;
    QLabel* m_body;
    QLabel* m_error;
    QToolButton* m_cancel;
    BusyButton* m_primary;
    std::function<bool()> m_held;
    // The open close question, if any.
    QPointer<QDialog> m_closeQuestion;
    bool m_inputsLocked = false;
    // What addContent was given: the lock turns these off as wholes, so a
    // control inside, whatever its kind, or one added later is locked too.
    QList<QPointer<QWidget>> m_pieces;
    // What the lock turned off, so lifting it gives back only that.
    QList<QPointer<QWidget>> m_lockedInputs;
};

} // namespace pos
