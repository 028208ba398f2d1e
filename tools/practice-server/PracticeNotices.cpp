/*
 * Recognises a few chat words and builds the packets and lines that go with them. Everything here
 * is a plain function of its arguments with no state kept, so deciding when to send, and to whom,
 * is left to the caller. The word tests compare the whole line: "!warp " with a trailing space is
 * not a warp.
 */
#include "PracticeNotices.h"

#include "foundation/ByteWriter.h"
#include "network/GamePackets.h"

namespace tal::practice {

std::string WelcomeText(const std::string& characterName) {
    return "Welcome to the Practice Meadow, " + characterName +
           ". Say !warp to be sent across it, !navi to be guided to the vale beyond the gate, or !fall to "
           "practise a death.";
}

std::vector<uint8_t> WelcomeLine(const std::string& characterName) {
    return tal::net::BuildServerText(WelcomeText(characterName));
}

bool IsWarpWord(const std::string& line) { return line == "!warp"; }

bool IsFallWord(const std::string& line) { return line == "!fall"; }

bool IsRiseWord(const std::string& line) { return line == "!rise"; }

std::vector<uint8_t> BuildActorRisen(uint32_t accountId) {
    tal::ByteWriter w;
    w.U16(kActorRisen);
    w.U32(accountId);
    w.U16(0);
    return w.Bytes();
}

bool IsNaviWord(const std::string& line) { return line == "!navi"; }

std::vector<uint8_t> NaviTo(const std::string& mapName, int x, int y) {
    tal::ByteWriter w;
    w.U16(0x08E2);
    w.U8(0);  // a map cell
    w.U8(0);  // no paid transfers, scrolls or airships
    w.U8(0);  // the window opens
    // The map name goes in without ".gat", unlike in WarpTo. The cell is narrowed to 16 bits
    // below, so it must fit in that range.
    w.FixedString(mapName, 16);
    w.I16(static_cast<int16_t>(x));
    w.I16(static_cast<int16_t>(y));
    w.I16(0);
    return w.Bytes();
}

// Takes the bare map name and adds ".gat" itself; the arrival cell is fixed at 36, 40.
std::vector<uint8_t> WarpTo(const std::string& mapName) {
    return tal::net::BuildFlaggedMapChange(mapName + ".gat", kWarpX, kWarpY);
}

std::vector<uint8_t> WhisperFor(const std::string& sender, const tal::net::WhisperRequest& request) {
    // Text beyond kMaxChatText is cut off, not refused.
    return tal::net::BuildWhisperReceived({sender, 0, request.text.substr(0, tal::net::kMaxChatText)});
}

std::string NobodyText(const std::string& name) { return "Nobody called " + name + " is on the meadow."; }

std::vector<uint8_t> NobodyToWhisper(const std::string& name) { return tal::net::BuildServerText(NobodyText(name)); }

}  // namespace tal::practice
