#pragma once

#include <QList>
#include <QWidget>
#include <functional>

class QToolButton;

namespace pos {

// Where one page of a list falls: the page shown (the asked index clamped,
// the asked index itself is the caller's), the page count (1 for no rows)
// and the rows [start, end).
struct PageSlice {
    int page = 0;
    int pageCount = 1;
    int start = 0;
    int end = 0;

    bool operator==(const PageSlice&) const = default;
};
PageSlice pageSlice(int rows, int pageSize, int pageIndex);

// The page buttons a pager shows: page indices (from 0), -1 for a gap. At
// most `buttons` entries: the first and last page always, the current one
// with a neighbour each side, gaps for the rest.
inline constexpr int pageGap = -1;
QList<int> pageWindow(int current, int pageCount, int buttons = 7);

// Previous, the page numbers of pageWindow and next. The caller keeps the
// page: a click reports the page asked for and the caller sets it back.
class Pager : public QWidget {
    Q_OBJECT
public:
    Pager(int current, int pageCount, std::function<void(int)> onPage, QWidget* parent = nullptr);

    void setPages(int current, int pageCount);
    int current() const { return m_current; }
    int pageCount() const { return m_count; }

private:
    void rebuild();

    static constexpr int buttons = 7;

    int m_current;
    int m_count;
    std::function<void(int)> m_onPage;
    // One button per slot, reused: a click may set the pages it stands in.
    QList<QToolButton*> m_slots;
    QToolButton* m_previous;
    QToolButton* m_next;
};

} // namespace pos
