#pragma once

#include "widgets/seams/paint_watch.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace pos {

// Work a screen splits into steps run one per turn of the event loop, so
// it paints and answers between them. A newer run drops the steps of the
// last one not yet taken; steps stop with the owner.
class StepsPerTurn {
public:
    using Step = std::function<void()>;

    explicit StepsPerTurn(QObject* owner) : m_timer(new QTimer(owner))
    {
        // A timer, not a posted call: the loop runs what is posted (a
        // paint a step asked for) and other due timers before the next step.
        m_timer->setSingleShot(true);
        m_timer->setInterval(0);
        QObject::connect(m_timer, &QTimer::timeout, m_timer, [this] { next(); });
    }
    ~StepsPerTurn()
    {
        delete m_waiting;
        delete m_timer;
    }
    StepsPerTurn(const StepsPerTurn&) = delete;
    StepsPerTurn& operator=(const StepsPerTurn&) = delete;

    // The first step runs on the next turn, not now.
    void run(std::vector<Step> steps)
    {
        replace(std::move(steps));
        if (m_timer) {
            m_timer->start();
        }
    }

    // As run, from when `painted` is first painted: what follows a page's
    // first frame never holds that frame back.
    void runAfterPaint(QWidget* painted, std::vector<Step> steps)
    {
        replace(std::move(steps));
        if (m_timer) {
            m_timer->stop();
        }
        m_waiting = new PaintWatch(painted, [this, run = m_runs] {
            if (run == m_runs && m_timer) {
                m_timer->start();
            }
        });
    }

    // Steps are left, or wait for their paint.
    bool isRunning() const { return m_left && m_next < m_left->size(); }

private:
    void replace(std::vector<Step> steps)
    {
        delete m_waiting;
        ++m_runs;
        m_left = std::make_shared<std::vector<Step>>(std::move(steps));
        m_next = 0;
    }

    void next()
    {
        if (!isRunning()) {
            return;
        }
        const quint64 run = m_runs;
        // Held here: a step may start a newer run.
        const std::shared_ptr<std::vector<Step>> steps = m_left;
        (*steps)[m_next++]();
        if (run == m_runs && isRunning() && m_timer) {
            m_timer->start();
        }
    }

    QPointer<QTimer> m_timer; // the owner's child
    QPointer<PaintWatch> m_waiting;
    quint64 m_runs = 0;
    std::shared_ptr<std::vector<Step>> m_left;
    std::size_t m_next = 0;
};

} // namespace pos
