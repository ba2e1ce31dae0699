#include "core/api/network_thread.h"

#include "utils/clock.h"
#include "utils/loop_thread.h"
#include "utils/work_pool.h"

#include <QNetworkAccessManager>

namespace pos {

namespace {

// How far Qt's own network thread reads ahead of this one. Unbounded, it
// took all a fast socket held per read, into memory mapped fresh for it;
// bounded, its buffers stay small enough to be reused.
constexpr qint64 kReadAhead = 128 * 1024;

// One exchange as the network's thread follows it.
struct Run {
    Exchange exchange;
    ExchangeRules rules;
    std::shared_ptr<detail::Waking> waking;
    std::shared_ptr<std::optional<Exchange>> ended;
    std::atomic<int>* endedCount = nullptr;
    bool over = false;
};

// The timers of an exchange's two limits, a child of its reply: they go
// with the reply, never inside a call of their own.
class ExchangeTimers final : public QObject {
public:
    explicit ExchangeTimers(QNetworkReply* reply) : QObject(reply) { }
    std::unique_ptr<ClockTimer> connecting;
    std::unique_ptr<ClockTimer> receiving;
};

void follow(QNetworkReply* r, const std::shared_ptr<Run>& run)
{
    r->setReadBufferSize(kReadAhead);
    Exchange& ex = run->exchange;
    const qint64 limit = run->rules.maxAnswerBytes;
    const Clock& clock = run->rules.clock ? *run->rules.clock : SystemClock::instance();
    auto* timers = new ExchangeTimers(r);
    timers->connecting = clock.timer(run->rules.connectTimeout, TimerMode::SingleShot, r, [&ex, r] {
        ex.timedOut = Exchange::TimedOut::Connecting;
        r->abort();
    });
    timers->receiving = clock.timer(run->rules.receiveTimeout, TimerMode::SingleShot, r, [&ex, r] {
        ex.timedOut = Exchange::TimedOut::Receiving;
        r->abort();
    });
    ClockTimer* connectTimer = timers->connecting.get();
    ClockTimer* receiveTimer = timers->receiving.get();
    // Once the request is out, only the receive limit applies; every chunk of
    // the answer restarts it.
    const auto receiving = [connectTimer, receiveTimer] {
        connectTimer->stop();
        receiveTimer->start();
    };
    // The answer is taken as it arrives and cut off past the limit, so an
    // oversized one is never held whole.
    const auto cutOff = [&ex, r] {
        ex.tooLarge = true;
        ex.chunks.clear();
        ex.received = 0;
        r->abort();
    };
    const auto take = [&ex, r, limit, cutOff] {
        if (ex.tooLarge || r->bytesAvailable() <= 0) {
            return;
        }
        QByteArray chunk = r->readAll();
        ex.received += chunk.size();
        ex.chunks.append(std::move(chunk));
        if (ex.received > limit) {
            cutOff();
        }
    };
    if (run->rules.mayRedirect) {
        QObject::connect(r, &QNetworkReply::redirected, r,
            [&ex, r, may = run->rules.mayRedirect, current = r->url()](const QUrl& to) mutable {
                const QUrl next = current.resolved(to);
                if (!may(current, next)) {
                    ex.refusedRedirect = next;
                    r->abort();
                    return;
                }
                current = next;
                emit r->redirectAllowed();
            });
    }
    QObject::connect(r, &QNetworkReply::requestSent, r, receiving);
    QObject::connect(r, &QNetworkReply::metaDataChanged, r, [&ex, r, limit, receiving, cutOff] {
        receiving();
        const QVariant length = r->header(QNetworkRequest::ContentLengthHeader);
        if (!ex.tooLarge && length.isValid() && length.toLongLong() > limit) {
            cutOff();
        }
    });
    QObject::connect(r, &QNetworkReply::readyRead, r, [receiving, take] {
        receiving();
        take();
    });
    QObject::connect(r, &QNetworkReply::uploadProgress, r, [connectTimer](qint64 sent, qint64) {
        if (sent > 0) {
            connectTimer->stop();
        }
    });
    const auto end = [run, r, connectTimer, receiveTimer, take] {
        if (std::exchange(run->over, true)) {
            return;
        }
        connectTimer->stop();
        receiveTimer->stop();
        Exchange& ex = run->exchange;
        if (ex.timedOut == Exchange::TimedOut::No && !ex.refusedRedirect) {
            take();
        }
        ex.status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        ex.error = r->error();
        ex.errorString = r->errorString();
        QObject::disconnect(r, nullptr, nullptr, nullptr);
        r->deleteLater();
        *run->ended = std::move(ex);
        run->endedCount->fetch_add(1, std::memory_order_release);
        run->waking->wake();
    };
    QObject::connect(r, &QNetworkReply::finished, r, end);
    connectTimer->start();
    if (r->isFinished()) {
        end();
    }
}

} // namespace

NetworkThread::NetworkThread() = default;

NetworkThread::~NetworkThread()
{
    // Callers of exchanges under way stay where they wait, as their frames
    // expect, though an exchange that has just ended may have woken one:
    // resumed, it would carry on into a client that is gone.
    for (const std::shared_ptr<detail::Waking>& waking : m_waiting) {
        waking->leave();
    }
    if (!m_loop) {
        return;
    }
    // No reply's handler runs once its manager starts going.
    m_loop->finish([this] {
        if (m_manager) {
            for (QNetworkReply* reply : m_manager->findChildren<QNetworkReply*>()) {
                QObject::disconnect(reply, nullptr, nullptr, nullptr);
            }
            delete std::exchange(m_manager, nullptr);
        }
    });
}

QCoro::Task<Exchange> NetworkThread::exchange(
    QNetworkRequest request, QByteArray method, std::optional<QByteArray> payload, ExchangeRules rules)
{
    if (!m_loop) {
        m_loop = std::make_unique<LoopThread>(QStringLiteral("network"));
    }
    auto ended = std::make_shared<std::optional<Exchange>>();
    std::shared_ptr<detail::Waking> waiting;
    auto begin = [&](std::shared_ptr<detail::Waking> waking) {
        waiting = waking;
        m_waiting.push_back(waking);
        auto run = std::make_shared<Run>();
        run->rules = std::move(rules);
        run->waking = std::move(waking);
        run->ended = ended;
        run->endedCount = &m_ended;
        m_loop->post([this, run, request = std::move(request), method = std::move(method), payload = std::move(payload)] {
            if (!m_manager) {
                m_manager = new QNetworkAccessManager;
            }
            follow(payload ? m_manager->sendCustomRequest(request, method, *payload)
                           : m_manager->sendCustomRequest(request, method),
                run);
        });
    };
    detail::Handoff handoff(std::move(begin));
    co_await handoff.wait();
    std::erase(m_waiting, waiting);
    co_return std::move(**ended);
}

} // namespace pos
