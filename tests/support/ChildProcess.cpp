#include "support/ChildProcess.h"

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
        body();
        ::_exit(0);
    }
    int status = 0;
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

}  // namespace tal::test
