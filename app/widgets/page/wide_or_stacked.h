#pragma once

#include <QScrollArea>
#include <QSize>
#include <functional>

class QBoxLayout;
class QVBoxLayout;

namespace pos {

// A page body of a top part (a header) and two panes: side by side under
// the top, filling the height, when the space is wide and tall enough;
// otherwise everything stacked in fixed-height boxes that scroll. The
// choice is made again on every resize.
class WideOrStacked : public QScrollArea {
    Q_OBJECT
public:
    struct Params {
        QWidget* top = nullptr; // optional
        QWidget* first = nullptr; // the list
        QWidget* second = nullptr; // optional: the detail
        int firstFlex = 58;
        int secondFlex = 42;
        int firstStackedHeight = 560;
        int secondStackedHeight = 640;
        int margin = 16;
        int gap = 16;
        // Side by side from this size on, both limits inclusive.
        QSize wideFrom{1000, 600};
        // Told after each change of arrangement (and once at the start), so
        // a pane can lay out its own parts for it.
        std::function<void(bool wide)> onArrange{};
    };

    explicit WideOrStacked(Params params, QWidget* parent = nullptr);

    static bool sideBySide(QSize space, QSize wideFrom = {1000, 600});
    bool isSideBySide() const { return m_wide; }

    // Replaces the second pane (the old one is deleted); null removes it.
    void setSecond(QWidget* second);
    QWidget* second() const { return m_params.second; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange(bool force = false);
    void fit(QWidget* pane, bool wide, int stackedHeight, int flex);

    Params m_params;
    QWidget* m_body;
    QVBoxLayout* m_column;
    QBoxLayout* m_panes;
    bool m_wide = false;
};

} // namespace pos
