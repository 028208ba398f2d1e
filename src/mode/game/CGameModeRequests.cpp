// The request builder behind SendMsg: windows and actors name a request by
// its message number and the game mode builds and sends the packet.
#include "foundation/ByteWriter.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/ProgramManagers.h"
#include "network/CConnection.h"
#include "network/GamePackets.h"
#include "platform/Clock.h"
#include "resource/CFile.h"
#include "script/MsgStr.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"
#include "world/CView.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

namespace {

using tal::net::kActionRequest;
using tal::net::kDirectionRequest;
using tal::net::kPickupRequest;
using tal::net::kSkillOnActorRequest;
using tal::net::kStopAttackRequest;
constexpr uint16_t kEmotionRequest = 0x00BF;
// The first refused number, not the last allowed one: message 31 sends emotions 0 to 92 and drops
// 93.
constexpr int64_t kEmotionLimit = 93;
constexpr uint16_t kStatRaiseRequest = 0x00BB;
constexpr uint16_t kSkillOnCellRequest = 0x0AF4;
constexpr uint16_t kPetActRequest = 0x01A9;
constexpr int64_t kMonsterProbeSkill = 93;
constexpr uint16_t kUseItemRequest = 0x0439;
constexpr uint16_t kRequest0292 = 0x0292;
constexpr uint16_t kRequest0B51 = 0x0B51;
constexpr uint16_t kRequest08B5 = 0x08B5;
constexpr uint16_t kRequest02CF = 0x02CF;
constexpr uint16_t kJoinChatRoomRequest = 0x00D9;
// Also spaces the chat room joins of message 45. A second join 999 ms after the last is dropped;
// one at exactly 1000 ms goes out.
constexpr uint32_t kShopGapMs = 1000;
constexpr int kCommandListWindow = 112;

// A skill-on-cell record as the callers pass it.
struct SkillCellRecord {
    // Message 70 receives this record as a bare address and casts it back, so the order and width
    // of the four fields must match what callers fill in.
    int32_t skillId, x, y, level;
};

// The player's shouted lines (message 165): the file of each variant and
// how many of its lines are picked from.
struct RequestsShoutFile {
    const char* name;
    // Used as the divisor of the random pick, so it must not be 0. If it exceeds the file's real
    // line count, some picks find no line and nothing is shown.
    int lines;
};
// The position in this table is the variant number that message 165 carries, so reordering the
// entries changes which file a caller gets.
constexpr RequestsShoutFile kRequestsShoutFiles[] = {{"DC_scream.txt", 114}, {"BA_frostjoke.txt", 117}};
constexpr size_t kRequestsShoutLineMax = 255;
constexpr intptr_t kRequestsOwnChatColour = 0x00FF00;

// Line number 'wanted' (from 1) of a data file, read no further than that
// line and cut to a chat line's length; empty when the file is missing or shorter.
std::string RequestsFileLine(const char* name, int wanted) {
    CFile file;
    if (!file.Open(name, 0)) return {};
    const char* at = reinterpret_cast<const char*>(file.Data());
    const char* end = at + file.Size();
    for (int line = 1; at && at < end; ++line) {
        const char* stop = std::find(at, end, '\n');
        if (line == wanted) {
            std::string text(at, std::min<size_t>(static_cast<size_t>(stop - at), kRequestsShoutLineMax));
            // Only a line that fits keeps its carriage return in the copy: with 254 characters
            // before it, the return is byte 255 and is removed here; with 255 or more, the cut has
            // already dropped it.
            if (!text.empty() && text.back() == '\r') text.pop_back();
            return text;
        }
        // The last line may lack a newline; null then ends the loop instead of stepping past the
        // end of the data.
        at = stop == end ? nullptr : stop + 1;
    }
    return {};
}

}  // namespace

// Picks a random line of the variant's file and hands it to the window manager under the
// character's name; no packet is built here. An unknown variant, a missing file or an empty line
// shows nothing.
void CGameMode::ShoutStockLine(int variant) {
    if (variant < 0 || variant >= static_cast<int>(std::size(kRequestsShoutFiles))) return;
    const RequestsShoutFile& file = kRequestsShoutFiles[variant];
    // The remainder runs from 0, while lines count from 1: for a count of 114 it is 0 to 113, so
    // the pick is 1 to 114.
    const std::string line = RequestsFileLine(file.name, std::rand() % file.lines + 1);
    if (line.empty()) return;
    const std::string said = std::string(GetGameState().GetCharName()) + " : " + line;
    UIWindowMgr::GetInstance().SendMsg(1, said, kRequestsOwnChatColour, 0, 0);
}

