/*
 * Shows message boxes through an installed handler, or prints them to stderr and gives a default
 * answer when there is none. ShowUntilQuitSignal runs a blocking box while a second thread watches
 * for the quit signal and kills the box's process if it comes.
 */
#include "platform/MessageBox.h"

#include "platform/Signals.h"

#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <set>
#include <thread>

namespace tal::platform {
namespace {

std::atomic<MessageBoxHandler> g_handler{nullptr};

// The processes the thread `tid` of this process has started and not yet reaped.
std::set<pid_t> ChildrenOf(long tid) {
    std::set<pid_t> children;
    std::ifstream list("/proc/self/task/" + std::to_string(tid) + "/children");
    for (pid_t pid = 0; list >> pid;) children.insert(pid);
    return children;
}

}  // namespace

int ShowUntilQuitSignal(const std::function<int()>& show, int quitAnswer) {
    if (QuitSignalled()) return quitAnswer;
    // Taken here because the box's process is a child of this thread, not of the watcher.
    const long tid = syscall(SYS_gettid);
    // Children that existed before the box are remembered so that they are spared.
    const std::set<pid_t> before = ChildrenOf(tid);
    std::mutex mutex;
    std::condition_variable shown;
    bool done = false;
    // The box's own loop runs in its process and never sees the signal.
    std::thread watcher([&] {
        std::unique_lock lock(mutex);
        // Wakes every 50 ms until done, and keeps looking after a signal, as the box's process may
        // start later.
        while (!shown.wait_for(lock, std::chrono::milliseconds(50), [&] { return done; })) {
            if (!QuitSignalled()) continue;
            for (pid_t pid : ChildrenOf(tid))
                if (!before.count(pid)) kill(pid, SIGKILL);
        }
    });
    const int answer = show();
    {
        std::lock_guard lock(mutex);
        done = true;
    }
    shown.notify_one();
    // The watcher uses the locals above by reference, so it must end before they do.
    watcher.join();
    // A killed box's answer is not the user's, so the quit answer replaces it.
    return QuitSignalled() ? quitAnswer : answer;
}

int ShowMessageBox(const std::string& caption, const std::string& text, int type) {
    if (MessageBoxHandler handler = g_handler.load()) return handler(caption, text, type);
    std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
    return (type & 0xF) == MB_YESNO ? IDYES : IDOK;
}

void SetMessageBoxHandler(MessageBoxHandler handler) { g_handler.store(handler); }

bool HasMessageBoxHandler() { return g_handler.load() != nullptr; }

}  // namespace tal::platform
