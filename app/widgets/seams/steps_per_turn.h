#pragma once

#include <QObject>
#include <QTimer>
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

    explicit StepsPerTurn(QObject* owner) : m_owner(owner) { }

    // The first step runs on the next turn, not now.
    void run(std::vector<Step> steps)
    {
        const quint64 run = ++m_runs;
        m_left = std::make_shared<std::vector<Step>>(std::move(steps));
        m_next = 0;
        schedule(run);
    }

    bool isRunning() const { return m_left && m_next < m_left->size(); }

private:
    void schedule(quint64 run)
    {
        QTimer::singleShot(0, m_owner, [this, run] {
            if (run != m_runs || !isRunning()) {
                return;
            }
            // Held here: a step may start a newer run.
            const std::shared_ptr<std::vector<Step>> steps = m_left;
            (*steps)[m_next++]();
            if (run == m_runs && isRunning()) {
                schedule(run);
            }
        });
    }

    QObject* m_owner;
    quint64 m_runs = 0;
    std::shared_ptr<std::vector<Step>> m_left;
    std::size_t m_next = 0;
};

} // namespace pos
