/*
 * Forks the test process, lets the child run a function, and turns the wait status into a
 * ChildEnd. The other functions gather what a crashed child left in the working folder, which it
 * shares with the parent.
 */
#include "support/ChildProcess.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <cerrno>
#include <cstdio>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tal::test {

ChildEnd RunInChild(const std::function<void()>& body) {
    std::fflush(nullptr);  // nothing buffered is written twice
    pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        // _exit skips exit handlers and static destructors, which the child inherited from the
        // test process and must not run a second time.
        body();
        ::_exit(0);
    }
    int status = 0;
    // A signal caught by the parent can interrupt the wait with EINTR, so only other errors count
    // as failures.
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR) throw std::runtime_error("waitpid failed");
    ChildEnd end;
    if (WIFSIGNALED(status)) {
        end.signalled = true;
        end.signal = WTERMSIG(status);
    } else if (WIFEXITED(status)) {
        end.exitCode = WEXITSTATUS(status);
    }
    return end;
}

std::vector<std::string> CrashFiles() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::current_path()))
        if (entry.path().filename().string().rfind("crashlog(", 0) == 0) names.push_back(entry.path().filename().string());
    return names;
}

std::string ReadWholeFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace tal::test
