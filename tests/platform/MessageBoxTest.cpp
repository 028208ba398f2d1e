// A box that runs in a child process of its own (as the system boxes do)
// must not outlive a quit signal: the program could never shut down.
#include "platform/MessageBox.h"
#include "platform/Signals.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <thread>

namespace {

using namespace tal::platform;

std::atomic<int> g_quits{0};

// Shows a "box" the way the system does: a forked process that stays until
// it is answered, waited for with the wait restarted after signals.
struct ForkedBox {
    std::atomic<bool> forked{false};
    int endSignal = 0;
    int operator()() {
        const pid_t pid = fork();
        if (pid == 0) {
            for (;;) pause();
        }
        forked = true;
        int status = 0;
        pid_t rc;
        do {
            rc = waitpid(pid, &status, 0);
        } while (rc == -1 && errno == EINTR);
        endSignal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        return 1;
    }
};

TEST(MessageBox, AQuitSignalTakesTheOpenBoxAway) {
    InstallQuitSignals([] { ++g_quits; });
    ForkedBox box;
    std::thread terminator([&] {
        while (!box.forked) std::this_thread::yield();
        kill(getpid(), SIGTERM);
    });
    EXPECT_EQ(ShowUntilQuitSignal([&] { return box(); }, 2), 2);
    terminator.join();
    EXPECT_EQ(box.endSignal, SIGKILL);
    EXPECT_EQ(g_quits, 1);
    // Boxes after the signal are not shown at all.
    bool shownAgain = false;
    EXPECT_EQ(ShowUntilQuitSignal([&] { shownAgain = true; return 1; }, 2), 2);
    EXPECT_FALSE(shownAgain);
    RemoveQuitSignals();
}

TEST(MessageBox, WithoutASignalTheBoxGivesItsAnswer) {
    InstallQuitSignals([] {});
    EXPECT_EQ(ShowUntilQuitSignal([] { return 6; }, 2), 6);
    RemoveQuitSignals();
}

}  // namespace
