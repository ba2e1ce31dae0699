#pragma once

#include "core/api/api_request.h"
#include "core/api/http_interceptor.h"
#include "core/api/network_thread.h"

#include <QCoroTask>
#include <QString>
#include <chrono>
#include <memory>
#include <vector>

namespace pos {

// What every client of the backend shares.
struct HttpOptions {
    // Ends "/api/v1", no trailing slash.
    QString baseUrl;
    std::chrono::milliseconds connectTimeout{10000};
    // Longest wait for the answer to begin and between its chunks.
    std::chrono::milliseconds receiveTimeout{20000};
    // Measures both limits; the system clock when none.
    const Clock* clock = nullptr;
    // Largest answer body read; a longer one is cut off and refused. A full
    // page of catalog items is far smaller.
    qint64 maxAnswerBytes = kDefaultMaxAnswerBytes;

    static constexpr qint64 kDefaultMaxAnswerBytes = 16 * 1024 * 1024;
};

// JSON over HTTP below one base address. A status from 200 to 299 succeeds;
// anything else throws RequestFailure after the interceptors had their say.
// A successful answer larger than the limit throws RecordFormatException; a
// failing one keeps its status without a body. Exchanges run on the network's
// thread and answers are decoded on the bulk pool; the caller resumes on its
// own thread.
class HttpClient {
public:
    HttpClient(HttpOptions options, NetworkThread& network);

    void addInterceptor(std::shared_ptr<HttpInterceptor> interceptor);
    const HttpOptions& options() const { return m_options; }

    QCoro::Task<ApiResponse> send(ApiRequest request);

    // The full address of a request, query included.
    QUrl urlFor(const ApiRequest& request) const;

private:
    QCoro::Task<ApiResponse> transmit(ApiRequest request);

    HttpOptions m_options;
    NetworkThread& m_network;
    std::vector<std::shared_ptr<HttpInterceptor>> m_interceptors;
};

} // namespace pos
