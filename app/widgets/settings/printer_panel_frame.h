#pragma once

#include "theme/app_icons.h"
#include "widgets/controls/busy_button.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <exception>
#include <optional>

class QLabel;
class QPushButton;
class QBoxLayout;
class QVBoxLayout;

namespace pos {

// What a printer card shows and acts on: its draft, else the stored set-up.
template <class Setup>
Setup shownSetup(const std::optional<Setup>& draft, const std::optional<Setup>& stored)
{
    return draft ? *draft : stored ? *stored : Setup{};
}

// The card of a printer's settings (the receipt and the label printer): a
// grey loading line until the set-up is read, then the title over a status
// line, the caller's parts in the column, a row of actions with the Save
// button at the right, and a result line (green or red, with a details
// fold) in a slot the caller places. Object names follow `name`:
// "<name>Panel", "<name>Loading", "<name>Status", "<name>ResultSlot",
// "<name>Result" and "<name>Message".
class PrinterPanelFrame : public QWidget {
    Q_OBJECT
public:
    struct Params {
        QString name;
        QString title;
        QString loadingText;
        QString saveName;
    };

    explicit PrinterPanelFrame(const Params& params, QWidget* parent = nullptr);

    // A part between the heading and the actions, under those added before.
    void addPart(QWidget* part, int stretch = 0);
    // A part under the actions.
    void addBelow(QWidget* part);
    // Adds an action before the stretch; the caller connects it.
    QPushButton* addAction(const QString& text, AppIcon icon, const QString& name);
    BusyButton* saveButton() const { return m_save; }
    QLabel* loadingLine() const { return m_loading; }

    // Loading until the set-up is read; the status line under the title.
    void showLoaded(bool loaded, const QString& status);
    // The result line of the last action, in green when ok; a detail goes
    // into a fold under it.
    void say(const QString& message, bool ok, const QString& detail = {});
    // Empties the result line and hides its slot (a change of the draft).
    void clearResult();
    const std::optional<QString>& message() const { return m_message; }
    bool messageOk() const { return m_ok; }
    QWidget* resultSlot() const { return m_resultSlot; }

    // A muted 13 px line that wraps.
    static QLabel* greyLine(const QString& text, const QString& name = {});
    // A column that holds one part at a time, hidden while empty.
    static QWidget* makeSlot(const QString& name = {});
    // Puts `next` (or nothing) in the slot in the place of `current`.
    static void fillSlot(QWidget* slot, QPointer<QWidget>& current, QWidget* next);

    // A failed action as the result line words it: a printer's own failure
    // keeps its sentence and detail, anything else gets `otherwise`.
    struct Failure {
        QString message;
        QString detail;
    };
    static Failure failureOf(std::exception_ptr failure, const QString& otherwise);

private:
    void showResult();

    QString m_name;
    std::optional<QString> m_message;
    std::optional<QString> m_detail;
    bool m_ok = false;
    QLabel* m_loading;
    QWidget* m_content;
    QLabel* m_status;
    QVBoxLayout* m_column;
    int m_parts = 0;
    QBoxLayout* m_actions;
    BusyButton* m_save;
    QWidget* m_resultSlot;
    QPointer<QWidget> m_result;
};

} // namespace pos
