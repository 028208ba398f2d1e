// The NPC conversation and warp-list packets: they fill the say, menu and
// input windows and the warp choice. Texts come from the server: each is
// bounded before it reaches a window.
#include "foundation/ByteReader.h"
#include "foundation/Log.h"
#include "gamestate/GameStateHost.h"
#include "mode/game/CGameMode.h"
#include "mode/game/packets/PacketTable.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"
#include "world/CWorld.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace tal::packets {
namespace {

constexpr int kNpcSayWindow = 16;
constexpr int kNpcMenuWindow = 17;
constexpr int kNpcNumberWindow = 56;
constexpr int kNpcTextWindow = 100;
constexpr int kNpcWindow226 = 226;
constexpr int kNpcTextHeader = 8;
constexpr int kNpcServicePrefixed = 10;
// The character set number of language 31, written before each text of that service.
constexpr int kNpcPrefixCharset = 162;
constexpr size_t kNpcMaxText = 2050;
constexpr size_t kNpcMaxMenu = 2047;
constexpr int kNpcWarpNameBytes = 16;
constexpr int kNpcWarpNames011C = 4;
constexpr int kNpcWarpHeader0ABE = 6;

UIWindowMgr& NpcWindows() { return UIWindowMgr::GetInstance(); }

void NpcToOpenWindow(int id, int msg, intptr_t a = 0, intptr_t b = 0) {
    if (UIWindow* window = NpcWindows().GetWindow(id)) window->SendMsg(nullptr, msg, a, b);
}

UIWindow* NpcMake(int id) { return NpcWindows().MakeWindow(id); }

// The text after the header, up to a zero byte or the packet's end.
std::string NpcTextAfter(const uint8_t* packet, int length, int header) {
    if (length <= header) return {};
    const char* text = reinterpret_cast<const char*>(packet + header);
    const size_t size = static_cast<size_t>(length - header);
    const void* end = std::memchr(text, 0, size);
    return std::string(text, end ? static_cast<size_t>(static_cast<const char*>(end) - text) : size);
}

bool NpcInWorld(CGameMode& mode, uint32_t npcId) { return mode.world && mode.world->GetActorByAID(npcId); }

// 0x00B4: a page of the NPC's text.
bool OnNpcText(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 4);
    const uint32_t npcId = r.U32();
    if (!r.Ok()) return false;
    std::string text = NpcTextAfter(packet, length, kNpcTextHeader);
    if (GetGameStateHost().GetServiceType() == kNpcServicePrefixed) {
        char prefix[8];
        std::snprintf(prefix, sizeof prefix, "|%02x", kNpcPrefixCharset);
        text.insert(0, prefix);
    }
    if (text.size() > kNpcMaxText) {
        Logf("NPC %u: a text of %zu bytes refused", npcId, text.size());
        return true;
    }
    mode.interactionFlag = 1;
    mode.interactionNpcId = npcId;
    if (UIWindow* say = NpcMake(kNpcSayWindow))
        say->SendMsg(nullptr, 26, reinterpret_cast<intptr_t>(text.c_str()), static_cast<intptr_t>(npcId));
    return true;
}

// 0x00B5: the page waits for "next".
bool OnNpcNext(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint32_t npcId = r.U32();
    if (!r.Ok()) return false;
    mode.interactionFlag = 1;
    mode.interactionNpcId = npcId;
    if (UIWindow* say = NpcMake(kNpcSayWindow)) say->SendMsg(nullptr, 25);
    return true;
}

// 0x00B6: the conversation ends with "close".
bool OnNpcClose(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint32_t npcId = r.U32();
    if (!r.Ok()) return false;
    if (UIWindow* say = NpcWindows().GetWindow(kNpcSayWindow)) {
        say->SendMsg(nullptr, 32);
        say->SendMsg(nullptr, 63);
        return true;
    }
    mode.interactionFlag = 0;
    mode.interactionNpcId = npcId;
    for (int id : {kNpcSayWindow, kNpcMenuWindow, kNpcWindow226}) NpcWindows().DeleteWindow(id);
    return true;
}

