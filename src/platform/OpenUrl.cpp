/*
 * Checks that an address is plain http or https, then hands it to the installed starter or else to
 * xdg-open, run as a child process that a detached thread waits for. The check comes first on both
 * paths, so a starter receives just addresses that passed it.
 */
#include "platform/OpenUrl.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <thread>

extern char** environ;

namespace tal::platform {

namespace {

std::function<bool(const std::string&)>& Starter() {
    static std::function<bool(const std::string&)> starter;
    return starter;
}

}  // namespace

void SetWebPageStarter(std::function<bool(const std::string&)> starter) { Starter() = std::move(starter); }

bool IsWebAddress(const std::string& address) {
    auto startsWith = [&address](const char* prefix) {
        size_t i = 0;
        for (; prefix[i]; ++i)
            if (i >= address.size() || std::tolower(static_cast<unsigned char>(address[i])) != prefix[i]) return false;
        return i < address.size();  // something after the scheme
    };
    if (!startsWith("http://") && !startsWith("https://")) return false;
    for (unsigned char c : address)
        if (c <= 0x20 || c == 0x7F) return false;
    return true;
}

bool OpenWebPage(const std::string& address) {
    if (!IsWebAddress(address)) return false;
    if (Starter()) return Starter()(address);
    std::string program = "xdg-open";
    std::string argument = address;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
    // Reaped in the background, so that its end leaves no zombie behind.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
}

}  // namespace tal::platform
