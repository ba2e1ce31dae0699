#pragma once

#include <QScrollArea>
#include <QSize>
#include <functional>

class QBoxLayout;
class QModelIndex;
class QVBoxLayout;

namespace pos {

// A page body of a top part (a header) and two panes: side by side under
// the top, filling the height, when the space is wide and tall enough;
// otherwise everything stacked in fixed-height boxes that scroll. The
// choice is made again on every resize. Stacked, a record chosen in a list
// of the first pane scrolls the second pane (its detail) into view.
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
        // Also side by side, from wideFrom's width on, when the panes get at
        // least this much height under the top: a till screen with a
        // sidebar and a status bar is lower than a fixed limit expects.
        // 0: only wideFrom decides (a layout whose panes have fixed parts).
        int leastPaneHeight = 360;
        // Told after each change of arrangement (and once at the start), so
        // a pane can lay out its own parts for it.
        std::function<void(bool wide)> onArrange{};
    };
    // An order list beside the order's detail (sales, purchases): the list
    // takes the larger share, and stacked the detail gets room for its lines.
    static Params orderPanes(QWidget* top, QWidget* list, QSize wideFrom)
    {
        return {.top = top,
            .first = list,
            .firstFlex = 62,
            .secondFlex = 38,
            .firstStackedHeight = 560,
            .secondStackedHeight = 860,
            .wideFrom = wideFrom};
    }

    explicit WideOrStacked(Params params, QWidget* parent = nullptr);

    // A list page's body, named `name`, filling the page's column, with the
    // page's status bar (optional) under it.
    static WideOrStacked* fillPage(QWidget* page, Params params, const QString& name, QWidget* statusBar = nullptr);

    static bool sideBySide(QSize space, QSize wideFrom = {1000, 600});
    // The rule with the panes' room: `paneRoom` is the height the panes
    // would get under the top.
    static bool sideBySide(QSize space, QSize wideFrom, int paneRoom, int leastPaneHeight);
    // Where a stacked page scrolls to show a pane at `top` (in the body),
    // `height` high: unmoved when it is in view already, else its top one
    // margin under the viewport's top, within the scroll range.
    static int revealScroll(int top, int height, int viewportHeight, int current, int maximum, int margin);
    // A pane side by side takes the height its layout gives it; stacked, it
    // keeps its own fixed height. For pages that arrange their own parts too.
    static void fitHeight(QWidget* pane, bool wide, int stackedHeight);
    static void freeHeight(QWidget* pane);

    bool isSideBySide() const { return m_wide; }

    // Replaces the second pane (the old one is deleted); null removes it.
    void setSecond(QWidget* second);
    QWidget* second() const { return m_params.second; }

    // Brings the second pane into view when stacked; without one yet, as
    // soon as the next one is set.
    void revealSecond();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange(bool force = false);
    void fit(QWidget* pane, bool wide, int stackedHeight, int flex);
    int paneRoom() const;
    void followChoices();
    void chosen(const QModelIndex& index);

    Params m_params;
    QWidget* m_body;
    QVBoxLayout* m_column;
    QBoxLayout* m_panes;
    bool m_wide = false;
    bool m_revealPending = false;
};

} // namespace pos
