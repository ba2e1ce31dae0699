#pragma once

#include <QLineEdit>
#include <functional>

class QAction;

namespace pos {

// The search box of the list pages and the billing screen, with a scan
// button. The caller keeps the text: it hears every edit and Enter.
class SearchField : public QLineEdit {
    Q_OBJECT
public:
    struct Params {
        QString hint;
        bool autofocus = false;
        std::function<void(const QString&)> onChanged;
        std::function<void(const QString&)> onSubmitted;
        std::function<void()> onScan;
        // Without onScan, the scan button moves the focus into the box so
        // the next scan types into it (the caller holds the focus).
        bool scanFocusesBox = false;
    };

    explicit SearchField(Params params, QWidget* parent = nullptr);

    enum class ScanButton { runsScan, focusesBox, disabled };
    static ScanButton scanButtonMode(bool hasOnScan, bool scanFocusesBox);

    QAction* scanAction() const { return m_scan; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    Params m_params;
    QAction* m_search;
    QAction* m_scan;
    bool m_shownOnce = false;
};

} // namespace pos
