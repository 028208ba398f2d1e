// The requests of the mini party windows, the friend and party lists window
// and the friend options, and what those windows ask of the game mode.
#include "actor/CGameActor.h"
#include "actor/CPlayer.h"
#include "contents/adventureragency/CAdventurerAgencyMgr.h"
#include "foundation/ByteWriter.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "network/CConnection.h"
#include "platform/KeyState.h"
#include "platform/WindowMessages.h"
#include "script/MsgStr.h"
#include "ui/controls/UIPcGage.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/guild_party_mail/party/PartyWindowHost.h"
#include "world/CWorld.h"

#include <string>

namespace {

// Turns actions in the party and friend windows into packets, skill targets and HP readings.
// Windows reach the game mode in two ways: through the registered PartyWindowHost, which works on
// the CGameMode it refers to, and through messages given to HandlePartyWindowRequest. Message 61
// runs LeavePartyWithHandOver, which may first pass on the leadership by calling
// SendPartyWindowRequest with 260. Other messages go straight to SendPartyWindowRequest, whose
// false result means the number is not handled there.
constexpr uint16_t kPartyLeaveRequest = 0x0100;
constexpr uint16_t kPartyExpelRequest = 0x0103;
constexpr uint16_t kPartyLeaderRequest = 0x07DA;
constexpr uint16_t kFriendDeleteRequest = 0x0203;
constexpr size_t kPartyMemberNameBytes = 24;
constexpr int kPartyInviteWindow = 208;
constexpr int kLeaderNotOnMapMsg = 3273;
constexpr int kLeaveAloneMsg = 3257;
constexpr uint32_t kPartyRedLine = 255;
constexpr int kPartyYes = 172;
// Aims that pick an actor, and the one that may pick the player too.
constexpr int32_t kActorAim = 2;
constexpr int32_t kActorOrSelfAim = 4;
// The player's HP and maximum HP among the status parameters.
constexpr size_t kHpParam = 5;
constexpr size_t kMaxHpParam = 6;

const char* PartyTextArg(int64_t a) { return reinterpret_cast<const char*>(static_cast<intptr_t>(a)); }

// The map names compared without their last four characters (".gat", ".rsw").
std::string PartyWindowMapStem(const std::string& map) { return map.size() > 4 ? map.substr(0, map.size() - 4) : map; }

// Called when the leadership is handed over and when a leader leaves as the only member. Without
// an agency instance it does nothing.
void StopRecruiting() {
    if (CAdventurerAgencyMgr* agency = CAdventurerAgencyMgr::GetInstance()) agency->RequestStopRecruiting();
}

// Registers itself as the party windows' host when built. It holds a plain reference to the game
// mode, so the mode must outlive it.
class GameModePartyWindowHost final : public tal::ui::PartyWindowHost {
public:
    explicit GameModePartyWindowHost(CGameMode& mode) : mode_(mode) { tal::ui::SetPartyWindowHost(this); }
    ~GameModePartyWindowHost() override {
        // Only its own registration is removed: if a newer host was registered before this one is
        // destroyed, the newer one stays.
        if (tal::ui::GetPartyWindowHost() == this) tal::ui::SetPartyWindowHost(nullptr);
    }
    void TargetPartyMember(uint32_t accountId) override { mode_.TargetPartyMember(accountId); }
    void SetPendingSource(int kind, int index) override {
        // Index -1 leaves the pending source stored earlier as it is.
        if (index == -1) return;
        mode_.partyPendingSource = {kind, index};
    }
    bool IsPlayerDead() override { return mode_.IsPlayerDead(); }
    // Returns false only for another member whose actor is not in the world. True with 0 of 0
    // means the actor is there but no HP is known for it.
    bool GetMemberHp(uint32_t accountId, int& current, int& maximum) override {
        const CGameState& state = GetGameState();
        current = maximum = 0;
        if (accountId == state.m_identity.accountId) {
            current = state.m_identity.statusParams[kHpParam];
            maximum = state.m_identity.statusParams[kMaxHpParam];
            return true;
        }
        CGameActor* actor = mode_.world ? mode_.world->GetActorByAID(accountId) : nullptr;
        if (!actor) return false;
        // A gauge with a maximum of 0 holds no usable reading, so the values kept in partyMemberHp
        // are tried next.
        if (actor->gaugeWnd && actor->gaugeWnd->max1 > 0) {
            current = actor->gaugeWnd->cur1;
            maximum = actor->gaugeWnd->max1;
        } else if (auto it = mode_.partyMemberHp.find(accountId); it != mode_.partyMemberHp.end()) {
            current = it->second.first;
            maximum = it->second.second;
        }
        return true;
    }

private:
    CGameMode& mode_;
};

}  // namespace

std::unique_ptr<tal::ui::PartyWindowHost> CGameMode::MakePartyWindowHost(CGameMode& mode) {
    return std::make_unique<GameModePartyWindowHost>(mode);
}

