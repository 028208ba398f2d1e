// The clan record: its description, member counts, leaving it, clan chat.
#include "actor/CPlayer.h"
#include "mode/game/CGameMode.h"
#include "mode/game/packets/PacketTable.h"
#include "mode/game/packets/SocialPackets.h"
#include "script/CClanInfoMgr.h"
#include "ui/controls/text/MannerFilter.h"
#include "ui/framework/UIWindowMgr.h"
#include "world/CWorld.h"

#include <string>
#include <vector>

namespace tal::packets {
namespace {

// Copies what the server says about the player's clan into the shared CClanInfoMgr and has the
// window manager refresh window 237 after a change. Chat lines are not stored: they are masked and
// go straight to the chat output unless the manager's m_chatOff is set. Leaving also resets the
// clan values on the player object, if there is one.
constexpr int kClanInfoHeader = 74;
// The chat handler starts reading here, so the bytes between the length and the text are not used.
constexpr int kClanChatHeader = 28;
constexpr size_t kClanNameBytes = 24;
constexpr size_t kClanMapBytes = 16;
constexpr int kClanChatMaxText = 220;
constexpr uint32_t kClanChatColour = 0x00B4B4FF;
constexpr int kClanChatKind = 20;

// 0x098A.
bool OnClanInfo(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 4);
    const int32_t clanId = r.I32();
    const std::string clanName = r.FixedString(kClanNameBytes);
    const std::string masterName = r.FixedString(kClanNameBytes);
    const std::string mapName = r.FixedString(kClanMapBytes);
    const int alliedCount = r.U8();
    const int antagonistCount = r.U8();
    if (!r.Ok()) return false;
    // Each name is read by its length: a field without terminator stops at its end.
    std::vector<std::string> allies, antagonists;
    // Both groups arrive as one run of names, allies first: with counts 2 and 1, names 0 and 1 are
    // allies and name 2 an antagonist. A list that ends early keeps the names read so far.
    for (int i = 0; i < alliedCount + antagonistCount; ++i) {
        std::string name = r.FixedString(kClanNameBytes);
        if (!r.Ok()) break;
        (i < alliedCount ? allies : antagonists).push_back(std::move(name));
    }
    CClanInfoMgr* clan = CClanInfoMgr::GetInstance();
    if (!clan) return true;
    clan->SetClanInfo(clanId, clanName, masterName, mapName, allies, antagonists);
    UIWindowMgr::GetInstance().RefreshWindow237();
    return true;
}

// 0x0988.
bool OnClanCounts(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint16_t first = r.U16();
    const uint16_t second = r.U16();
    if (!r.Ok()) return false;
    if (CClanInfoMgr* clan = CClanInfoMgr::GetInstance()) {
        clan->m_memberCount = first;
        clan->m_secondCount = second;
    }
    UIWindowMgr::GetInstance().RefreshWindow237();
    return true;
}

// 0x0989.
bool OnClanLeft(CGameMode& mode, const uint8_t*, int length, int) {
    // Only the packet id has to be present, as nothing else is read.
    if (length < 2) return false;
    if (CClanInfoMgr* clan = CClanInfoMgr::GetInstance()) clan->Clear();
    // The world or the player may not exist; the clan record is cleared either way.
    if (CPlayer* player = mode.world ? mode.world->GetPlayer() : nullptr) player->SetClanInfo(0, 0);
    UIWindowMgr::GetInstance().RefreshWindow237();
    return true;
}

// 0x098E.
bool OnClanChat(CGameMode&, const uint8_t* packet, int length, int) {
    if (length < kClanChatHeader) return false;
    // Longer text is dropped whole, yet the packet counts as handled. A length of 248 gives 220
    // bytes, which pass and are then cut to 219.
    if (length - kClanChatHeader > kClanChatMaxText) return true;
    ByteReader r = ReaderAt(packet, length, kClanChatHeader);
    // Ends at the buffer's last byte like the 220-byte copy it is shown from.
    std::string text = r.FixedString(static_cast<size_t>(length - kClanChatHeader)).substr(0, kClanChatMaxText - 1);
    if (!r.Ok()) return false;
    // Masks the text in place, so it must run before the line is sent.
    CMannerFilter::GetInstance().MaskIfForbidden(text);
    if (CClanInfoMgr::Get().m_chatOff) return true;
    UIWindowMgr::GetInstance().SendMsg(1, text, kClanChatColour, kClanChatKind);
    return true;
}

}  // namespace

void AddClanPacketHandlers(PacketTable& table) {
    table.Add(0x098A, OnClanInfo);
    table.Add(0x0988, OnClanCounts);
    table.Add(0x0989, OnClanLeft);
    table.Add(0x098E, OnClanChat);
}

}  // namespace tal::packets
