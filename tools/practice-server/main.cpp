// The practice server: serves the account, character and map stages on one
// loopback port until SIGINT or SIGTERM, then closes cleanly.
//   practice-server --store FILE [--port-file FILE] [--add-account-env VARIABLE]
//                   [--add-account NAME:PASSWORD] [--launch-token NAME:FILE] [--web-tokens DIR]
// --add-account-env takes NAME:PASSWORD from the environment, which only the
// owner can read; a password given as an argument is wiped from the process's
// arguments at once, but others may read it in the short time before.
#include "PracticeServer.h"

#include "foundation/SecureZero.h"
#include "platform/Fs.h"

#include <cctype>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }

int Usage() {
    std::fprintf(stderr,
                 "usage: practice-server --store FILE [--port-file FILE] [--add-account-env VARIABLE]\n"
                 "                       [--add-account NAME:PASSWORD]... [--launch-token NAME:FILE] [--web-tokens DIR]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    tal::practice::ServerOptions options;
    options.welcome = true;
    options.hermit = true;
    options.bookingNeighbours = true;
    std::string portFile;
    std::vector<std::string> newAccounts;
    newAccounts.reserve(static_cast<size_t>(argc));
    std::string launchToken;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) return Usage();
        std::string value = argv[++i];
        if (arg == "--store") options.storePath = value;
        else if (arg == "--port-file") portFile = value;
        else if (arg == "--launch-token") launchToken = value;
        else if (arg == "--web-tokens") options.webTokenDir = value;
        else if (arg == "--add-account") {
            newAccounts.push_back(value);
            tal::SecureZero(argv[i], std::strlen(argv[i]));
            tal::SecureZero(value.data(), value.size());
        } else if (arg == "--add-account-env") {
            char* entry = std::getenv(value.c_str());
            if (!entry) return Usage();
            newAccounts.emplace_back(entry);  // reserved beforehand: no copy left behind by growth
            // Children (none now) and later readers of the environment see nothing.
            tal::SecureZero(entry, std::strlen(entry));
            ::unsetenv(value.c_str());
        } else return Usage();
    }
    if (options.storePath.empty()) return Usage();
    tal::practice::PracticeServer server;
    std::string error;
    if (!server.Start(options, error)) {
        std::fprintf(stderr, "practice-server: %s\n", error.c_str());
        return 1;
    }
    for (std::string& entry : newAccounts) {
        const size_t colon = entry.find(':');
        if (colon == std::string::npos) return Usage();
        // An existing account keeps its password; a new one gets a first
        // character named after it, so it can play before any typing.
        const std::string name = entry.substr(0, colon);
        if (server.Store().AddAccount(name, entry.substr(colon + 1), 1)) {
            tal::net::CharMake first;
            first.name = name;
            first.name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(first.name[0])));
            first.stats = {5, 5, 5, 5, 5, 5};
            tal::net::CharacterRecord made;
            const uint32_t accountId = server.Store().CheckAccountName(name)->accountId;
            // The account from several servers arrives with more characters than one keeps.
            if (name == tal::practice::AccountStore::kMergingAccount)
                server.Store().AddMergedCharacters(accountId, 13);
            else
                server.Store().MakeCharacter(accountId, first, made);
            // The invented keypad account is asked for its second password after the list.
            if (name == tal::practice::AccountStore::kSecondPwdAccount)
                server.Store().SetSecondPassword(accountId, tal::practice::AccountStore::kSecondPwdDigits);
            if (!server.Store().Save(error)) {
                std::fprintf(stderr, "practice-server: %s\n", error.c_str());
                return 1;
            }
        }
        tal::SecureZero(entry.data(), entry.size());
    }
    if (!portFile.empty() && !tal::platform::WriteFileAtomically(portFile, std::to_string(server.Port()) + "\n")) {
        std::fprintf(stderr, "practice-server: cannot write %s\n", portFile.c_str());
        return 1;
    }
    if (!launchToken.empty()) {
        // A one-time login for a launcher (./run.sh): the file is the owner's alone.
        const size_t colon = launchToken.find(':');
        const std::string token = colon == std::string::npos ? "" : server.IssueLaunchToken(launchToken.substr(0, colon));
        const std::string file = colon == std::string::npos ? "" : launchToken.substr(colon + 1);
        // Made afresh, never through a link planted where it goes.
        if (!token.empty()) ::unlink(file.c_str());
        const int fd = token.empty() ? -1 : ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 || ::write(fd, token.data(), token.size()) != static_cast<ssize_t>(token.size())) {
            std::fprintf(stderr, "practice-server: no launch token written to %s\n", file.c_str());
            if (fd >= 0) ::close(fd);
            return 1;
        }
        ::close(fd);
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    std::signal(SIGPIPE, SIG_IGN);
    std::fprintf(stderr, "practice-server: listening on 127.0.0.1:%u\n", server.Port());
    while (!g_stop) server.Step(100);
    server.Stop();
    std::fprintf(stderr, "practice-server: closed\n");
    return 0;
}
