/*
 * Turns a line edit into a search box that reports raw edits at once and a trimmed query after a
 * pause. Typing raises textEdited, which marks the change as typed and restarts the settle timer,
 * then textChanged, which uses up that mark. The timer or Enter ends in sendQuery, which compares
 * against m_lastSent. The timer exists only when both onSearch and a clock were given, so testing
 * m_settle also tells that onSearch can be called.
 */
#include "widgets/controls/search_field.h"

#include "theme/app_icons.h"
#include "theme/brand_x.h"
#include "theme/text_style.h"
#include "utils/clock.h"

#include <QAction>
#include <QTimer>
#include <QToolButton>
#include <utility>

namespace pos {

SearchField::ScanButton SearchField::scanButtonMode(bool hasOnScan, bool scanFocusesBox)
{
    if (hasOnScan) {
        return ScanButton::runsScan;
    }
    return scanFocusesBox ? ScanButton::focusesBox : ScanButton::disabled;
}

// With "milk" last sent, "milk " trims to the same query and gives nothing, while an emptied box
// gives an empty query, which is sent.
std::optional<QString> SearchField::queryToSend(const QString& text, const QString& lastSent)
{
    const QString query = text.trimmed();
    if (query == lastSent) {
        return std::nullopt;
    }
    return query;
}

// Defined here because the header only forward-declares ClockTimer, and the unique_ptr needs the
// whole type to delete it.
SearchField::~SearchField() = default;

SearchField::SearchField(Params params, QWidget* parent) :
    QLineEdit(parent), m_params(std::move(params)), m_search(new QAction(this)), m_scan(new QAction(this))
{
    setObjectName(m_params.name.isEmpty() ? QStringLiteral("searchField") : m_params.name);
    setProperty("role", "search");
    setFixedHeight(52);
    setPlaceholderText(m_params.hint);
    setFont(AppTextStyles::body().withSize(14).font(font()));
    addAction(m_search, QLineEdit::LeadingPosition);
    m_scan->setToolTip(QStringLiteral("Scan a barcode with the scanner"));
    m_scan->setText(QStringLiteral("Scan"));
    addAction(m_scan, QLineEdit::TrailingPosition);
    // QLineEdit makes the tool button for an added action itself, so it has to be looked up among
    // the children to get a name.
    for (auto* button : findChildren<QToolButton*>()) {
        if (button->defaultAction() == m_scan) {
            button->setObjectName(QStringLiteral("searchFieldScan"));
        }
    }

    const ScanButton mode = scanButtonMode(bool(m_params.onScan), m_params.scanFocusesBox);
    m_scan->setEnabled(mode != ScanButton::disabled);
    connect(m_scan, &QAction::triggered, this, [this, mode] {
        if (mode == ScanButton::runsScan) {
            m_params.onScan();
        } else if (mode == ScanButton::focusesBox) {
            setFocus(Qt::OtherFocusReason);
        }
    });
    if (m_params.onSearch && m_params.clock) {
        m_settle = m_params.clock->timer(m_params.settle, TimerMode::SingleShot, this, [this] { sendQuery(); });
    }
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (m_settle) {
            m_edited = true;
            m_settle->start(); // each key restarts the wait
        }
        if (m_params.onChanged) {
            m_params.onChanged(text);
        }
    });
    // Text the caller sets (clearing the filters) is its query already: it
    // is not sent back, and typing the old query again sends it.
    connect(this, &QLineEdit::textChanged, this, [this] {
        // Qt emits textEdited before textChanged, so the mark is still set here for typed text and
        // false for setText. Reading it also resets it for the next change.
        if (m_settle && !std::exchange(m_edited, false)) {
            m_settle->stop();
            m_lastSent = text().trimmed();
        }
    });
    connect(this, &QLineEdit::returnPressed, this, [this] {
        if (m_settle) {
            sendQuery();
        }
        if (m_params.onSubmitted) {
            m_params.onSubmitted(text());
        }
    });
    followBrand(this, [this](const BrandColors& b) {
        m_search->setIcon(tintedIcon(appIcon(AppIcon::search), b.primary, 20));
        m_scan->setIcon(tintedIcon(appIcon(AppIcon::scan), b.primary, 20));
    });
}

void SearchField::sendQuery()
{
    m_settle->stop();
    if (const auto query = queryToSend(text(), m_lastSent)) {
        // Stored before the callback, so a send started from inside onSearch compares against this
        // query.
        m_lastSent = *query;
        m_params.onSearch(*query);
    }
}

void SearchField::showEvent(QShowEvent* event)
{
    QLineEdit::showEvent(event);
    // Only the first show takes the focus; coming back to the page leaves it where it is.
    if (!m_shownOnce) {
        m_shownOnce = true;
        if (m_params.autofocus) {
            setFocus(Qt::OtherFocusReason);
        }
    }
}

} // namespace pos
