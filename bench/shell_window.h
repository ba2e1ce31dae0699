#pragma once

#include <QPointer>
#include <QSize>
#include <QVBoxLayout>
#include <QWidget>

namespace pos::bench {

// The shell's window, kept for the whole run: pages come and go inside it
// as the shell swaps them (the old one hidden and let go of on a later
// turn, the new one added and shown), so a page's first frame paints into
// the window's existing backing store as in the till.
class ShellWindow {
public:
    explicit ShellWindow(QSize size = QSize(1366, 768))
    {
        m_column = new QVBoxLayout(&m_window);
        m_column->setContentsMargins(0, 0, 0, 0);
        m_window.resize(size);
        m_window.show();
    }

    QWidget* page() const { return m_page; }
    void swapTo(QWidget* page)
    {
        if (m_page) {
            m_column->removeWidget(m_page);
            m_page->hide();
            m_page->deleteLater();
        }
        m_page = page;
        m_column->addWidget(m_page, 1);
        m_page->show();
    }

private:
    QWidget m_window;
    QVBoxLayout* m_column = nullptr;
    QPointer<QWidget> m_page;
};

} // namespace pos::bench
