/*
 * Connects the battleground queue windows with the server and the Lua queue list. CreateInstance
 * runs a Lua function that calls AddEntryQueue once per queue, which fills the shared map. The
 * Send methods build packets, mostly from the record in current, and the On methods check a
 * reply's length, then update current, waiting and the kept names before they drive windows, chat
 * lines, boxes and sounds. Since current points into the map without owning anything, it has to be
 * cleared before records go.
 */
#include "contents/entryqueue/CEntryQueueMgr.h"

#include "app/CreateInstances.h"
#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"
#include "gamestate/CGameState.h"
#include "gamestate/GameStateHost.h"
#include "network/CConnection.h"
#include "script/LuaCFunctions.h"
#include "script/LuaCall.h"
#include "script/MsgStr.h"
#include "ui/framework/TextStep.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"

#include <lua.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

namespace {

CEntryQueueMgr* g_entryQueueMgr = nullptr;

constexpr int kQueueBoxWidth = 280;
constexpr int kQueueBoxHeight = 120;
constexpr uint32_t kQueueNoticeColour = 0x4763FF;
constexpr uint32_t kQueueCancelColour = 0x0000FF;

constexpr const char* kRequestWave = "se_btg_request.wav";
constexpr const char* kReadyWave = "se_btg_ready.wav";
constexpr const char* kForwardWave = "se_btg_forward.wav";

enum : uint16_t {
    kQueueJoinPacket = 0x08D7,
    kQueueCancelPacket = 0x08DA,
    kQueueNameBytePacket = 0x08DD,
    kQueueAnswerPacket = 0x08E0,
    kQueueWherePacket = 0x090A,
};

// Layout sizes of the replies, as far as they are read.
constexpr size_t kJoinResultBytes = 27;
constexpr size_t kQueueStatusBytes = 30;
constexpr size_t kQueueResultBytes = 3;
constexpr size_t kReadyNoticeBytes = 50;

void SendQueuePacket(const tal::ByteWriter& w) {
    const std::vector<uint8_t>& bytes = w.Bytes();
    // Reads the id back from the first two bytes, low byte first: D7 08 gives 0x08D7. The writer
    // must therefore hold at least the id.
    const int id = bytes[0] | (bytes[1] << 8);
    // The length table's length, so a builder and the table never disagree on the wire.
    const int length = CConnection::GetPacketSize(id);
    // A packet whose size differs from the table is dropped without a word, so a changed layout
    // needs the table changed too.
    if (length != static_cast<int>(bytes.size())) return;
    tal::GetGameStateHost().SendPacket(bytes);
}

void PutQueueName(tal::ByteWriter& w, std::string_view name) {
    // Cut to 23 bytes first, which leaves room for a closing zero in the 24-byte field.
    w.FixedString(tal::EntryQueueCut(name, CEntryQueueMgr::kNameBytes), CEntryQueueMgr::kNameBytes);
}

// A 24-byte name of a reply, terminated within the member.
void TakeQueueName(char (&member)[CEntryQueueMgr::kNameBytes], std::string_view block) {
    const std::string kept = tal::EntryQueueCut(block, CEntryQueueMgr::kNameBytes);
    // Zeroing first both terminates the name and removes the tail of a longer earlier one.
    std::memset(member, 0, sizeof member);
    std::memcpy(member, kept.data(), kept.size());
}

// A view into the packet, not a copy. The caller must have checked that offset + 24 bytes are
// there.
std::string_view QueueNameAt(std::span<const uint8_t> packet, size_t offset) {
    return {reinterpret_cast<const char*>(packet.data()) + offset, CEntryQueueMgr::kNameBytes};
}

// Lua numbers truncated toward zero into 32 bits; out-of-range values wrap
// as the low 32 bits of their 64-bit form, NaN reads as 0.
uint32_t LuaLow32(double value) {
    if (std::isnan(value)) return 0;
    // Converting a double outside the 64-bit range is undefined, so both ends are caught just
    // inside 2^63 (about 9.223e18).
    if (value >= 9.2e18) return 0xFFFFFFFFu;
    if (value <= -9.2e18) return 0;
    // For example, -1.9 becomes -1 and then 0xFFFFFFFF, while 4294967297 becomes 1.
    return static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(value)));
}

