#pragma once

#include "core/api/device_reporter.h"
#include "core/api/http_backend_api.h"
#include "core/db/app_db.h"
#include "core/storage/memory_secret_backend.h"
#include "core/storage/secure_store.h"
#include "fake_backend/fake_backend.h"

#include "bench_support.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <csignal>
#include <functional>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace pos::bench {

// A device report that costs nothing to collect.
class QuietReporter final : public DeviceReporter {
public:
    QCoro::Task<Json> collect() override
    {
        Json report = {{"app_version", "0.1.0"}};
        co_return report;
    }
};

// The fake backend serving in a child process, and the tokens of its
// terminal.
struct ServedBackend {
    pid_t pid = -1;
    std::string baseUrl;
    fakebackend::TokenGrant grant;
    // What the seeding said of itself (one line).
    std::string note;

    bool started() const { return !baseUrl.empty(); }
    // Ends the child and waits for it.
    void stop()
    {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
            pid = -1;
        }
    }
};

// Starts the fake backend in a child process, seeded by `seed` there (which
// may say something of what it seeded, in one line), and pairs its terminal
// with "install-1". In a child, so the till's memory and
// screen's thread are its own; the child ends with this process. Call it before
// any thread exists: the child only serves.
inline ServedBackend serveInChild(const std::function<std::string(fakebackend::FakeBackend&)>& seed)
{
    int fds[2];
    if (pipe(fds) != 0) {
        return {};
    }
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        fakebackend::FakeBackend backend;
        if (backend.start() <= 0) {
            _exit(1);
        }
        const std::string note = seed(backend);
        const auto grant = backend.issueTokens(fakebackend::FakeBackend::kTerminalId, "install-1");
        const std::string ready = backend.baseUrl() + "\n" + grant.accessToken + "\n" + grant.refreshToken + "\n"
            + std::to_string(grant.expiresIn) + "\n" + note + "\n";
        if (write(fds[1], ready.data(), ready.size()) != ssize_t(ready.size())) {
            _exit(1);
        }
        close(fds[1]);
        for (;;) {
            pause();
        }
    }
    close(fds[1]);
    std::string text;
    char buffer[512];
    ssize_t n = 0;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0) {
        text.append(buffer, std::size_t(n));
    }
    close(fds[0]);
    ServedBackend served;
    served.pid = pid;
    const QStringList lines = QString::fromStdString(text).split(QLatin1Char('\n'));
    if (lines.size() >= 4) {
        served.baseUrl = lines[0].toStdString();
        served.grant = {lines[1].toStdString(), lines[2].toStdString(), lines[3].toInt()};
        served.note = lines.size() >= 5 ? lines[4].toStdString() : std::string();
    }
    return served;
}

// The secure store of a till already signed in to the served backend.
inline std::shared_ptr<SecureStore> signedInStore(const ServedBackend& served)
{
    auto secrets = std::make_shared<MemorySecretBackend>();
    secrets->entries.insert(QStringLiteral("db_key"), QStringLiteral("00112233445566778899aabbccddeeff"));
    const auto& grant = served.grant;
    secrets->entries.insert(SecureStore::kAccessToken, QString::fromStdString(grant.accessToken));
    secrets->entries.insert(SecureStore::kRefreshToken, QString::fromStdString(grant.refreshToken));
    secrets->entries.insert(
        SecureStore::kAccessExpiresAt, SecureStore::formatExpiry(QDateTime::currentDateTime().addSecs(grant.expiresIn)));
    return std::make_shared<SecureStore>(secrets);
}

// A till paired with the served backend and signed in: its client, and a
// database holding the terminal, as a first sync finds them.
struct PairedTill {
    std::shared_ptr<SecureStore> store;
    QuietReporter reporter;
    HttpBackendOptions options;
    std::shared_ptr<BackendApi> api;
    QTemporaryDir dir;
    std::shared_ptr<AppDb> db;

    explicit PairedTill(const ServedBackend& served) : store(signedInStore(served))
    {
        options.baseUrl = QString::fromStdString(served.baseUrl);
        api = std::shared_ptr<BackendApi>(HttpBackendApi::create({}, reporter, *store, options));
        db = std::shared_ptr<AppDb>(AppDb::encrypted(store, dir.path()));
        const TerminalInfo info = wait(api->me());
        waitVoid(db->saveTerminal(info, QStringLiteral("install-1"), QDateTime::currentDateTime(), QDateTime::currentDateTime()));
    }
};

} // namespace pos::bench
