#pragma once
// The practice meadow's hermit: he whispers to each arrival, and answers
// every whisper sent to him, so that a player alone on the server has a
// conversation to hold in a whisper window.
#include <cstdint>
#include <string>
#include <vector>

namespace tal::practice {

inline constexpr const char* kHermitName = "Odalric Venn";

std::string HermitGreeting();
std::string HermitAnswer(const std::string& heard);
// A whisper from the hermit (0x0097).
std::vector<uint8_t> HermitWhisper(const std::string& text);

}  // namespace tal::practice