int32_t LuaInt32(double value) { return static_cast<int32_t>(LuaLow32(value)); }
// Keeps the low eight bits and does not clamp: 258 gives 2, and -1 gives 255.
uint8_t LuaByte(double value) { return static_cast<uint8_t>(LuaLow32(value) & 0xFF); }

}  // namespace

namespace tal {

std::string EntryQueueCut(std::string_view text, size_t max) {
    // Without this, max - 1 would wrap to a huge limit.
    if (max == 0) return {};
    // When there is no zero byte, find returns npos and min falls back to the full length.
    return tal::CutToBytes(text.substr(0, std::min(text.find('\0'), text.size())), max - 1);
}

void InstallEntryQueueMgr() {
    // The function has to be known to Lua before the creation step runs, because CreateInstance
    // runs the script that calls it.
    tal::lua::SetMainStateFunction("AddEntryQueue", AddEntryQueue);
    SetCreationStep("CEntryQueueMgr", CEntryQueueMgr::CreateInstance, CEntryQueueMgr::DestroyInstance);
}

}  // namespace tal

bool CEntryQueueMgr::CreateInstance() {
    if (g_entryQueueMgr) return false;
    auto* made = new (std::nothrow) CEntryQueueMgr;
    if (!made) return false;
    // Set before the list is read, so code reached from the script already finds the instance.
    g_entryQueueMgr = made;
    made->ReadList();
    return true;
}

void CEntryQueueMgr::DestroyInstance() {
    delete g_entryQueueMgr;
    g_entryQueueMgr = nullptr;
}

CEntryQueueMgr* CEntryQueueMgr::GetInstance() { return g_entryQueueMgr; }

EntryQueueMap& CEntryQueueMgr::GetMap() {
    // Lives apart from the manager, so AddEntryQueue can add records without asking for an
    // instance.
    static EntryQueueMap map;
    return map;
}

CEntryQueueMgr::~CEntryQueueMgr() { ReleaseRecords(); }

void CEntryQueueMgr::ReadList() { CallLuaFunction(GetGameState().GetLuaMgr(), "ReadEntryQueueList", ""); }

void CEntryQueueMgr::Reload() { ReadList(); }

void CEntryQueueMgr::ReleaseRecords() {
    // Cleared first, as it would otherwise point at a deleted record.
    current = nullptr;
    GetMap().clear();
}

EntryQueueInfo* CEntryQueueMgr::Find(int32_t id) const {
    // The same unsigned form AddEntryQueue uses as key, so id -1 is found under 4294967295.
    auto it = GetMap().find(static_cast<uint32_t>(id));
    return it == GetMap().end() ? nullptr : it->second.get();
}

EntryQueueInfo* CEntryQueueMgr::First() const { return GetMap().empty() ? nullptr : GetMap().begin()->second.get(); }

void CEntryQueueMgr::SetLastQueueName(std::string_view block) { TakeQueueName(lastQueueName, block); }

void CEntryQueueMgr::SetEchoName(std::string_view block) { TakeQueueName(echoName, block); }

// ---- Requests -------------------------------------------------------------------------------

void CEntryQueueMgr::SendJoinRequest(uint16_t mode, std::string_view queueName) {
    // Takes the name from the caller and leaves waiting alone; that changes only when the server's
    // reply arrives.
    tal::ByteWriter w;
    w.U16(kQueueJoinPacket);
    w.U16(mode);
    PutQueueName(w, queueName);
    SendQueuePacket(w);
}

void CEntryQueueMgr::SendCancelWaiting() {
    // The packet names the queue from current, so with none chosen nothing is sent. The wait
    // itself ends in OnCancelResult.
    if (!current) return;
    tal::ByteWriter w;
    w.U16(kQueueCancelPacket);
    PutQueueName(w, current->name);
    SendQueuePacket(w);
}

void CEntryQueueMgr::SendRequestAnswer(uint8_t answer) {
    if (!current) return;
    // Declining ends the wait locally without a reply, but current stays because its name is still
    // needed below.
    if (answer == kDecline) waiting = 0;
    tal::ByteWriter w;
    w.U16(kQueueAnswerPacket);
    w.U8(answer);
    PutQueueName(w, current->name);
    // Returns the second name of the ready notice to the server. The whole array is passed, and
    // PutQueueName stops at its first zero.
    PutQueueName(w, std::string_view(echoName, sizeof echoName));
    SendQueuePacket(w);
}

