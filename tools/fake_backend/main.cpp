#include "fake_backend/fake_backend.h"

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>

#ifndef VANTREL_DEMO_RELEASE
#define VANTREL_DEMO_RELEASE "0.0.0"
#endif

// Serves the fake backend with its demo business on a loopback port until
// stopped: fake_backend_server [port] [--state FOLDER] [--items N]
// With a state folder it remembers its pairings, tokens and sales there
// across restarts; without one it starts afresh each time. --items puts a
// generated catalog of N items with stock in place of the demo's, to see the
// till on a large range.
int main(int argc, char** argv)
{
    int wanted = 0;
    std::string stateFolder;
    int items = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--state" && i + 1 < argc) {
            stateFolder = argv[++i];
        } else if (arg == "--items" && i + 1 < argc) {
            items = std::atoi(argv[++i]);
        } else {
            wanted = std::atoi(argv[i]);
        }
    }
    // Block the stop signals before the server thread starts so it inherits the mask.
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    fakebackend::FakeBackend backend;
    bool kept = false;
    if (!stateFolder.empty()) {
        try {
            kept = backend.keepStateIn(stateFolder);
        } catch (const std::exception& e) {
            std::cerr << "fake backend: " << e.what() << "\n";
            return 1;
        }
    }
    if (!kept) {
        backend.seedDemo();
    }
    if (items > 0) {
        backend.seedLargeCatalog(items);
    }
    backend.seedDemoRelease(VANTREL_DEMO_RELEASE);
    backend.saveState();
    if (backend.start(wanted) <= 0) {
        std::cerr << "fake backend: cannot listen on 127.0.0.1:" << wanted << "\n";
        return 1;
    }
    std::cout << backend.baseUrl() << "\n";
    if (kept) {
        std::cout << "state of earlier runs kept in " << stateFolder << "\n";
    }
    std::cout << "release manifest: " << backend.urlFor(fakebackend::FakeBackend::kDemoManifestPath) << "\n"
              << "pairing code: DEMO-1234; cashier PINs: Asha Rao 123456, Ravi Kumar 111111, Meena Iyer 222222" << std::endl;
    int sig = 0;
    sigwait(&set, &sig);
    backend.stop();
    return 0;
}
