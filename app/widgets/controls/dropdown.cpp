/*
 * Runs a closed box and the popup menu it creates anew for each opening. Left clicks and key
 * presses on the box lead to openMenu, which turns the entries into actions in the same order, so
 * an action's place is the entry's index. While the menu is open, eventFilter sees its key presses
 * first and passes typed characters to typeAhead, which gathers them in m_typed and highlights the
 * match. m_menu is a QPointer that clears itself when the closed menu is deleted, and doubles as
 * the test for an open menu.
 */
#include "widgets/controls/dropdown.h"

#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "theme/brand_x.h"
#include "theme/text_style.h"
#include "widgets/controls/elided_label.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <algorithm>

namespace pos {

namespace {

// A character typed to find an entry, not a key that moves or picks.
bool typedCharacter(const QKeyEvent* event)
{
    const QString text = event->text();
    // Arrow keys carry no text and Return a control character, so neither counts, while Shift is
    // allowed for capitals.
    return text.size() == 1 && text.at(0).isPrint() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

} // namespace

Dropdown::Dropdown(Look look, const QIcon& icon, QWidget* parent) :
    QFrame(parent), m_icon(icon), m_iconLabel(new QLabel(this)), m_text(new ElidedLabel({}, this))
{
    const bool filter = look == Look::filter;
    setObjectName(QStringLiteral("dropdown"));
    setProperty("role", filter ? "filterBox" : "dropdownBox");
    setFixedHeight(filter ? 46 : 52);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 0, filter ? 10 : 12, 0);
    row->setSpacing(0);
    m_iconLabel->setFixedSize(20, 20);
    m_iconLabel->setVisible(!icon.isNull());
    row->addWidget(m_iconLabel);
    if (!icon.isNull()) {
        row->addSpacing(8);
    }
    m_text->setObjectName(QStringLiteral("dropdownText"));
    // Replaces the Ignored policy of ElidedLabel, so the box asks for room for its whole text.
    m_text->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    AppTextStyles::body().withSize(14).applyTo(m_text);
    row->addWidget(m_text, 1);
    row->addSpacing(8);
    auto* chevron = new QLabel(this);
    chevron->setFixedSize(20, 20);
    chevron->setPixmap(tinted(appIcon(AppIcon::chevronDown), AppColors::secondaryText(), 20));
    row->addWidget(chevron);
    followBrand(this, [this](const BrandColors& b) {
        if (!m_icon.isNull()) {
            m_iconLabel->setPixmap(tinted(m_icon, b.primary, 20));
        }
    });
}

void Dropdown::setEntries(const QStringList& entries) { m_entries = entries; }

void Dropdown::setShownText(const QString& text) { m_text->setFullText(text); }

QString Dropdown::shownText() const { return m_text->fullText(); }

int Dropdown::typedEntry(const QStringList& entries, const QString& typed)
{
    // An empty string begins every entry, so it would match the first one.
    if (typed.isEmpty()) {
        return -1;
    }
    // With the entries Kerala and Tamil Nadu, "kt" begins neither, so the second pass looks for
    // "t" and returns 1.
    for (const QString& search : {typed, typed.right(1)}) {
        for (int i = 0; i < entries.size(); ++i) {
            if (entries.at(i).startsWith(search, Qt::CaseInsensitive)) {
                return i;
            }
        }
    }
    return -1;
}

QString Dropdown::menuText(const QString& entry) { return QString(entry).replace(u'&', QStringLiteral("&&")); }

void Dropdown::typeAhead(const QString& text)
{
    if (!m_menu) {
        return;
    }
    // A search that leads nowhere starts again from this character.
    const QString longer = m_typed + text;
    // After "ta", an "m" makes "tam" and stays with Tamil Nadu; a "k" makes "tak", which begins
    // nothing, so the search becomes "k".
    const bool continues = std::any_of(m_entries.cbegin(), m_entries.cend(),
        [&longer](const QString& entry) { return entry.startsWith(longer, Qt::CaseInsensitive); });
    m_typed = continues ? longer : text;
    const int at = typedEntry(m_entries, m_typed);
    const QList<QAction*> actions = m_menu->actions();
    // setEntries does not rebuild an open menu, so the index may lie past its actions.
    if (at >= 0 && at < actions.size()) {
        m_menu->setActiveAction(actions.at(at));
    }
}

void Dropdown::openMenu()
{
    if (m_menu || m_entries.isEmpty()) {
        return;
    }
    m_typed.clear();
    auto* menu = new QMenu(this);
    menu->setObjectName(objectName() + QStringLiteral("Menu"));
    menu->setProperty("role", "boxMenu");
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (m_menuMatchesWidth) {
        menu->setFixedWidth(width());
    }
    for (int i = 0; i < m_entries.size(); ++i) {
        // The handler is copied as the menu opens, so a later setOnChosen takes effect from the
        // next opening.
        QAction* action = menu->addAction(menuText(m_entries.at(i)));
        // A copy of the handler, not the box: the caller may rebuild the box.
        connect(action, &QAction::triggered, this, [onChosen = m_onChosen, i] {
            if (onChosen) {
                onChosen(i);
            }
        });
    }
    // Set before the menu is shown, as eventFilter compares the watched object with it.
    m_menu = menu;
    menu->installEventFilter(this);
    // popup, not exec: no nested event loop.
    menu->popup(mapToGlobal(QPoint(0, height())));
}

void Dropdown::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        openMenu();
        return;
    }
    QFrame::mousePressEvent(event);
}

void Dropdown::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Down:
        openMenu();
        return;
    default:
        if (typedCharacter(event)) {
            // The first character both opens the menu and starts the search; with no entries there
            // is no menu and typeAhead returns at once.
            openMenu();
            typeAhead(event->text());
            return;
        }
        QFrame::keyPressEvent(event);
    }
}

bool Dropdown::eventFilter(QObject* watched, QEvent* event)
{
    // The type first: the menu is looked at only while it is whole.
    if (event->type() == QEvent::KeyPress && watched == m_menu) {
        auto* key = static_cast<QKeyEvent*>(event);
        // A space only inside a name ("Tamil Nadu"); alone it picks, as the menu does.
        if (typedCharacter(key) && (key->key() != Qt::Key_Space || !m_typed.isEmpty())) {
            typeAhead(key->text());
            // Consumed, so the menu does not act on the same key as well.
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace pos
