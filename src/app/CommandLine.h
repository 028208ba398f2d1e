#pragma once
// The words of the command line: the launcher passes a launch word, its
// token and server kind, and the player may ask for a replay. The launch
// token is a secret: it is never logged, and it is cleared when the program
// ends.
#include <string>

struct LaunchArguments {
    bool replay = false;              // "Replay": play a replay instead of connecting
    bool launchWordFound = false;     // one of the launch words occurs
    bool testServerWord = false;      // the launch word of the test server occurs
    bool launcherTokenPresent = false;
    std::string launcherToken;        // 499 bytes at most
    std::string launcherAccount;      // 23 bytes at most
    char launcherMark = 0;
    std::string serverKindWord;       // 23 bytes at most
    bool pcFlag = false;              // "pc" anywhere: the login's client type + 10
    bool accountFile = false;         // "/account:<file>"
    std::string clientInfoFile = "clientinfo.xml";
    bool packageLog = false;          // "/packagelog": opened packages are logged to files

    LaunchArguments() = default;
    LaunchArguments(const LaunchArguments&) = default;
    LaunchArguments& operator=(const LaunchArguments&) = default;
    ~LaunchArguments();
    void ClearToken();
};

// The launch words the launcher passes (a digit, two or three small letters
// and the same digit); the last marks the test server.
inline constexpr const char* kLaunchWords[6] = {"1tal1", "2ven2", "3mar3", "5ko5", "6nor6", "4qa4"};

// Every word is found by a plain, case-sensitive substring search of the
// whole command line.
LaunchArguments ParseCommandLine(const std::string& commandLine);
// argv[1..] joined by blanks, as the one command-line text the words are found in.
std::string JoinArguments(int argc, char** argv);

// The program's own arguments, set once at start-up.
LaunchArguments& GetLaunchArguments();
