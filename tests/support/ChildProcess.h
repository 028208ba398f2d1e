#pragma once
// Runs code in a forked child process and waits for it to end, for tests of
// things that end the process (crashes, signal handlers).
#include <functional>
#include <string>
#include <vector>

namespace tal::test {

struct ChildEnd {
    bool signalled = false;  // ended by a signal
    int signal = 0;          // which one, when signalled
    int exitCode = -1;       // the exit code, when not signalled
};

// The child runs body with core files switched off and exits with 0 when body
// returns. The parent waits for it (no time-out: the child must end).
ChildEnd RunInChild(const std::function<void()>& body);

// Names of the crash report files ("crashlog(...)") in the working folder.
std::vector<std::string> CrashFiles();
// A whole file as bytes ("" when it cannot be read).
std::string ReadWholeFile(const std::string& name);

}  // namespace tal::test