// The casts select the 64-bit overload; without them the call would resolve to this one again and
// recurse. The result is cut to int, so an answer that is an address, such as that of message 9,
// has to be asked for through the 64-bit overload.
int CGameMode::SendMsg(int msg, intptr_t a1, intptr_t a2, intptr_t a3, intptr_t a4) {
    return static_cast<int>(SendMsg(static_cast<int64_t>(msg), static_cast<int64_t>(a1), static_cast<int64_t>(a2),
                                    static_cast<int64_t>(a3), static_cast<int64_t>(a4)));
}

// Offers the message to each window handler in turn; the first that returns true ends the request
// with its own answer, and the switch sees only what they all leave. A new case below therefore
// has no effect if a handler already claims its number. In the switch, a case that breaks has its
// packet in w sent at the end, and a case that returns has finished the work itself.
int64_t CGameMode::SendRequest(int64_t message, int64_t a, int64_t b, int64_t c, int64_t d) {
    if (int64_t answer = 0; HandleInventoryWindowRequest(message, a, b, c, d, answer)) return answer;
    if (int64_t answer = 0; HandleStorageWindowRequest(message, a, b, c, d, answer)) return answer;
    if (int64_t answer = 0; HandleNpcDealWindowRequest(message, a, b, c, d, answer)) return answer;
    if (int64_t answer = 0; HandleVendingSetupWindowRequest(message, a, b, c, d, answer)) return answer;
    if (int64_t answer = 0; HandleVendingShopWindowRequest(message, a, b, c, d, answer)) return answer;
    if (int64_t answer = 0; HandleBarterMarketWindowRequest(message, a, b, c, d, answer)) return answer;
    if (int64_t answer = 0; HandleRefineWindowRequest(message, a, b, c, d, answer)) return answer;
    if (int64_t answer = 0; HandleCashShopWindowRequest(message, a, b, c, d, answer)) return answer;
    if (int64_t answer = 0; HandleEquipmentWindowRequest(message, a, b, c, d, answer)) return answer;
    if (int64_t answer = 0; HandleStylingWindowRequest(message, a, b, c, d, answer)) return answer;
    if (int64_t answer = 0; HandleItemBoxWindowRequest(message, a, b, c, d, answer)) return answer;
    if (int64_t answer = 0; HandleGuildWindowRequest(message, a, b, c, d, answer)) return answer;
    if (int64_t answer = 0; HandleGuildInfoWindowRequest(message, a, b, c, d, answer)) return answer;
    if (int64_t answer = 0; HandlePartyWindowRequest(message, a, b, c, d, answer)) return answer;
    if (int64_t answer = 0; HandleRecruitmentWindowRequest(message, a, b, c, d, answer)) return answer;
    if (int64_t answer = 0; HandleMailWindowRequest(message, a, b, c, d, answer)) return answer;
    if (int64_t answer = 0; HandleMailComposeWindowRequest(message, a, b, c, d, answer)) return answer;
    // Claims message 45 only while the chat room window is open, which refuses the join with 0;
    // otherwise the message goes on to its case in the switch.
    if (int64_t answer = 0; HandleShopRequest(message, answer)) return answer;
    if (HandleReplayRequest(message)) return 0;
    if (int64_t answer = 0; HandleNpcRequest(message, a, b, c, d, answer)) return answer;
    if (int64_t answer = 0; HandleTradeRequest(message, a, b, c, d, answer)) return answer;
    if (int64_t answer = 0; HandleStateWindowRequest(message, a, b, c, d, answer)) return answer;
    if (int64_t answer = 0; HandlePopupRequest(message, a, b, c, d, answer)) return answer;
    if (int64_t answer = 0; HandleEquipRequest(message, a, answer)) return answer;
    if (int64_t answer = 0; HandleChatRoomRequest(message, a, b, answer)) return answer;
    if (int64_t answer = 0; HandleWhisperRequest(message, a, answer)) return answer;
    if (int64_t answer = 0; HandlePartyRequest(message, a, b, c, d, answer)) return answer;
    if (int64_t answer = 0; HandleIllustrationRequest(message, a, b, answer)) return answer;
    tal::ByteWriter w;
    const uint32_t now = tal::platform::TimeGetTime();
    switch (message) {
        case 2:
        case 68:
            return CMode::SendMsg(static_cast<int>(message), static_cast<intptr_t>(a), 0, 0, 0);
        case 5:
            OnPlayerDied();
            return 0;
        case 18:
            EndDrag();
            return 0;
        // The answer is the address of the mode's own string, good only until mapName next
        // changes, so callers should copy it rather than keep it.
        case 9:
            return reinterpret_cast<intptr_t>(mapName.c_str());
        case 25:
            // Back to character selection: the settings go before the character does.
            if (a == 1) tal::SaveLinkedSettings(true);
            w.U16(tal::net::kRestartRequest);
            w.U8(static_cast<uint8_t>(a));
            break;
        // Sets the aim kind directly. Zero also drops the current target and held actor, but the
        // aimed skill and its level stay; CancelSkillAim is what clears those.
        case 26:
            skillTargeting = static_cast<int32_t>(a);
            if (a == 0) targetId = 0, heldActorId = 0;
            return 0;
        case 27:
            // The mark is set but not tested here, so unlike the stat raise and the emotion a
            // second use is still sent while the first is pending.
            itemUsePending = true;
            w.U16(kUseItemRequest);
            w.U16(static_cast<uint16_t>(a));
            w.U32(GetGameState().m_identity.accountId);
            break;
        case 30:
            // Both ends are allowed: 13 and 18 are sent, 12 and 19 are dropped.
            if (a < 13 || a > 18) return 0;
            // One raise at a time: the answer (0x00BC) or a map entry clears the mark.
            if (statRaisePending || IsPlayerDead()) return 0;
            statRaisePending = 1;
            w.U16(kStatRaiseRequest);
            w.U16(static_cast<uint16_t>(a));
            w.U8(static_cast<uint8_t>(b));
            break;
        case 31:
            // Two gates hold an emotion back: the pending mark, which message 33 clears, and the
            // time since the last one sent.
            if (a < 0 || a >= kEmotionLimit || emotionPending) return 0;
            // Zero means none was sent yet. The unsigned difference stays right when the clock
            // wraps: now 5 and last 0xFFFFFFFB give 10 ms.
            if (lastEmotionRequest && now - lastEmotionRequest <= kEmotionGapMs) return 0;
            emotionPending = 1;
            lastEmotionRequest = now;
            w.U16(kEmotionRequest);
            w.U8(static_cast<uint8_t>(a));
            break;
        case 33:
            // Only the mark is cleared; the time of the last request stays, so the gap still
            // applies.
            emotionPending = 0;
            return 0;
        case 6: {
            // Normal chat from the chat line or a macro: "Name : text".
            const char* text = reinterpret_cast<const char*>(static_cast<intptr_t>(a));
            if (!text || !*text) return 0;
            // This packet is complete in itself and is sent at once. The case must return, since a
            // break would also send the empty writer. The 1 tells the caller that a line went out.
            const std::vector<uint8_t> packet =
                tal::net::BuildChatRequest(std::string(GetGameState().GetCharName()) + " : " + text);
            connection_.Send(static_cast<int>(packet.size()), packet.data());
            return 1;
        }
        case 66:
        case 129:
        case 289: {
            // Party, guild and clan chat: "Name : text", as public chat.
            const char* text = reinterpret_cast<const char*>(static_cast<intptr_t>(a));
            if (!text || !*text) return 0;
            // The last branch takes whatever is left, so a further message label added to this
            // group would go out as clan chat unless it gets its own test.
            const uint16_t id = message == 66    ? tal::net::kPartyChatRequest
                                : message == 129 ? tal::net::kGuildChatRequest
                                                 : tal::net::kClanChatRequest;
            const std::vector<uint8_t> packet =
                tal::net::BuildGroupChatRequest(id, std::string(GetGameState().GetCharName()) + " : " + text);
            connection_.Send(static_cast<int>(packet.size()), packet.data());
            return 1;
        }
        case 11:
            return SendWhisper(reinterpret_cast<const char*>(static_cast<intptr_t>(a)));
        case 42: {
            // A parsed chat line; the hot keys send a command without arguments.
            static const std::array<std::string, 3> kNoArgs;
            // When b is not null it must be the address of exactly this array type, alive for the
            // length of the call.
            const auto* texts = reinterpret_cast<const std::array<std::string, 3>*>(static_cast<intptr_t>(b));
            const int sent = ProcessCommand(static_cast<int>(a), texts ? *texts : kNoArgs);
            if (UIWindow* commandList = UIWindowMgr::GetInstance().GetWindow(kCommandListWindow))
                commandList->Invalidate();
            return sent;
        }
        case 45: {
            if (lastChatRoomRequest_ && now - lastChatRoomRequest_ < kShopGapMs) return 0;
            // Stored only for a join that passes the gap, so refused tries do not lengthen the
            // wait.
            lastChatRoomRequest_ = now;
            const char* password = reinterpret_cast<const char*>(static_cast<intptr_t>(b));
            w.U16(kJoinChatRoomRequest);
            w.U32(static_cast<uint32_t>(a));
            w.FixedString(password ? password : "", 8);
            break;
        }
        case 69:
            // The monster information window names the actor probed last.
            if (a == kMonsterProbeSkill) GetGameState().m_monsterInfoTarget = static_cast<uint32_t>(b);
            // The packet order differs from the argument order: a is the skill, b the actor and c
            // the level, but the level is written first.
            w.U16(kSkillOnActorRequest);
            w.U16(static_cast<uint16_t>(c));
            w.U16(static_cast<uint16_t>(a));
            w.U32(static_cast<uint32_t>(b));
            break;
        case 70: {
            const auto* record = reinterpret_cast<const SkillCellRecord*>(static_cast<intptr_t>(a));
            if (!record) return 0;
            // Level 0: the level the player has learned.
            const int32_t level = record->level != 0
                                      ? record->level
                                      : GetGameState().m_skillLists.playerSkills.GetSkillInfo(record->skillId).m_level;
            w.U16(kSkillOnCellRequest);
            w.U16(static_cast<uint16_t>(level));
            w.U16(static_cast<uint16_t>(record->skillId));
            w.U16(static_cast<uint16_t>(record->x));
            w.U16(static_cast<uint16_t>(record->y));
            w.U8(static_cast<uint8_t>(b));
            break;
        }
        case 73:
            w.U16(kStopAttackRequest);
            break;
        case 121: case 124: case 146: case 149: case 153: case 154: case 163: case 207: case 256:
            return SendItemWindowRequest(message, a, b);
        case 145: case 185: case 186:
            return SendCompanionRequest(message, a);
        case 19: case 20: case 41: case 87: case 291:
        case 313:
            return SendItemRequest(message, a, b);
        case 86:
            // b is the actor's address, and a null one shows nothing. c matters only for skill
            // 335, where it is the id of the actor whose name is shown.
            ShowSkillOverActor(static_cast<int>(a), reinterpret_cast<CGameActor*>(static_cast<intptr_t>(b)), c);
            return 0;
        case 88: {
            UIWindowMgr::GetInstance().SendMsg(1, MsgStr(128), 0xFFFF00, 0, 0);
            const std::vector<uint8_t> packet = tal::net::BuildQuitRequest();
            connection_.Send(static_cast<int>(packet.size()), packet.data());
            return 0;
        }
        case 95:
            // 0 means no aim is armed. The value comes from message 26 or UseSkillFromWindow, and
            // CancelSkillAim resets it.
            return skillTargeting;
        case 113:
            // For a skill on oneself this comes back in as message 69; the nested call has its own
            // writer, so the two do not mix.
            return UseSkillFromWindow(reinterpret_cast<const CSkillInfo*>(static_cast<intptr_t>(a)),
                                      static_cast<int>(b));
        case 122:
            // The view shakes only while the player's option allows it.
            if (view) view->OnShakeMessage(a);
            return 0;
        case 135: {
            // Three addresses of floats, whatever the shake option.
            const auto* target = reinterpret_cast<const float*>(static_cast<intptr_t>(a));
            const auto* distance = reinterpret_cast<const float*>(static_cast<intptr_t>(b));
            const auto* lateral = reinterpret_cast<const float*>(static_cast<intptr_t>(c));
            // The floats are read during the call, so the caller may pass addresses of locals. One
            // null address leaves all three amplitudes as they were.
            if (view && target && distance && lateral) view->SetShakeAmplitudes(*target, *distance, *lateral);
            return 0;
        }
        case 165:
            ShoutStockLine(static_cast<int>(a));
            return 0;
        case 136:
            w.U16(kPickupRequest);
            w.U32(static_cast<uint32_t>(a));
            break;
        case 137:
            w.U16(kActionRequest);
            // b goes before a here, and again in message 139; swapping them would put the wide
            // value in the one-byte field.
            w.U32(static_cast<uint32_t>(b));
            w.U8(static_cast<uint8_t>(a));
            break;
        case 138: {
            const std::vector<uint8_t> packet =
                tal::net::BuildMoveRequest(static_cast<int>(a), static_cast<int>(b));
            connection_.Send(static_cast<int>(packet.size()), packet.data());
            return 0;
        }
        case 139:
            w.U16(kDirectionRequest);
            w.U16(static_cast<uint16_t>(b));
            w.U8(static_cast<uint8_t>(a));
            break;
        case 148:
            // -1 stands for no id; cast to 32 bits it would go out as 0xFFFFFFFF.
            if (a == -1) return 0;
            w.U16(kPetActRequest);
            w.U32(static_cast<uint32_t>(a));
            break;
        case 250:
            w.U16(kRequest0292);
            break;
        case 319:
            // The account-limited tool's close; the server closes the window.
            w.U16(kRequest0B51);
            break;
        case 282:
            w.U16(kRequest08B5);
            w.U32(static_cast<uint32_t>(a));
            break;
        case 306:
            w.U16(kRequest02CF);
            w.U32(3);
            break;
        default:
            (void)d;
            // An unknown number must return, not break, or an empty packet would be sent.
            return 0;
    }
    // Reached only by the cases that break, each having written its packet id first. They answer 0
    // just as refusals do, so 0 does not tell a caller whether anything was sent.
    connection_.Send(static_cast<int>(w.Size()), w.Bytes().data());
    return 0;
}
