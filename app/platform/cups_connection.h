#pragma once

#include <QByteArray>
#include <QString>

typedef struct _http_s http_t;

namespace pos {

// One connection to a CUPS server, for one call on one worker. Queues are
// addressed by name on the server connected to, whatever the user's own
// CUPS settings list.
class CupsConnection {
public:
    // An empty server means the one the user's CUPS settings name; a port of
    // 0 its port. Throws PlatformCallException when the server cannot be
    // reached.
    CupsConnection(const QString& server, int port);
    ~CupsConnection();
    CupsConnection(const CupsConnection&) = delete;
    CupsConnection& operator=(const CupsConnection&) = delete;

    // Whether the server has a queue of that name.
    bool hasQueue(const QString& queue);
    // One job of one document; returns once the server holds all of it. A
    // job that cannot be completed is cancelled, so no half job prints.
    // `media` is a CUPS media name, or empty for the queue's own.
    void submit(
        const QString& queue, const QString& title, const char* format, const QByteArray& bytes, const QString& media = {});

private:
    http_t* m_http = nullptr;
};

} // namespace pos
