#pragma once

#include <QFrame>
#include <QIcon>
#include <QMenu>
#include <QPointer>
#include <QStringList>
#include <functional>

class QLabel;

namespace pos {

class ElidedLabel;

// The till's one dropdown: a closed box (an optional icon, the shown text, a
// chevron) that owns its menu. A click, Space, Return or Down opens the menu
// under the box, without a nested event loop; choosing an entry reports its
// index, closing the menu otherwise reports nothing. Typing a name, in the
// open menu or on the box, moves to the first entry it begins; Return picks
// it.
class Dropdown : public QFrame {
    Q_OBJECT
public:
    // A form's box (52 high) or a filter bar's (46 high, the "chosen" border).
    enum class Look { field, filter };

    Dropdown(Look look, const QIcon& icon = {}, QWidget* parent = nullptr);

    void setEntries(const QStringList& entries);
    QStringList entries() const { return m_entries; }
    void setShownText(const QString& text);
    QString shownText() const;
    // Called with the index of the chosen entry. The handler may rebuild or
    // delete the dropdown: it is called on a copy, after the menu is done.
    void setOnChosen(std::function<void(int)> onChosen) { m_onChosen = std::move(onChosen); }
    // The menu takes the box's width (a filter's entries line up under it).
    void setMenuMatchesWidth(bool matches) { m_menuMatchesWidth = matches; }

    // The open menu, while it is open.
    QMenu* menu() const { return m_menu; }
    void openMenu();

    // The entry that the typed text leads to: the first that begins with
    // it, else (a new word started) the first that begins with its last
    // character; -1 when none does. Case does not count.
    static int typedEntry(const QStringList& entries, const QString& typed);
    // An entry as a menu shows it: an "&" is a character, not a shortcut.
    static QString menuText(const QString& entry);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Adds a typed character to the search and moves the open menu to it.
    void typeAhead(const QString& text);

    QIcon m_icon;
    QLabel* m_iconLabel;
    ElidedLabel* m_text;
    QStringList m_entries;
    std::function<void(int)> m_onChosen;
    bool m_menuMatchesWidth = false;
    QPointer<QMenu> m_menu;
    QString m_typed;
};

} // namespace pos