void CEntryQueueMgr::SendCurrentQueueName() {
    if (!current) return;
    tal::ByteWriter w;
    w.U16(kQueueWherePacket);
    PutQueueName(w, current->name);
    SendQueuePacket(w);
}

void CEntryQueueMgr::SendNameAndByte(uint8_t value, std::string_view name) {
    tal::ByteWriter w;
    w.U16(kQueueNameBytePacket);
    w.U8(value);
    PutQueueName(w, name);
    SendQueuePacket(w);
}

// ---- Replies --------------------------------------------------------------------------------

void CEntryQueueMgr::ChatLine(int message, uint32_t colour) const {
    // With no current queue the line starts with empty brackets.
    std::string text = "[";
    if (current) text += current->displayName;
    text += "]";
    text += MsgStr(message);
    UIWindowMgr::GetInstance().SendMsg(1, text, colour, 0, 0);
}

void CEntryQueueMgr::Box(int message) {
    UIWindowMgr::GetInstance().MessageBox(MsgStr(message), 0, 0, 0, 0, kMessageBoxCaption, kQueueBoxWidth, kQueueBoxHeight);
}

bool CEntryQueueMgr::Toggle(int windowId) {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    // True means the window was open and is now closed; false means it was asked to open.
    if (windows.DeleteWindow(windowId)) return true;
    windows.MakeWindow(windowId);
    return false;
}

bool CEntryQueueMgr::OnJoinResult(std::span<const uint8_t> packet) {
    // Two bytes of id, the result at 2 and the name at 3 to 26 make 27.
    if (packet.size() < kJoinResultBytes) return false;
    const uint8_t result = packet[2];
    if (result == 1) {
        Toggle(kStandByWnd);
        TakeQueueName(lastQueueName, QueueNameAt(packet, 3));
        tal::GetGameStateHost().PlayWave(kRequestWave);
        ChatLine(2099, kQueueNoticeColour);
        waiting = 1;
        return true;
    }
    // A table rather than arithmetic, since the numbers do not run in step: 9 gives 2108, 10 gives
    // 2107, and 11 to 14 are absent. A result not listed shows no box but still counts as handled.
    static constexpr struct {
        uint8_t result;
        int message;
    } kRefusals[] = {{2, 2100}, {3, 2101}, {4, 2102}, {5, 2103}, {6, 2104},
                     {7, 2105}, {8, 2106}, {9, 2108}, {10, 2107}, {15, 2109}};
    for (const auto& refusal : kRefusals)
        if (refusal.result == result) Box(refusal.message);
    return true;
}

bool CEntryQueueMgr::OnQueueStatus(std::span<const uint8_t> packet) {
    if (packet.size() < kQueueStatusBytes) return false;
    const std::string name = tal::EntryQueueCut(QueueNameAt(packet, 2), kNameBytes);
    tal::ByteReader r(packet.data(), packet.size());
    // The id (2) and the name (24) come first, so the position starts at 26 and ends at 30.
    r.Seek(26);
    const int32_t position = r.I32();
    waiting = 1;
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    // Fetched or made rather than toggled, because a repeated status must not close the window.
    UIWindow* standBy = windows.GetWindow(kStandByWnd);
    if (!standBy) standBy = windows.MakeWindow(kStandByWnd);
    // A queue already chosen is kept; otherwise the lowest id with this name is taken. If none
    // matches, current stays null and the window gets no values.
    if (!current)
        for (auto& [id, record] : GetMap())
            if (name == record->name) {
                current = record.get();
                break;
            }
    if (standBy && current)
        if (auto* view = dynamic_cast<tal::EntryQueueStandByView*>(standBy))
            view->SetInfo(name, current->teamSize + current->opponentSize, position);
    windows.DeleteWindow(kQueueListWnd);
    return true;
}

bool CEntryQueueMgr::OnCancelResult(std::span<const uint8_t> packet) {
    if (packet.size() < kQueueResultBytes) return false;
    const uint8_t result = packet[2];
    // Shared by the two results that end the wait, 1 and 14; the others leave the window and the
    // flag as they are.
    auto endWait = [this] {
        UIWindowMgr::GetInstance().DeleteWindow(kStandByWnd);
        waiting = 0;
    };
    switch (result) {
    case 1:
        Box(2110);
        endWait();
        break;
    case 3: Box(2111); break;
    case 11: Box(2112); break;
    case 14:
        Box(2113);
        endWait();
        break;
    default: break;
    }
    // Must come before current is cleared, because ChatLine takes the queue's display name from
    // it.
    ChatLine(2114, kQueueCancelColour);
    current = nullptr;
    return true;
}

