#include "fake_backend/fake_backend.h"

#include <httplib.h>

namespace fakebackend {

FakeBackend::FakeBackend() : m_server(std::make_unique<httplib::Server>())
{
    // Until an endpoint is added every path answers 404, like an unknown route.
    m_server->set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (res.body.empty()) {
            res.set_content(R"({"error":{"message":"Not found"}})", "application/json");
        }
    });
}

FakeBackend::~FakeBackend() { stop(); }

int FakeBackend::start(int port)
{
    m_port = port == 0 ? m_server->bind_to_any_port("127.0.0.1") : (m_server->bind_to_port("127.0.0.1", port) ? port : -1);
    if (m_port <= 0) {
        return m_port;
    }
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    return m_port;
}

void FakeBackend::stop()
{
    if (m_thread.joinable()) {
        m_server->stop();
        m_thread.join();
    }
}

std::string FakeBackend::baseUrl() const
{
    return "http://127.0.0.1:" + std::to_string(m_port) + "/api/v1";
}

} // namespace fakebackend
