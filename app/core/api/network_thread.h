#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <atomic>
#include <chrono>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

class QNetworkAccessManager;

namespace pos {

class Clock;
class LoopThread;
namespace detail {
class Waking;
}

// What an exchange may take: its time limits, the largest answer read, and
// where it may be redirected.
struct ExchangeRules {
    std::chrono::milliseconds connectTimeout{10000};
    // Longest wait for the answer to begin and between its chunks.
    std::chrono::milliseconds receiveTimeout{20000};
    // Measures both limits; the system clock when none. It must outlive the
    // exchange.
    const Clock* clock = nullptr;
    qint64 maxAnswerBytes = std::numeric_limits<qint64>::max();
    // Asked on the network's thread before each hop of a request whose
    // redirect policy is UserVerifiedRedirectPolicy; a refused hop ends the
    // exchange.
    std::function<bool(const QUrl& from, const QUrl& to)> mayRedirect;
};

// How one HTTP exchange ended, as read on the network's thread.
struct Exchange {
    enum class TimedOut { No, Connecting, Receiving };

    // The answer's status, invalid when none came.
    QVariant status;
    // The body as it came, uncopied; empty once cut off.
    QList<QByteArray> chunks;
    qint64 received = 0;
    // The answer said or grew past the limit and was cut off.
    bool tooLarge = false;
    TimedOut timedOut = TimedOut::No;
    // The hop mayRedirect refused.
    std::optional<QUrl> refusedRedirect;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QString errorString;
};

// A thread with an event loop of its own (a LoopThread) for the HTTP
// exchanges of one client, started on the first. The screen's thread hears
// of an exchange once, when it ends, instead of at every chunk, and shares
// none of the network code's locks with the threads that move the bytes: a
// busy machine may preempt one of those while it holds a lock, and the
// screen's thread would wait for it.
class NetworkThread {
public:
    NetworkThread();
    // Exchanges under way end with it; their callers are never resumed. On
    // the thread its callers wait on.
    ~NetworkThread();
    NetworkThread(const NetworkThread&) = delete;
    NetworkThread& operator=(const NetworkThread&) = delete;

    // Sends `request` (with `payload` when given, even an empty one) and
    // resumes the caller on its own thread when the exchange ends.
    QCoro::Task<Exchange> exchange(
        QNetworkRequest request, QByteArray method, std::optional<QByteArray> payload, ExchangeRules rules);

    // Exchanges that have ended, counted on the network's thread (for tests).
    int endedExchanges() const { return m_ended.load(std::memory_order_acquire); }

private:
    // Started on the first exchange.
    std::unique_ptr<LoopThread> m_loop;
    // Lives on the loop's thread: made there on the first exchange, and
    // deleted there when the thread goes.
    QNetworkAccessManager* m_manager = nullptr;
    std::atomic<int> m_ended = 0;
    // The callers' wakers, on their thread.
    std::vector<std::shared_ptr<detail::Waking>> m_waiting;
};

} // namespace pos