// Returns true so the packet counts as handled although nothing happens.
bool CEntryQueueMgr::OnIgnoredNotice(std::span<const uint8_t>) { return true; }

bool CEntryQueueMgr::OnRequestError(std::span<const uint8_t> packet) {
    if (packet.size() < kQueueResultBytes) return false;
    if (packet[2] == 3) Box(2111);
    if (packet[2] == 11) Box(2112);
    return true;
}

bool CEntryQueueMgr::OnReadyNotice(std::span<const uint8_t> packet) {
    if (packet.size() < kReadyNoticeBytes) return false;
    // Both names are stored before the window is touched, so SendRequestAnswer can return the
    // second one. The layout is 2 + 24 + 24 = 50 bytes.
    TakeQueueName(lastQueueName, QueueNameAt(packet, 2));
    TakeQueueName(echoName, QueueNameAt(packet, 26));
    // When the request window was open, this call closes it and the sound and chat line are left
    // out.
    if (Toggle(kRequestWnd)) return true;
    tal::GetGameStateHost().PlayWave(kReadyWave);
    ChatLine(2115, kQueueNoticeColour);
    return true;
}

bool CEntryQueueMgr::OnForwardNotice(std::span<const uint8_t> packet) {
    if (packet.size() < kQueueResultBytes) return false;
    if (packet[2] == 1) tal::GetGameStateHost().PlayWave(kForwardWave);
    return true;
}

bool CEntryQueueMgr::OnQueueReset(std::span<const uint8_t>) {
    // Clears only the state; open windows stay as they are.
    current = nullptr;
    waiting = 0;
    return true;
}

// ---- Lua --------------------------------------------------------------------------------------

// Lua raises argument errors with longjmp, past C++ destructors: every
// argument is checked before anything is made.
int AddEntryQueue(lua_State* L) {
    // One letter per argument, 'n' for a number and 's' for a string. Index i is Lua argument i +
    // 1, and the size less its closing zero gives 17.
    static constexpr char kPattern[] = "nssnnnnnnnnnsssss";
    constexpr int kCount = sizeof kPattern - 1;
    double numbers[kCount] = {};
    // These point into strings Lua owns, valid while the arguments are on the stack; they are
    // copied into the record before returning.
    const char* texts[kCount] = {};
    size_t lengths[kCount] = {};
    for (int i = 0; i < kCount; ++i) {
        if (kPattern[i] == 'n')
            numbers[i] = luaL_checknumber(L, i + 1);
        else
            texts[i] = luaL_checklstring(L, i + 1, &lengths[i]);
    }
    const uint32_t key = LuaLow32(numbers[0]);
    EntryQueueMap& map = CEntryQueueMgr::GetMap();
    // The first record of an id wins. Running the list again therefore never replaces a record
    // that current may point at.
    if (map.count(key)) return 0;
    auto record = std::make_unique<EntryQueueInfo>();
    auto text = [&](char (&field)[EntryQueueInfo::kTextBytes], int index) {
        SetEntryQueueText(field, {texts[index], lengths[index]});
    };
    record->id = LuaInt32(numbers[0]);
    text(record->name, 1);
    text(record->displayName, 2);
    record->teamSize = LuaInt32(numbers[3]);
    record->opponentSize = LuaInt32(numbers[4]);
    record->extra1 = LuaByte(numbers[5]);
    record->extra2 = LuaByte(numbers[6]);
    record->extra3 = LuaByte(numbers[7]);
    record->extra4 = LuaByte(numbers[8]);
    record->levelRule = LuaByte(numbers[9]);
    record->baseLevel = LuaInt32(numbers[10]);
    record->baseLevelMax = LuaInt32(numbers[11]);
    text(record->winReward, 12);
    text(record->drawReward, 13);
    text(record->lossReward, 14);
    text(record->objective, 15);
    text(record->imageFile, 16);
    map.emplace(key, std::move(record));
    return 0;
}
