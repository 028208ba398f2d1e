/*
 * Routes SIGTERM and SIGINT to a handler that records the signal in an atomic flag and then calls
 * the installed callback, if any.
 */
#include "platform/Signals.h"

#include <signal.h>

#include <atomic>

namespace tal::platform {
namespace {

std::atomic<void (*)()> g_onQuit{nullptr};
std::atomic<bool> g_signalled{false};

void Handle(int) {
    g_signalled.store(true);
    if (void (*onQuit)() = g_onQuit.load()) onQuit();
}

}  // namespace

void InstallQuitSignals(void (*onQuit)()) {
    // Callback and flag are set before the handler goes in, so an early signal finds both ready.
    g_onQuit.store(onQuit);
    g_signalled.store(false);
    struct sigaction action {};
    action.sa_handler = Handle;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

void RemoveQuitSignals() {
    signal(SIGTERM, SIG_DFL);
    signal(SIGINT, SIG_DFL);
    g_onQuit.store(nullptr);
    g_signalled.store(false);
}

bool QuitSignalled() { return g_signalled.load(); }

}  // namespace tal::platform
