// Small notices: balloon texts, sounds, party experience sharing and marks,
// cut-in images, dialog windows, the quit answer, whispers, user counts and
// the server's own chat lines.
#include "actor/CPlayer.h"
#include "app/CSoundMgr.h"
#include "foundation/MessageFormat.h"
#include "gamestate/CGameState.h"
#include "gamestate/NoticeSettings.h"
#include "gamestate/GameStateHost.h"
#include "mode/game/CGameMode.h"
#include "mode/game/packets/PacketTable.h"
#include "mode/login/LoginWindows.h"
#include "network/CConnection.h"
#include "network/NoticePackets.h"
#include "platform/Clock.h"
#include "script/MsgStr.h"
#include "script/ItemInfo.h"
#include "ui/controls/UIBalloonText.h"
#include "ui/controls/text/MannerFilter.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"
#include "world/CWorld.h"

#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace tal::packets {
namespace {

// Turns the server's small notice packets into chat lines, balloon text, sounds, window messages
// and calls on the game mode. AddNoticePacketHandlers enters the handlers in the packet table and
// is the one function here that other files can reach. A handler that has a payload reads it or
// checks its length first, and answers false for a short packet before it has changed anything. It
// answers true once the packet is taken, even if there is nothing to show. What lasts between
// packets lives elsewhere: the sharing option in the settings and game state, marks and repeating
// sounds in the mode.
constexpr uint32_t kNoticeYellow = 0x00FFFF;
// These colours keep red in the low byte and blue in the third, so 0x0000FF is red and 0x00FFFF is
// red plus green. Values written in RRGGBB order would come out with red and blue swapped.
constexpr uint32_t kNoticeRed = 0x0000FF;
constexpr uint32_t kNoticeCyan = 0xFFFF00;
constexpr int kNoticeNameBytes = 24;
constexpr int kNoticeBalloonWrap = 72;
constexpr int kNoticeBalloonFont = 14;
constexpr int kNoticeBalloonTop = 51;
constexpr uint32_t kNoticeBalloonColour = 0xFFC8C8;
constexpr int kNoticeBalloonEffect = 543;
constexpr int kNoticeBalloonEffectKind30 = 432;
// "effect\T_" and two letters of the service's code page.
constexpr const char* kNoticeBalloonSound = "effect\\T_\xC7\xC7\xB8\xB5.wav";
constexpr int kNoticeSoundVolume = 250;
constexpr int kNoticeSoundRange = 40;
constexpr int kNoticeServiceWithCountNames = 3;

UIWindowMgr& NoticeWindows() { return UIWindowMgr::GetInstance(); }

void NoticeLine(const std::string& text, uint32_t colour, int channel = 0) {
    NoticeWindows().SendMsg(1, text, colour, channel);
}

// Reaches only a window that GetWindow finds and never makes one; with none found the message is
// dropped.
void NoticeToWindow(int windowId, int message, intptr_t a = 0, intptr_t b = 0) {
    if (UIWindow* window = NoticeWindows().GetWindow(windowId)) window->SendMsg(nullptr, message, a, b);
}

// The bytes from offset to the packet's end, up to a terminating zero.
std::string NoticeTail(const uint8_t* packet, int length, int offset) {
    // This test also guards the cast below: a negative length - offset would become a huge size_t
    // and memchr would run past the packet.
    if (length <= offset) return {};
    const char* text = reinterpret_cast<const char*>(packet + offset);
    const size_t size = static_cast<size_t>(length - offset);
    const void* end = std::memchr(text, 0, size);
    // With no zero among the remaining bytes all of them are text, so a 40-byte packet read from
    // offset 32 gives at most 8 characters.
    return std::string(text, end ? static_cast<const char*>(end) - text : size);
}

// Takes the text by value because the filter masks it in place; the caller's own string stays as
// it was.
std::string NoticeFiltered(std::string text) {
    CMannerFilter::GetInstance().MaskIfForbidden(text);
    return text;
}

// Null while the mode has no world, so callers test the result before they use it.
CPlayer* NoticePlayer(CGameMode& mode) { return mode.world ? mode.world->GetPlayer() : nullptr; }

void NoticePlay(const std::string& file, float dx, float dy, float dz) {
    if (CSoundMgr* sound = CSoundMgr::GetInstance())
        sound->PlayWave(file.c_str(), dx, dy, dz, kNoticeSoundVolume, kNoticeSoundRange, 1.0f);
}

// The message of kinds 0, 1, 10 and 11 by the index 0..2; an index beyond
// them shows the name alone.
std::string NoticeIndexedText(int first, int index, const std::string& playerName, const std::string& name) {
    // The message groups lie side by side, 837 to 839 for kind 0 and 840 to 842 for kind 1. An
    // index of 3 let through here would therefore pick the next kind's message.
    if (index < 0 || index > 2) return name;
    return tal::FormatMessageText(MsgStr(first + index), {playerName, name});
}

// 0x020E: a line over the top of the screen.
bool OnNoticeBalloon(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    std::string name = NoticeFiltered(r.FixedString(kNoticeNameBytes));
    // The meaning depends on kind: a job for 10 and 11, an item id for 22, the number shown for
    // 40. The other kinds ignore it.
    const uint32_t value = r.U32();
    const int index = r.U8();
    const int kind = r.U8();
    if (!r.Ok()) return false;
    // The balloon is fetched before kind is looked at, so even an unknown kind gets it restyled
    // and moved into place below.
    auto* balloon = dynamic_cast<UITransBalloonText*>(mode.OpenBroadcastBalloon());
    if (!balloon) return true;
    const std::string playerName = GetGameState().GetCharName();
    int effect = 0;
    bool sound = false;
    std::string text;
    switch (kind) {
        case 0: text = NoticeIndexedText(837, index, playerName, name); break;
        case 1:
            text = NoticeIndexedText(840, index, playerName, name);
            effect = kNoticeBalloonEffect, sound = true;
            break;
        case 10:
        case 11:
            // The job name stands in only when the packet carries no name; a name that was sent
            // wins over value.
            if (name.empty()) name = GetGameState().GetJobName(static_cast<int>(value), -1);
            text = NoticeIndexedText(kind == 10 ? 843 : 846, index, playerName, name);
            // The comma keeps both assignments under the if. Split into two statements, the second
            // would give kind 10 the sound as well.
            if (kind == 11) effect = kNoticeBalloonEffect, sound = true;
            break;
        case 20:
            // Here index is a number printed in the message, not a choice among three texts, so it
            // has no 0..2 limit.
            text = tal::FormatMessageText(MsgStr(927), {name, index});
            effect = kNoticeBalloonEffect;
            break;
        case 21:
            text = tal::FormatMessageText(MsgStr(1190), {name});
            effect = kNoticeBalloonEffect;
            break;
        case 22: {
            ItemInfo item;
            item.SetItemId(static_cast<int32_t>(value));
            item.identified = 1;
            text = tal::FormatMessageText(MsgStr(1265), {item.GetDisplayName()});
            effect = kNoticeBalloonEffect;
            break;
        }
        case 30:
            text = MsgStr(1033);
            effect = kNoticeBalloonEffectKind30;
            break;
        // Widening the unsigned value to 64 bits keeps numbers above 2147483647 positive in the
        // text.
        case 40: text = tal::FormatMessageText("Target HP : %d", {static_cast<int64_t>(value)}); break;
        default: break;  // the previous text stays
    }
    // The text can also be empty for a known kind, as when index is 3 and no name came; then too
    // the old text remains.
    if (!text.empty()) balloon->SetText(text, kNoticeBalloonWrap);
    balloon->SetFontHeight(kNoticeBalloonFont);
    UIWindowMgr& windows = NoticeWindows();
    // The width is read after the text and font are set, so the centring uses what those calls
    // leave. A balloon 200 wide starts 100 to the left of the centre point.
    balloon->Move(windows.CenterX640(320) - balloon->width / 2, kNoticeBalloonTop);
    balloon->textColour = kNoticeBalloonColour;
    if (sound) NoticePlay(kNoticeBalloonSound, 0.0f, -250.0f, 0.0f);
    // The effect needs a player to carry it; without one the balloon is still shown and the sound
    // still played.
    if (effect != 0)
        if (CPlayer* player = NoticePlayer(mode)) player->LaunchEffect(effect);
    return true;
}

// 0x01D3: a sound once, again every term, or no more.
bool OnNoticeSound(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const std::string file = r.FixedString(kNoticeNameBytes);
    // Act 0 plays once, 1 starts a repeat and 2 ends it. The term and actor id are read for all of
    // them, so a packet lacking those fields is refused even when the act would not use them.
    const int act = r.U8();
    const uint32_t term = r.U32();
    const uint32_t actorId = r.U32();
    if (!r.Ok()) return false;
    switch (act) {
        case 0: {
            // The offsets stay zero when the player or the actor is not found, so the sound still
            // plays. Otherwise they are player minus actor: 100 against 90 gives 10. The middle
            // coordinate is left out.
            float dx = 0.0f, dz = 0.0f;
            const CPlayer* player = NoticePlayer(mode);
            const CGameActor* actor = mode.world ? mode.world->GetActorByAID(actorId) : nullptr;
            if (player && actor) {
                dx = player->pos[0] - actor->pos[0];
                dz = player->pos[2] - actor->pos[2];
            }
            NoticePlay(file, dx, 0.0f, dz);
            break;
        }
        case 1:
            // The repeat is entered with the present time and the first playing is done right
            // here, with no offset from the actor. Removal in act 2 goes by file name alone.
            mode.AddRepeatingSound(file, actorId, term, tal::platform::TimeGetTime());
            NoticePlay(file, 0.0f, 0.0f, 0.0f);
            break;
        case 2: mode.RemoveRepeatingSound(file); break;
        default: break;
    }
    return true;
}

// 0x0101: how the party shares experience.
bool OnNoticePartyExpShare(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint32_t option = r.U32();
    if (!r.Ok()) return false;
    // The option is stored in both places before window 53 is told, so whatever that message reads
    // is already the new value.
    GetNoticeSettings().partyExpShare = static_cast<int32_t>(option);
    // The setting window reads the party's options from one place.
    GetGameState().m_partyLists.settings[0] = static_cast<int32_t>(option);
    NoticeToWindow(53, 60);
    NoticeWindows().SendMsg(3);
    std::string text;
    // Options 0 and 1 differ only in the last word, message 287 or 288. Option 2 has a sentence of
    // its own, and other values are stored without printing a line.
    if (option == 0 || option == 1)
        text = MsgStr(291) + " - " + MsgStr(292) + " : " + MsgStr(option == 0 ? 287 : 288);
    else if (option == 2)
        text = tal::FormatMessageText(MsgStr(373), {MsgStr(292), MsgStr(288)}, 128);
    if (!text.empty()) NoticeLine(text, kNoticeYellow, 11);
    return true;
}

// 0x0144: a party member's mark on the mini map.
bool OnNoticePartyMark(CGameMode& mode, const uint8_t* packet, int length, int) {
    // Reading starts at 6 because the four bytes after the packet number are not used here.
    ByteReader r = ReaderAt(packet, length, 6);
    const int32_t kind = r.I32();
    const int32_t x = r.I32();
    const int32_t y = r.I32();
    const int32_t index = r.U8();
    const uint32_t colour = r.U32();
    if (!r.Ok()) return false;
    // Kind 2 takes the mark away; the position and colour must still be present in the packet but
    // are ignored.
    if (kind == 2) {
        mode.partyMarks.erase(index);
        return true;
    }
    // A new mark replaces the one with the same index, and as the index is one byte there can be
    // at most 256. The top colour byte is forced to full: 0x00112233 is stored as 0xFF112233. The
    // time records when the mark last arrived.
    mode.partyMarks[index] = {x, y, kind, colour | 0xFF000000u, tal::platform::TimeGetTime()};
    return true;
}

// 0x01B3 (form 0, 64-byte name) and 0x0145 (form 1, 16-byte name).
bool OnNoticeCutIn(CGameMode& mode, const uint8_t* packet, int length, int form) {
    ByteReader r = ReaderAt(packet, length, 2);
    // Both packets share one layout apart from the name's width, so the position byte sits at
    // offset 66 in form 0 and at 18 in form 1.
    const std::string name = r.FixedString(form == 0 ? 64 : 16);
    const int position = r.U8();
    if (!r.Ok()) return false;
    CMode& entry = mode;
    // The pointer is good only until this handler returns, so a receiver that keeps the name must
    // copy it. The position is an unsigned byte, hence 255 is how -1 arrives.
    entry.SendMsg(100, reinterpret_cast<intptr_t>(name.c_str()), position == 255 ? -1 : position, 0, 0);
    return true;
}

// 0x018C: a new monster information window, which copies the packet itself.
// Each packet makes one; past a few open at once the one furthest back goes, as a
// server repeating the packet must not pile windows up without end.
bool OnNoticeMonsterInfo(CGameMode&, const uint8_t* packet, int length, int) {
    constexpr int kMonsterInfoLength = 29;
    constexpr int kMonsterInfoWindow = 77;
    constexpr size_t kMaxMonsterInfoWindows = 8;
    // The window gets a bare pointer with no length, so this check is what ensures that 29 bytes
    // stand behind it.
    if (length < kMonsterInfoLength) return false;
    const int monster = ReaderAt(packet, length, 2).I16();
    // These five monsters get no window; the packet counts as handled.
    if (monster == 1285 || monster == 1286 || monster == 1287 || monster == 1829 || monster == 1830) return true;
    UIWindowMgr& windows = NoticeWindows();
    // The windows are gathered first and removed afterwards, so the manager's list is not changed
    // while it is being walked. Those already queued for removal are left out, or they would count
    // towards the limit.
    std::vector<UIWindow*> open;
    for (UIWindow* window : windows.Windows())
        if (window->windowId == kMonsterInfoWindow && !windows.IsRemovalQueued(window)) open.push_back(window);
    // Leaves at most seven, so the new window makes eight: with 8 open one goes, with 10 open
    // three go, with 7 none. The sum stands on the left because open.size() minus 8 is unsigned
    // and would wrap when fewer are open.
    for (size_t i = 0; i + kMaxMonsterInfoWindows <= open.size(); ++i) windows.RemoveWindow(open[i]);
    if (UIWindow* window = windows.MakeWindow(kMonsterInfoWindow))
        window->SendMsg(nullptr, 79, reinterpret_cast<intptr_t>(packet));
    return true;
}

// 0x018B: the answer to a quit request.
bool OnNoticeQuitAnswer(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const int result = r.U16();
    if (!r.Ok()) return false;
    // Result 0 closes the connection first and then sends the mode message 2. Result 1 only prints
    // a red line and stays connected; other results do nothing.
    if (result == 0) {
        mode.GetConnection().Disconnect();
        CMode& entry = mode;
        entry.SendMsg(2, 0, 0, 0, 0);
    } else if (result == 1) {
        NoticeLine(MsgStr(502), kNoticeRed);
    }
    return true;
}

// 0x0B20: handed on whole.
bool OnNoticePassed0B20(CGameMode& mode, const uint8_t* packet, int length, int) {
    constexpr int kNotice0B20Length = 271;
    if (length < kNotice0B20Length) return false;
    ByteReader r = ReaderAt(packet, length, 2);
    const int value1 = r.I8();
    const int value2 = r.U16();
    // The tail is bounded by the fixed 271 and not by length, so bytes after the record never join
    // the text, which holds at most 266 characters.
    mode.OnNotice0B20(value1, NoticeTail(packet, kNotice0B20Length, 5), value2);
    return true;
}

// 0x010D: one fixed line.
bool OnNoticeFixed(CGameMode&, const uint8_t*, int, int) {
    NoticeWindows().SendMsg(3);
    NoticeLine(MsgStr(147), kNoticeRed);
    return true;
}

// 0x00C2: how many play; some services name the count by a band of numbers.
bool OnNoticeUserCount(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint32_t count = r.U32();
    if (!r.Ok()) return false;
    GameStateHost& host = GetGameStateHost();
    // The band is shown only on that service, and admin accounts there still see the exact number.
    const bool banded = host.GetServiceType() == kNoticeServiceWithCountNames &&
                        !host.IsAdminAccount(GetGameState().m_identity.accountId);
    const std::string text = banded ? GetUserCountText(static_cast<int>(count))
                                    : tal::FormatMessageText(MsgStr(178), {static_cast<int64_t>(count)});
    NoticeWindows().SendMsg(3);
    NoticeLine(text, kNoticeYellow);
    return true;
}

// 0x0097: a whisper. The sender's 24 bytes need no terminator.
bool OnNoticeWhisper(CGameMode& mode, const uint8_t* packet, int length, int) {
    // The 32 bytes are the packet number, two bytes skipped here, the 24-byte sender and the
    // 4-byte flag. A packet of exactly 32 is a whisper with empty text and is still passed on.
    constexpr int kWhisperHeader = 32;
    if (length < kWhisperHeader) return false;
    ByteReader r = ReaderAt(packet, length, 4);
    const std::string sender = r.FixedString(kNoticeNameBytes);
    const uint32_t flag = r.U32();
    if (!r.Ok()) return false;
    mode.ShowWhisper(sender, NoticeTail(packet, length, kWhisperHeader), flag != 0);
    return true;
}

// 0x0098: the answer to the oldest whisper sent.
bool OnNoticeWhisperResult(CGameMode& mode, const uint8_t* packet, int length, int) {
    uint8_t result = 0;
    if (!tal::net::ReadWhisperResult(packet, length, result)) return false;
    mode.OnWhisperResult(result);
    return true;
}

// 0x00D4: a list of names.
bool OnNoticeNameList(CGameMode&, const uint8_t* packet, int length, int) {
    constexpr int kNameListHeader = 4;
    if (length < kNameListHeader) return false;
    const int count = RecordCount(length, kNameListHeader, kNoticeNameBytes);
    NoticeWindows().SendMsg(3);
    NoticeLine(MsgStr(count > 0 ? 3396 : 3395), kNoticeCyan);
    for (int i = 0; i < count; ++i) {
        // Each name is read from its own fixed offset, 4 for the first and 28 for the second, so a
        // name that ends early cannot shift the ones after it.
        ByteReader r = ReaderAt(packet, length, kNameListHeader + static_cast<size_t>(i) * kNoticeNameBytes);
        NoticeLine(NoticeFiltered(r.FixedString(kNoticeNameBytes)), kNoticeCyan);
    }
    return true;
}

// 0x0B55: a line of the server's own.
bool OnNoticeServerText(CGameMode&, const uint8_t* packet, int length, int) {
    constexpr int kServerTextHeader = 4;
    if (length < kServerTextHeader) return false;
    NoticeWindows().SendMsg(3);
    // A packet of just the header passes the check above and prints an empty line.
    NoticeLine(NoticeTail(packet, length, kServerTextHeader), kNoticeYellow);
    return true;
}

// 0x0253: a place is offered.
bool OnNoticePlaceChoice(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    // Read as signed, so a byte of 0xFF reaches the window as -1.
    const int value = r.I8();
    if (!r.Ok()) return false;
    NoticeToWindow(119, 91, value);
    return true;
}

}  // namespace

// The third argument, where given, is the form its handler receives last; it lets the two cut-in
// packets share one function. A new handler has no effect until it is added here.
void AddNoticePacketHandlers(PacketTable& table) {
    table.Add(0x020E, OnNoticeBalloon);
    table.Add(0x01D3, OnNoticeSound);
    table.Add(0x0101, OnNoticePartyExpShare);
    table.Add(0x0144, OnNoticePartyMark);
    table.Add(0x01B3, OnNoticeCutIn, 0);
    table.Add(0x0145, OnNoticeCutIn, 1);
    table.Add(0x018C, OnNoticeMonsterInfo);
    table.Add(0x018B, OnNoticeQuitAnswer);
    table.Add(0x0B20, OnNoticePassed0B20);
    table.Add(0x010D, OnNoticeFixed);
    table.Add(0x00C2, OnNoticeUserCount);
    table.Add(0x0097, OnNoticeWhisper);
    table.Add(0x0098, OnNoticeWhisperResult);
    table.Add(0x00D4, OnNoticeNameList);
    table.Add(0x0B55, OnNoticeServerText);
    table.Add(0x0253, OnNoticePlaceChoice);
}

}  // namespace tal::packets
