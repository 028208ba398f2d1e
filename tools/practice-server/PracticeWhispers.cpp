#include "PracticeWhispers.h"

#include "network/GamePackets.h"
#include "network/NoticePackets.h"

namespace tal::practice {

std::string HermitGreeting() { return "Psst. Over here, by the old mill. Whisper back if you can hear me."; }

std::string HermitAnswer(const std::string& heard) {
    const std::string echo = heard.substr(0, 120);
    return "\"" + echo + "\", you say? The wind carries words far on this meadow.";
}

std::vector<uint8_t> HermitWhisper(const std::string& text) {
    return tal::net::BuildWhisperReceived({kHermitName, 0, text.substr(0, tal::net::kMaxChatText)});
}

}  // namespace tal::practice
