#pragma once
// The chat command table and the three short lists of the command-list
// window, filled once at start-up by CGameState::BuildChatCommandTable.
#include <string>
#include <vector>

// Command number of a word that is no command; 0 stands for a plain chat line.
inline constexpr int kChatNoCommand = 3;

struct ChatCommandEntry {
    std::string text;
    int id = 0;
    std::string key;  // the text lowered as a typed command word is
};

struct WindowShortcut {
    std::string label;
    int key = 0;  // character code of the key letter
};
