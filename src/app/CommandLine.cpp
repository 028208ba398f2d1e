/*
 * Turns the joined command line into one LaunchArguments record by searching the text for words,
 * not by splitting it into arguments. The launcher's fields after "-t:" are read by position, each
 * starting where the one before it ended. GetLaunchArguments hands out one shared record that
 * holds defaults until the caller fills it.
 */
#include "app/CommandLine.h"

#include "foundation/SecureZero.h"

#include <string_view>

namespace {

constexpr size_t kTokenLimit = 499;
constexpr size_t kWordLimit = 23;

size_t WordEnd(std::string_view text, size_t from) {
    const size_t end = text.find(' ', from);
    return end == std::string_view::npos ? text.size() : end;
}

std::string Cut(std::string_view text, size_t limit) { return std::string(text.substr(0, limit)); }

}  // namespace

LaunchArguments::~LaunchArguments() { ClearToken(); }

void LaunchArguments::ClearToken() {
    // clear() only sets the length to zero, so the bytes are wiped first, while size() still
    // covers them.
    if (!launcherToken.empty()) tal::SecureZero(launcherToken.data(), launcherToken.size());
    launcherToken.clear();
}

LaunchArguments ParseCommandLine(const std::string& commandLine) {
    const std::string_view line = commandLine;
    LaunchArguments args;
    args.replay = line.find("Replay") != std::string_view::npos;
    for (const char* word : kLaunchWords)
        if (line.find(word) != std::string_view::npos) args.launchWordFound = true;
    args.testServerWord = line.find(kLaunchWords[5]) != std::string_view::npos;
    // This word is provisional: a server kind field after the token replaces it below.
    if (line.find("1qm1") != std::string_view::npos) args.serverKindWord = args.testServerWord ? "QmQuarin" : "Dev";

    const size_t t = line.find("-t:");
    if (t != std::string_view::npos && !args.replay) {
        // In "-t:abc joe 1 Dev" the token starts at 3, tokenEnd is 6, the account runs from 7 to
        // 9, accountEnd is 10, the mark is at 11 and the server kind starts at 13.
        const size_t tokenStart = t + 3;
        const size_t tokenEnd = WordEnd(line, tokenStart);
        args.launcherToken = Cut(line.substr(tokenStart, tokenEnd - tokenStart), kTokenLimit);
        args.launcherTokenPresent = true;
        // The fields after the token are optional: missing ones stay empty.
        if (tokenEnd < line.size()) {
            const size_t accountStart = tokenEnd + 1;
            const size_t accountEnd = WordEnd(line, accountStart);
            args.launcherAccount = Cut(line.substr(accountStart, accountEnd - accountStart), kWordLimit);
            if (accountEnd + 1 < line.size()) {
                args.launcherMark = line[accountEnd + 1];
                // The character after the mark is a separator.
                if (accountEnd + 3 <= line.size()) args.serverKindWord = Cut(line.substr(accountEnd + 3), kWordLimit);
            }
        }
    }
    args.pcFlag = line.find("pc") != std::string_view::npos;
    args.packageLog = line.find("/packagelog") != std::string_view::npos;
    const size_t account = line.find("/account:");
    if (account != std::string_view::npos) {
        const size_t start = account + 9;
        size_t end = line.find_first_of(" \t", start);
        if (end == std::string_view::npos) end = line.size();
        // An empty name leaves clientInfoFile at its default and accountFile false.
        if (end > start) {
            args.clientInfoFile = std::string(line.substr(start, end - start));
            args.accountFile = true;
        }
    }
    return args;
}

std::string JoinArguments(int argc, char** argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) line += ' ';
        line += argv[i];
    }
    return line;
}

LaunchArguments& GetLaunchArguments() {
    static LaunchArguments args;
    return args;
}
