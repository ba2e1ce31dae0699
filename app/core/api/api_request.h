#pragma once

#include "utils/json.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

namespace pos {

// One request to the backend as the HTTP client carries it, with the
// per-request attributes that never reach the server.
struct ApiRequest {
    QByteArray method = "GET";
    // Below the base address, already percent-encoded ("/terminal/...").
    QString path;
    // Sent in this order; keys and values are encoded when sent.
    QList<std::pair<QString, QString>> query;
    std::optional<Json> body;
    QList<std::pair<QByteArray, QByteArray>> headers;

    // Goes out without the bearer token; its 401 and 403 are left alone.
    bool skipAuth = false;
    // The one retry after a token refresh.
    bool retried = false;
    // Replaces the client's answer limit for this request.
    std::optional<qint64> maxAnswerBytes;

    void setHeader(const QByteArray& name, const QByteArray& value);
    std::optional<QByteArray> header(const QByteArray& name) const;
};

// An answer that came back, whatever its status.
struct ApiResponse {
    int status = 0;
    // The bytes of a failing answer; a success's are let go once decoded.
    QByteArray raw;
    // The decoded body: none when empty, the text itself when not JSON.
    std::optional<Json> body;
};

} // namespace pos
