#pragma once

#include <QCoroTask>
#include <QDialog>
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
    // The body and fields' width; the dialog never grows past its window.
    void setContentWidth(int width);
    // The primary's work; a success closes the dialog accepted. The work
    // must not capture the dialog (it may outlive it).
    void setPrimaryWork(std::function<QCoro::Task<void>()> work);

    // An empty message hides the line.
    void setError(const QString& message);
    QString error() const;
    bool isBusy() const;

    BusyButton* primaryButton() const { return m_primary; }
    QToolButton* cancelButton() const { return m_cancel; }
    ActionRunner* runner() const { return m_runner; }

    // Refused while the primary's work runs.
    void reject() override;

private:
    void primaryPressed();
    void fitToRoom();

    ActionRunner* m_runner;
    std::function<QCoro::Task<void>()> m_work;
    QWidget* m_column;
    QScrollArea* m_scroll;
    QVBoxLayout* m_content;
    QLabel* m_body;
    QLabel* m_error;
    QToolButton* m_cancel;
    BusyButton* m_primary;
};

} // namespace pos
