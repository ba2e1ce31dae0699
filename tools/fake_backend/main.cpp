#include "fake_backend/fake_backend.h"

#include <csignal>
#include <cstdlib>
#include <iostream>

// Serves the fake backend with its demo business on a loopback port until
// stopped: fake_backend_server [port]
int main(int argc, char** argv)
{
    const int wanted = argc > 1 ? std::atoi(argv[1]) : 0;
    // Block the stop signals before the server thread starts so it inherits the mask.
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    fakebackend::FakeBackend backend;
    backend.seedDemo();
    if (backend.start(wanted) <= 0) {
        std::cerr << "fake backend: cannot listen on 127.0.0.1:" << wanted << "\n";
        return 1;
    }
    std::cout << backend.baseUrl() << "\n"
              << "pairing code: DEMO-1234; cashier PINs: Asha Rao 123456, Ravi Kumar 111111, Meena Iyer 222222" << std::endl;
    int sig = 0;
    sigwait(&set, &sig);
    backend.stop();
    return 0;
}
