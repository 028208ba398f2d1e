#pragma once
// The chat: a line said on the map reaches the others (a room's talk stays in
// the room), unless it is a practice word. The words of one packet family
// play its scenario (PracticeScenarioWords.h); the words here reach into the
// map itself (the speaker's guild, the others in sight, the map change), one
// row each, tried in order.
#include "PracticeServer.h"

#include <string>
#include <vector>

namespace tal::practice {

// A line a player on the map said, without the speaker's name.
struct ChatLine {
    PracticeServer& server;
    PracticeServer::Client& client;
    const std::string& line;
};

struct ChatWord {
    const char* word;  // as the player says it; the row may take a few forms of it
    // Answers the line when it is the row's word and the speaker may say it
    // there; false: the line is not the row's, the next row tries.
    bool (*answer)(const ChatLine& said);
    // The other words the row answers besides its own (docs/practice-server.md lists them all).
    std::vector<const char*> otherWords = {};
};

// Every word, in the order the rows are tried.
const std::vector<ChatWord>& ChatWords();

}  // namespace tal::practice
