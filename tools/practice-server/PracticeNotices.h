#pragma once
// The practice server's notices: the welcome line at each arrival, whispers
// between players on the map, and the "!warp" chat word that moves the
// speaker with a flagged map change, and the "!fall" word that kills it.
#include "network/NoticePackets.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tal::practice {

// Where "!warp" leads on the practice map.
inline constexpr int kWarpX = 36, kWarpY = 40;
// Where "!navi" guides the speaker: a cell of the second map.
inline constexpr int kNaviGoalX = 28, kNaviGoalY = 24;

std::string WelcomeText(const std::string& characterName);
std::vector<uint8_t> WelcomeLine(const std::string& characterName);
// The chat line (without the speaker's prefix) that asks for a warp.
bool IsWarpWord(const std::string& line);
std::vector<uint8_t> WarpTo(const std::string& mapName);
// The chat line that asks the server to start a navigation, and that
// navigation (0x08E2): to a cell of the map, option digits 0, shown.
bool IsNaviWord(const std::string& line);
std::vector<uint8_t> NaviTo(const std::string& mapName, int x, int y);
// The chat line that makes the speaker fall where it stands, to practise
// what follows a death.
bool IsFallWord(const std::string& line);
// The chat line that gets a fallen speaker up where it fell ("!rise"), as a
// friend's revival would, and what the map is told of it (0x0148).
bool IsRiseWord(const std::string& line);
inline constexpr uint16_t kActorRisen = 0x0148;
std::vector<uint8_t> BuildActorRisen(uint32_t accountId);

// A whisper of sender: the packet for the named player, or, when nobody of
// that name is on the map, the server line that tells the sender so.
std::vector<uint8_t> WhisperFor(const std::string& sender, const tal::net::WhisperRequest& request);
std::string NobodyText(const std::string& name);
std::vector<uint8_t> NobodyToWhisper(const std::string& name);

}  // namespace tal::practice