void CGameMode::TargetPartyMember(uint32_t accountId) {
    // Alt held picks nobody: the waiting skill stays for the next pick.
    if (tal::platform::IsKeyHeld(tal::platform::VK_MENU)) return;
    const bool self = accountId == GetGameState().m_identity.accountId;
    if (skillTargeting != kActorAim && skillTargeting != kActorOrSelfAim) return;
    // Aim 2 takes other members only and aim 4 takes the player as well. A pick that does not fit
    // returns before CancelSkillAim, so the aim goes on.
    if (self && skillTargeting != kActorOrSelfAim) return;
    CPlayer* player = world ? world->GetPlayer() : nullptr;
    if (!player) return;
    // Copied before CancelSkillAim, so the messages below do not depend on what it resets.
    const int skillId = aimedSkillId_, level = aimedSkillLevel_;
    CancelSkillAim();
    // The level goes first because message 41 carries only the target and the skill.
    player->SendMsg(nullptr, 90, level);
    player->SendMsg(nullptr, 41, accountId, skillId);
}

// Returns true once the leave packet is sent and false when the player stays in the party. Only a
// leader, partyWord 1, goes through the checks for a successor; others leave at once.
bool CGameMode::LeavePartyWithHandOver() {
    CGameState& state = GetGameState();
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    const uint32_t self = state.m_identity.accountId;
    if (state.m_effectWindowWords.partyWord == 1) {
        if (state.GetPartyMemberCount() >= 2) {
            bool othersOnline = false;
            uint32_t heir = 0;
            for (int i = 0; i < state.GetPartyMemberCount(); ++i) {
                const PartyMemberInfo m = state.GetPartyMemberAt(i);
                // Skips empty entries, the player and members whose state is not 0, which count as
                // offline here.
                if (!m.valid || m.accountId == self || m.state != 0) continue;
                othersOnline = true;
                // The first online member on the player's map becomes the heir, and the search
                // ends. Members online elsewhere only set othersOnline.
                if (PartyWindowMapStem(m.mapName) == PartyWindowMapStem(mapName)) {
                    heir = m.accountId;
                    break;
                }
            }
            if (heir != 0) {
                // The hand-over must go out before the leave packet, while the player is still the
                // leader.
                SendPartyWindowRequest(260, heir, 0);
            } else if (othersOnline) {
                windows.SendMsg(1, MsgStr(kLeaderNotOnMapMsg), kPartyRedLine);
                // Someone is online but not on this map: the leader is told so and the party is
                // kept.
                return false;
            } else if (windows.MessageBox(MsgStr(kLeaveAloneMsg), 2) != kPartyYes) {
                // All the others are offline, so the leader is asked; any answer but 172 keeps the
                // party.
                return false;
            }
        } else {
            StopRecruiting();
        }
    }
    if (windows.GetWindow(kPartyInviteWindow)) windows.DeleteWindow(kPartyInviteWindow);
    tal::ByteWriter w;
    w.U16(kPartyLeaveRequest);
    connection_.Send(static_cast<int>(w.Size()), w.Bytes().data());
    return true;
}

// True also covers requests dropped without a packet, such as an expulsion asked for by a member
// who is not the leader.
bool CGameMode::SendPartyWindowRequest(int64_t message, int64_t a, int64_t b) {
    CGameState& state = GetGameState();
    tal::ByteWriter w;
    switch (message) {
        case 62: {
            // Only the leader expels; the server checks again.
            if (state.m_effectWindowWords.partyWord != 1) return true;
            const std::string name = PartyTextArg(a) ? PartyTextArg(a) : "";
            // A name of 24 bytes or more cannot fit its field with a terminator, so it is dropped
            // without a message.
            if (name.size() >= kPartyMemberNameBytes) return true;
            w.U16(kPartyExpelRequest);
            w.U32(state.GetPartyMemberByName(name).accountId);
            w.FixedString(name, kPartyMemberNameBytes);
            break;
        }
        case 176:
            w.U16(kFriendDeleteRequest);
            w.U32(static_cast<uint32_t>(a));
            w.U32(static_cast<uint32_t>(b));
            break;
        case 260:
            StopRecruiting();
            w.U16(kPartyLeaderRequest);
            w.U32(static_cast<uint32_t>(a));
            break;
        default:
            return false;
    }
    connection_.Send(static_cast<int>(w.Size()), w.Bytes().data());
    return true;
}

bool CGameMode::HandlePartyWindowRequest(int64_t message, int64_t a, int64_t b, int64_t, int64_t, int64_t& answer) {
    answer = 0;
    if (message == 61) {
        // The result is not passed on: 61 counts as handled even when the player stays in the
        // party.
        LeavePartyWithHandOver();
        return true;
    }
    return SendPartyWindowRequest(message, a, b);
}
