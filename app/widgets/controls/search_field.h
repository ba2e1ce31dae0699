#pragma once

#include <QLineEdit>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QAction;

namespace pos {

class Clock;
class ClockTimer;

// The search box of the list pages and the billing screen, with a scan
// button. The caller keeps the text: it hears every edit and Enter, and,
// given a clock, the settled query once typing pauses (onSearch).
class SearchField : public QLineEdit {
    Q_OBJECT
public:
    struct Params {
        QString hint{};
        bool autofocus = false;
        std::function<void(const QString&)> onChanged{};
        std::function<void(const QString&)> onSubmitted{};
        std::function<void()> onScan{};
        // Without onScan, the scan button moves the focus into the box so
        // the next scan types into it (the caller holds the focus).
        bool scanFocusesBox = false;
        // The trimmed query, once no key has come for `settle` on `clock`
        // (or at once on Enter), and only when it differs from the last one
        // sent. Needs a clock.
        std::function<void(const QString&)> onSearch{};
        const Clock* clock = nullptr;
        std::chrono::milliseconds settle{300};
        // The object name; empty keeps "searchField".
        QString name{};
    };

    explicit SearchField(Params params, QWidget* parent = nullptr);

    enum class ScanButton { runsScan, focusesBox, disabled };
    static ScanButton scanButtonMode(bool hasOnScan, bool scanFocusesBox);

    // What a settled text sends: its trimmed form when that differs from
    // the last query sent, else nothing (spaces alone send nothing).
    static std::optional<QString> queryToSend(const QString& text, const QString& lastSent);

    QAction* scanAction() const { return m_scan; }
    ~SearchField() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void sendQuery();

    Params m_params;
    std::unique_ptr<ClockTimer> m_settle;
    QString m_lastSent;
    bool m_edited = false; // the text changing now was typed
    QAction* m_search;
    QAction* m_scan;
    bool m_shownOnce = false;
};

} // namespace pos