// 0x00B7: a menu, its items parted by ':'; runs of ':' part once, and
// nothing stands before the first or after the last.
bool OnNpcMenu(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 4);
    const uint32_t npcId = r.U32();
    if (!r.Ok()) return false;
    const std::string menu = NpcTextAfter(packet, length, kNpcTextHeader);
    if (menu.size() > kNpcMaxMenu) {
        Logf("NPC %u: a menu of %zu bytes refused", npcId, menu.size());
        return true;
    }
    mode.interactionFlag = 1;
    NpcWindows().DeleteWindow(kNpcMenuWindow);
    UIWindow* window = NpcMake(kNpcMenuWindow);
    if (!window) return true;
    size_t at = 0;
    while (at < menu.size()) {
        const size_t stop = menu.find(':', at);
        const size_t end = stop == std::string::npos ? menu.size() : stop;
        if (end > at) {
            const std::string item = menu.substr(at, end - at);
            window->SendMsg(nullptr, 27, reinterpret_cast<intptr_t>(item.c_str()));
        }
        at = end + 1;
    }
    window->SendMsg(nullptr, 28, static_cast<intptr_t>(npcId));
    NpcToOpenWindow(kNpcSayWindow, 32);
    return true;
}

// 0x08D6: the say window's text is cleared.
bool OnNpcClearText(CGameMode&, const uint8_t*, int length, int) {
    if (length < 6) return false;
    NpcToOpenWindow(kNpcSayWindow, 75);
    return true;
}

// 0x0142: the NPC asks for a number.
bool OnNpcNumberInput(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint32_t npcId = r.U32();
    if (!r.Ok()) return false;
    if (!NpcInWorld(mode, npcId)) return true;
    if (UIWindow* window = NpcMake(kNpcNumberWindow)) window->SendMsg(nullptr, 28, static_cast<intptr_t>(npcId));
    return true;
}

// 0x01D4: the NPC (or, with id 0, the server) asks for a line of text.
bool OnNpcTextInput(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint32_t npcId = r.U32();
    if (!r.Ok()) return false;
    if (npcId != 0 && !NpcInWorld(mode, npcId)) return true;
    if (UIWindow* window = NpcMake(kNpcTextWindow)) window->SendMsg(nullptr, 28, static_cast<intptr_t>(npcId));
    return true;
}

// 0x011C: four places of 16 bytes. A name that fills its field has no zero:
// it is read no further than its 16 bytes.
bool OnNpcWarpList(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const int skillId = r.U16();
    std::vector<std::string> names;
    for (int i = 0; i < kNpcWarpNames011C; ++i) names.push_back(r.FixedString(kNpcWarpNameBytes));
    if (!r.Ok()) return false;
    mode.ShowWarpChoice(skillId, names);
    return true;
}

// 0x0ABE: any number of places of 16 bytes, each cut to 15.
bool OnNpcWarpListWide(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 4);
    const int skillId = r.U16();
    if (!r.Ok()) return false;
    std::vector<std::string> names;
    const int count = RecordCount(length, kNpcWarpHeader0ABE, kNpcWarpNameBytes);
    for (int i = 0; i < count; ++i) {
        ByteReader entry =
            ReaderAt(packet, length, kNpcWarpHeader0ABE + static_cast<size_t>(i) * kNpcWarpNameBytes);
        names.push_back(entry.FixedString(kNpcWarpNameBytes - 1));
    }
    mode.ShowWarpChoice(skillId, names);
    return true;
}

}  // namespace

void AddNpcDialogHandlers(PacketTable& table) {
    table.Add(0x00B4, OnNpcText);
    table.Add(0x00B5, OnNpcNext);
    table.Add(0x00B6, OnNpcClose);
    table.Add(0x00B7, OnNpcMenu);
    table.Add(0x08D6, OnNpcClearText);
    table.Add(0x0142, OnNpcNumberInput);
    table.Add(0x01D4, OnNpcTextInput);
    table.Add(0x011C, OnNpcWarpList);
    table.Add(0x0ABE, OnNpcWarpListWide);
}

}  // namespace tal::packets
