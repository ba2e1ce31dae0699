/*
 * Works out which rows a page holds and which page buttons to show, and draws those buttons. The
 * two free functions are plain arithmetic on page numbers counted from 0. The widget creates its
 * buttons once and rebuild gives them new page numbers, texts and states whenever the pages or the
 * brand colour change. A click only reports the page wanted; the display moves when the owner
 * calls setPages.
 */
#include "widgets/list/pager.h"

#include "theme/brand_x.h"
#include "theme/text_style.h"
#include "widgets/controls/bare_layout.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <algorithm>

namespace pos {

PageSlice pageSlice(int rows, int pageSize, int pageIndex)
{
    PageSlice s;
    rows = std::max(rows, 0);
    pageSize = std::max(pageSize, 1);
    // Rounds up: 45 rows at 20 a page give 64 / 20 = 3 pages. Asking for page 7 then clamps to
    // page 2, which holds rows 40 up to 45.
    s.pageCount = rows == 0 ? 1 : (rows + pageSize - 1) / pageSize;
    s.page = std::clamp(pageIndex, 0, s.pageCount - 1);
    s.start = s.page * pageSize;
    s.end = std::min(s.start + pageSize, rows);
    return s;
}

QList<int> pageWindow(int current, int pageCount, int buttons)
{
    const int n = std::max(pageCount, 1);
    // Five is the least that holds first page, gap, current page, gap and last page.
    buttons = std::max(buttons, 5);
    const int c = std::clamp(current, 0, n - 1);
    QList<int> out;
    if (n <= buttons) {
        for (int p = 0; p < n; ++p) {
            out << p;
        }
        return out;
    }
    const int side = (buttons - 5) / 2; // neighbours of the current page in the middle
    // Near the start. With 7 buttons and 20 pages, current pages 0 to 3 give 0 1 2 3 4, gap, 19.
    if (c <= buttons - 4) {
        for (int p = 0; p <= buttons - 3; ++p) {
            out << p;
        }
        out << pageGap << n - 1;
    } else if (c >= n - 1 - (buttons - 4)) {
        out << 0 << pageGap;
        for (int p = n - (buttons - 2); p < n; ++p) {
            out << p;
        }
    } else {
        // In the middle, page 9 gives 0, gap, 8 9 10, gap, 19. An even button count rounds side
        // down and leaves one entry unused.
        out << 0 << pageGap;
        for (int p = c - side; p <= c + side; ++p) {
            out << p;
        }
        out << pageGap << n - 1;
    }
    return out;
}

Pager::Pager(int current, int pageCount, std::function<void(int)> onPage, QWidget* parent) :
    QWidget(parent),
    m_current(current),
    m_count(pageCount),
    m_onPage(std::move(onPage)),
    m_previous(new QToolButton),
    m_next(new QToolButton)
{
    setObjectName(QStringLiteral("pager"));
    auto* row = bareRow(this, 4);
    m_previous->setObjectName(QStringLiteral("pagerPrevious"));
    m_previous->setArrowType(Qt::LeftArrow);
    m_previous->setToolTip(QStringLiteral("Previous page"));
    m_next->setObjectName(QStringLiteral("pagerNext"));
    m_next->setArrowType(Qt::RightArrow);
    m_next->setToolTip(QStringLiteral("Next page"));
    for (QToolButton* b : {m_previous, m_next}) {
        b->setProperty("role", "textButton");
        b->setFixedSize(32, 32);
    }
    connect(m_previous, &QToolButton::clicked, this, [this] {
        if (m_onPage && m_current > 0) {
            m_onPage(m_current - 1);
        }
    });
    connect(m_next, &QToolButton::clicked, this, [this] {
        if (m_onPage && m_current < m_count - 1) {
            m_onPage(m_current + 1);
        }
    });
    row->addWidget(m_previous);
    for (int i = 0; i < buttons; ++i) {
        // Flat, coloured by their text style: the current page in the brand
        // colour and pressed in, the others in the text colour.
        auto* b = new QToolButton;
        b->setAutoRaise(true);
        b->setCheckable(true);
        b->setMinimumSize(32, 32);
        connect(b, &QToolButton::clicked, this, [this, b] {
            // Read before the callback runs, because the callback may call setPages and give this
            // button another page.
            const int page = b->property("page").toInt();
            // A checkable button has already toggled itself by now, so its state is put back to
            // match the current page.
            b->setChecked(page == m_current); // the caller decides
            if (m_onPage && page != pageGap && page != m_current) {
                m_onPage(page);
            }
        });
        row->addWidget(b);
        m_slots << b;
    }
    row->addWidget(m_next);
    // Comes after the loop, since rebuild indexes all the slots.
    rebuild();
    followBrand(this, [this](const BrandColors&) { rebuild(); }); // the current page in the brand colour
}

void Pager::setPages(int current, int pageCount)
{
    // The stored values are clamped ones. An out-of-range request made twice rebuilds twice, with
    // the same result.
    if (current == m_current && pageCount == m_count) {
        return;
    }
    m_current = current;
    m_count = pageCount;
    rebuild();
}

void Pager::rebuild()
{
    // The count is fixed first: clamp needs an upper bound of at least 0.
    m_count = std::max(m_count, 1);
    m_current = std::clamp(m_current, 0, m_count - 1);
    const QList<int> window = pageWindow(m_current, m_count, buttons);
    for (int i = 0; i < buttons; ++i) {
        QToolButton* b = m_slots[i];
        b->setVisible(i < window.size());
        if (i >= window.size()) {
            continue;
        }
        const int page = window[i];
        b->setProperty("page", page);
        // A slot may have been a page before and a gap now, or the reverse, so both branches set
        // name, text, enabled, checked and style in full.
        if (page == pageGap) {
            b->setObjectName(QStringLiteral("pagerGap"));
            b->setText(QStringLiteral("…"));
            b->setEnabled(false);
            b->setChecked(false);
            AppTextStyles::muted().withSize(13).applyTo(b);
            continue;
        }
        b->setObjectName(QStringLiteral("pagerPage"));
        b->setText(QString::number(page + 1));
        // Without a callback the other pages are disabled, while the current one keeps its normal
        // look.
        b->setEnabled(bool(m_onPage) || page == m_current);
        b->setChecked(page == m_current);
        if (page == m_current) {
            TextStyle{AppTextStyles::linkOf(this).color, 13, 600}.applyTo(b);
        } else {
            AppTextStyles::body().withSize(13).applyTo(b);
        }
    }
    m_previous->setEnabled(bool(m_onPage) && m_current > 0);
    m_next->setEnabled(bool(m_onPage) && m_current < m_count - 1);
}

} // namespace pos
