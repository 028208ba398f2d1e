// Statuses starting and ending on actors (0x0983, 0x0984): the actor is told,
// the player's active-status list and cooldown clocks follow, a few statuses
// act on the player, and a chat line names the status.
#include "actor/CGameActor.h"
#include "actor/CPlayer.h"
#include "app/CSoundMgr.h"
#include "foundation/Log.h"
#include "foundation/MessageFormat.h"
#include "gamestate/ActiveStatusList.h"
#include "gamestate/CGameState.h"
#include "gamestate/PlayerValues.h"
#include "mode/game/CGameMode.h"
#include "mode/game/packets/HandlerClock.h"
#include "mode/game/packets/PacketTable.h"
#include "mode/game/packets/StatusChangeTable.h"
#include "network/GamePackets.h"
#include "platform/Clock.h"
#include "script/MsgStr.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/guild_party_mail/mail/CTadexSystemMgr.h"
#include "gamestate/CCooltimerMgr.h"
#include "world/CWorld.h"
#include "world/EffectHost.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace tal::packets {
namespace {

// Applies the start or end of a status to the game. Both packets decode into one record and meet
// in ApplyStatusChange, which tells the actor, drops anyone but the player and party members in
// state 0, updates the player's records and clocks, runs the logic of single statuses and finally
// writes a chat line. The list of active statuses and the timers of CCooltimerMgr are shared state
// keyed by status id and have to change together. The order matters: records are settled before
// the status row is looked up, so a status without a row is still tracked.
constexpr int32_t kStatusReplacedBase = 897;  // status 64 arrives as 897 + value 1
// A remaining time of exactly this value means no end: the record gets kStatusNoEnd and no timer
// is added.
constexpr int32_t kStatusNoEndRemaining = 9999;
constexpr uint32_t kStatusStartColour = 0x00FFFF00;
constexpr uint32_t kStatusEndColour = 0x000000FF;
constexpr intptr_t kStatusOwnLineKind = 7;
constexpr intptr_t kStatusPartyLineKind = 9;
constexpr int kStatusPartyPrefixText = 1275;
// The message buffer of a status line.
constexpr size_t kStatusLineBytes = 255;
constexpr int kStatusMsg = 110;
constexpr int kStatusStopEffectMsg = 109;
// The notices repeat a removal while the effect stays; a stuck one must not hang.
constexpr int kStatusRemoveRepeats = 64;

bool OnStatusChangePacket(CGameMode& mode, const uint8_t* packet, int length, int) {
    net::StatusChange c;
    if (!net::ReadStatusChange(packet, length, c)) return false;
    mode.ApplyStatusChange(c.gid, c.state, c.status, static_cast<int32_t>(c.remaining), c.values[0], c.values[1],
                           c.values[2], 0, static_cast<int32_t>(c.total));
    return true;
}

// This form is applied as a start in every case, with state 1 passed as a constant, so an end can
// only come through the other packet.
bool OnStatusStartPacket(CGameMode& mode, const uint8_t* packet, int length, int) {
    net::StatusChange c;
    if (!net::ReadStatusStart(packet, length, c)) return false;
    mode.ApplyStatusChange(c.gid, 1, c.status, static_cast<int32_t>(c.remaining), c.values[0], c.values[1],
                           c.values[2], 1, static_cast<int32_t>(c.total));
    return true;
}

// Picks the part of value 1 that a record keeps. Four statuses keep it whole, 363 to 367 keep the
// low two bits (6 becomes 2), and the others store 0. For 895 the stored value is part of the
// record's identity, as RemoveStatusRecords compares it.
int32_t StatusRecordValue(int32_t status, int32_t value1) {
    if (status == 339 || status == 895 || status == 1149 || status == 1152) return value1;
    if (status >= 363 && status <= 367) return value1 & 3;
    return 0;
}

// Records of the status (for 895 only those of the value) leave the list;
// their clocks go with them. True when one left.
bool RemoveStatusRecords(int32_t status, int32_t value1) {
    ActiveStatusList& list = GetActiveStatuses();
    // Status 895 may hold several records that differ by value: with values 1 and 2 in the list,
    // removing value 2 leaves the other.
    const auto matches = [&](const ActiveStatus& s) { return s.id == status && (status != 895 || s.value == value1); };
    const size_t before = list.size();
    std::erase_if(list, matches);
    // Comparing sizes shows whether a record left; without one the timer is not touched.
    if (list.size() == before) return false;
    CCooltimerMgr::GetInstance().RemoveTimer(status);
    return true;
}

// Updates the cooldown of an id in place, or adds it, so an id found in the list gains no second
// record. With now 1000 and remaining 500 the end is 1500; the sum is unsigned, so it wraps as the
// clock does. keepTotal protects only the total of an existing record, since a new one has no
// other to keep.
void SetStatusCooldown(int32_t id, uint32_t now, int32_t remaining, int32_t total, bool keepTotal) {
    std::vector<CooldownRecord>& list = GetGameState().m_cooldowns;
    const int32_t end = static_cast<int32_t>(now + static_cast<uint32_t>(remaining));
    auto it = std::find_if(list.begin(), list.end(), [id](const CooldownRecord& r) { return r.skillId == id; });
    if (it == list.end()) {
        list.push_back({id, end, total});
        return;
    }
    it->endTime = end;
    if (!keepTotal) it->total = total;
}

// A message text with one real number in it: the first conversion takes the
// whole number, the first %f, %e or %g the real one, printed as the text asks.
std::string StatusFormatWithReal(const std::string& text, int32_t number, double real) {
    // The real number is printed on its own first and its conversion replaced by %s, so the shared
    // formatter receives only a whole number and a string. "%d x%.2f" with 3 and 1.25 becomes "%d
    // x%s" with 3 and "1.25", giving "3 x1.25".
    std::string format;
    std::string realText;
    for (size_t pos = 0; pos < text.size(); ++pos) {
        // Once the real number is placed, the rest of the text is copied unchanged, so a second
        // real conversion would not be replaced.
        if (text[pos] != '%' || !realText.empty()) {
            format += text[pos];
            continue;
        }
        // The scan passes flags, width and precision to reach the conversion letter: in "%.2f" at
        // position 0 it stops at 3, the f.
        size_t end = pos + 1;
        while (end < text.size() && std::strchr("-+ #0123456789.", text[end])) ++end;
        if (end < text.size() && std::strchr("fFeEgG", text[end]) && end - pos < 16) {
            char buffer[64];
            const std::string spec = text.substr(pos, end - pos + 1);
            std::snprintf(buffer, sizeof buffer, spec.c_str(), real);
            realText = buffer;
            format += "%s";
            // The loop's own increment then steps past the conversion letter.
            pos = end;
            continue;
        }
        format += text[pos];
    }
    return tal::FormatMessageText(format, {number, realText}, kStatusLineBytes);
}

// A text id of 0 or less gives an empty line, which ApplyStatusChange leaves out of the chat.
std::string StatusLine(int text) { return text > 0 ? tal::FormatMessageText(MsgStr(text), {}, kStatusLineBytes) : ""; }

// The minutes of a remaining time, for the texts of statuses 250, 252, 312.
std::string StatusMinutesLine(int32_t status, int32_t remaining, int32_t value1) {
    // Division drops the part minute, so less than 60000 ms gives an empty line and no chat text.
    // 5400000 ms is 90 minutes: statuses 250 and 312 show 90, while 252 shows 1 hour and 30
    // minutes.
    const int32_t minutes = remaining / 60000;
    if (minutes <= 0) return {};
    if (status == 250) return tal::FormatMessageText(MsgStr(2031), {minutes, value1}, kStatusLineBytes);
    if (status == 312) return tal::FormatMessageText(MsgStr(2462), {minutes, value1}, kStatusLineBytes);
    const int32_t hours = minutes / 60;
    if (hours > 0) return tal::FormatMessageText(MsgStr(2472), {hours, minutes % 60, value1}, kStatusLineBytes);
    return tal::FormatMessageText(MsgStr(2471), {minutes, value1}, kStatusLineBytes);
}

}  // namespace

void AddStatusChangeHandlers(PacketTable& table) {
    table.Add(net::kStatusChange, OnStatusChangePacket);
    table.Add(net::kStatusStart, OnStatusStartPacket);
}

}  // namespace tal::packets

void CGameMode::ApplyStatusChange(uint32_t actorId, uint8_t state, int32_t status, int32_t remaining, int32_t value1,
                                  int32_t value2, int32_t /*value3*/, int32_t /*sourceFlag*/, int32_t total) {
    using namespace tal::packets;
    // The id is replaced before anything uses it, so the actor message, the records, the text row
    // and the cases below all see the new one: value 1 of 2 gives 899.
    if (status == 64) status = kStatusReplacedBase + value1;
    CGameState& game = GetGameState();
    const bool isPlayer = actorId == game.m_identity.accountId;
    // Stays null for the player, whose own status message waits until the end of the method, when
    // the records are up to date.
    CGameActor* worldActor = world && !isPlayer ? world->GetActorByAID(actorId) : nullptr;
    if (worldActor) worldActor->SendMsg(nullptr, kStatusMsg, status, state, value1, value2);

    const PartyMemberInfo member = game.GetPartyMemberByAID(actorId);
    // Other actors have had their message by now. Past this point the id belongs to the player or
    // to a party member whose state is 0.
    if (!isPlayer && (member.valid == 0 || member.state != 0)) return;
    const std::string prefix =
        isPlayer ? std::string() : tal::FormatMessageText(MsgStr(kStatusPartyPrefixText), {member.name}, kStatusLineBytes);

    // The player's actor can be missing although the id is the player's. Cases that use the actor
    // therefore test own, while cases that change only stored data test isPlayer.
    CPlayer* player = world ? world->GetPlayer() : nullptr;
    CGameActor* ownActor = isPlayer ? static_cast<CGameActor*>(player) : worldActor;
    tal::EffectHost& effects = tal::GetEffectHost();
    const float origin[3] = {};
    const bool starts = state != 0;
    const uint32_t now = HandlerNow();
    const StatusTextRow* row = FindStatusTextRow(status);
    // Returning through this skips the case logic, the chat line and the player's status message
    // at the end.
    auto refreshOnly = [&] { RefreshPlayerStatusEffect(actorId); };
    auto playAtListener = [](const char* wave) {
        if (CSoundMgr* sound = CSoundMgr::GetInstance()) sound->PlayWave(wave, 0, 0, 0, 250, 40, 1.0f);
    };
    auto stopOnPlayer = [&](int effectId) {
        if (player) player->SendMsg(nullptr, kStatusStopEffectMsg, effectId);
    };

    std::string message;
    uint32_t colour = starts ? kStatusStartColour : kStatusEndColour;
    if (!starts) {
        // Removal comes before the row test, so a status without an end text still leaves the
        // list.
        if (isPlayer) RemoveStatusRecords(status, value1);
        // A status needs a row with a listed end text for its case below to run; cleanup added
        // there has no effect without one.
        if (!row || row->endText == kStatusUnlisted) return refreshOnly();
        message = StatusLine(row->endText);
        // Status 1013 swaps the two colours: its end is shown in the start colour, and its start
        // in the end colour.
        if (status == 1013) colour = kStatusStartColour;
        if (status == 40 && isPlayer) RemoveStatusRecords(40, value1);
        const bool own = isPlayer && player;
        switch (status) {
            // Start and end are a pair here and for 933: the start sets stateLocked, so the end
            // has to clear it as well as reset the state.
            case 29:
                if (own) {
                    player->SetState(0, 1);
                    player->stateLocked = 0;
                }
                break;
            case 253:
                if (isPlayer) status253Flag = 0;
                break;
            case 260:
                if (isPlayer) game.m_statusNotices.status260 = 0;
                break;
            case 339:
                if (isPlayer) {
                    // Either effect set may be running, because the one to use was chosen from the
                    // view option at launch, so both ranges are stopped.
                    for (int e = 1300; e <= 1309; ++e) effects.StopOwnerEffect(actorId, e);
                    for (int e = 1467; e <= 1476; ++e) effects.StopOwnerEffect(actorId, e);
                }
                break;
            case 358:
                // Each message stops one running effect, so it is repeated until none is left or
                // the limit is reached.
                for (int n = 0; own && n < kStatusRemoveRepeats && player->HasEffect(752); ++n) stopOnPlayer(752);
                break;
            case 363: case 364: case 365: case 366: case 367:
                // The low two bits of value 1 choose the effect, from 735 to 738: a value of 6
                // stops 737.
                if (own) stopOnPlayer(735 + (value1 & 3));
                break;
            case 433:
                if (own) stopOnPlayer(453);
                break;
            case 434:
                if (own) stopOnPlayer(879);
                break;
            case 435:
                if (own) player->SendMsg(nullptr, 70);
                break;
            case 893:
                if (own) player->SetState(0, 1);
                break;
            case 933:
                if (own) {
                    player->SetState(0, 1);
                    player->stateLocked = 0;
                }
                break;
            case 1125:
                // This case does not ask for the player, so it also clears the effect from a party
                // member.
                if (CEffect* poison = effects.FindOwnerEffect(actorId, 1362)) effects.DeleteEffect(poison, true);
                break;
            default:
                break;
        }
    } else {
        if (isPlayer) {
            bool keepsRecord = true;
            switch (status) {
                case 696:
                    if (player) player->SetClanInfo(1, value2);
                    break;
                case 46:
                    SetStatusCooldown(577, now, remaining, total, false);
                    break;
                case 684:
                    SetStatusCooldown(9999, now, remaining, total, false);
                    break;
                case 175:
                    // One status sets twenty cooldowns at once. Those already listed get the new
                    // end but keep their own totals.
                    for (int32_t id = 10000; id <= 10019; ++id) SetStatusCooldown(id, now, remaining, total, true);
                    break;
                case 824:
                    if (CTadexSystemMgr* mail = CTadexSystemMgr::GetInstance()) mail->shownMailCount = value2;
                    // This status only carries a mail count, so it gets neither a record nor a
                    // timer.
                    keepsRecord = false;
                    break;
                default:
                    break;
            }
            if (keepsRecord) {
                ActiveStatus record;
                record.id = status;
                record.endTime = remaining == kStatusNoEndRemaining ? kStatusNoEnd : static_cast<int32_t>(now + remaining);
                record.value = StatusRecordValue(status, value1);
                record.total = total;
                record.remaining = remaining;
                // The old record goes first, so a renewed status replaces itself and can do so
                // even in a full list. It must also precede AddTimer, because the removal drops
                // the timer of the same id.
                RemoveStatusRecords(status, value1);
                ActiveStatusList& list = GetActiveStatuses();
                if (list.size() < kMaxActiveStatuses) {
                    // The last argument is the time already used up: a total of 60000 with 45000
                    // remaining starts at 15000.
                    if (record.endTime != kStatusNoEnd)
                        CCooltimerMgr::GetInstance().AddTimer(status, total, now, total - remaining);
                    list.push_back(record);
                } else if (!statusListFullLogged) {
                    // The flag limits the log to one line however many statuses are turned away.
                    statusListFullLogged = true;
                    tal::Logf("game: more than %zu active statuses; the others are not kept", kMaxActiveStatuses);
                }
            }
        }
        if (!row) return refreshOnly();
        message = StatusLine(row->startText);
        if (status == 1013) colour = kStatusEndColour;
        const bool own = isPlayer && player;
        switch (status) {
            case 29:
                if (own) {
                    player->SetAction(64, 4, 1);
                    player->stateLocked = 1;
                }
                break;
            case 182:
                if (own) playAtListener("lava_golem_move.wav");
                break;
            case 250:
            case 252:
            case 312:
                // The row's start text is replaced by one with the time left, which may come back
                // empty.
                message = StatusMinutesLine(status, remaining, value1);
                break;
            case 253:
                if (isPlayer) status253Flag = 1;
                message = StatusLine(1252);
                break;
            case 260:
                if (isPlayer) game.m_statusNotices.status260 = 1;
                break;
            case 339:
                if (isPlayer) {
                    // Stopping both ranges first leaves a single effect when the value changes.
                    for (int e = 1300; e <= 1309; ++e) effects.StopOwnerEffect(actorId, e);
                    for (int e = 1467; e <= 1476; ++e) effects.StopOwnerEffect(actorId, e);
                    // Value 1 counts from 1, so a value of 3 launches 1302, or 1469 with the
                    // alternative effects.
                    const int base = GetActorViewOptions().alternativeEffects == 1 ? 1466 : 1299;
                    effects.LaunchEffect(actorId, value1 + base, origin, 0xFFFFFFFFu, 0, false);
                }
                break;
            case 354:
                if (own) player->LaunchEffect(729);
                break;
            case 358:
                if (own) player->LaunchEffect(752);
                break;
            case 373:
                game.m_statusNotices.status373Time = tal::platform::TimeGetTime();
                game.m_statusNotices.status373Value = value2 == 0 ? value1 : 0;
                if (value1 == 0) std::erase_if(GetActiveStatuses(), [](const ActiveStatus& s) { return s.id == 373; });
                break;
            case 433:
                if (own) stopOnPlayer(453);
                break;
            case 434:
            case 439:
            case 441:
            case 451: {
                const int effect = status == 434 ? 879 : status == 439 ? 865 : status == 441 ? 867 : 871;
                if (own) {
                    // The stop comes before the launch so that a renewed status does not stack a
                    // second copy of its effect.
                    stopOnPlayer(effect);
                    player->LaunchEffect(effect);
                }
                break;
            }
            case 435:
                if (own) player->SendMsg(nullptr, 69);
                break;
            case 621:
            case 651:
            case 665:
            case 675:
                if (own) {
                    // The message and the refresh are done here because the return skips the
                    // common end. These statuses write no chat line.
                    player->SendMsg(nullptr, kStatusMsg, status, state, value1, 0);
                    RefreshPlayerStatusEffect(actorId);
                }
                return;
            case 636:
                // Value 1 is hundredths added to one, so 50 is shown as 1.5; value 2 fills the
                // whole number.
                message = StatusFormatWithReal(MsgStr(1924), value2, value1 / 100.0 + 1.0);
                break;
            case 673:
                if (isPlayer) game.SetNotifiedValue(value1);
                break;
            case 676:
            case 710:
                if (own) {
                    player->SendMsg(nullptr, kStatusMsg, status, state, value1, 0);
                    RefreshPlayerStatusEffect(actorId);
                }
                break;
            case 893:
                if (own) player->SetState(47, 1);
                break;
            case 933:
                if (own) {
                    player->SetState(48, 1);
                    player->stateLocked = 1;
                }
                break;
            case 1125:
                effects.LaunchEffect(actorId, 1362, origin, 0xFFFFFFFFu, 0, false);
                playAtListener("effect\\s\xc6\xf7\xc0\xcc\xc1\xf0\xb9\xf6\xbd\xba\xc5\xcd.wav");
                break;
            case 1149:
                if (ownActor) {
                    // Only a value of 2 selects variant 2; any other falls back to 1. A party
                    // member's actor changes too, but the stored variant is the player's alone.
                    const int mode = value1 == 2 ? 2 : 1;
                    ownActor->SetMountVariant(mode);
                    if (isPlayer) GetPlayerValues().mountVariant = mode;
                    ownActor->SendMsg(nullptr, 105);
                }
                break;
            default:
                break;
        }
    }

    RefreshPlayerStatusEffect(actorId);
    // Empty and one-character texts write nothing. A party member's line has a prefix, which also
    // selects the other line kind.
    if (message.size() > 1) {
        UIWindowMgr& windows = UIWindowMgr::GetInstance();
        windows.SendMsg(3);
        windows.SendMsg(1, prefix + message, colour, prefix.size() > 1 ? kStatusPartyLineKind : kStatusOwnLineKind, 0);
    }
    // Sent last, after the records and the case logic, with 0 in place of value 2.
    if (isPlayer && player) player->SendMsg(nullptr, kStatusMsg, status, state, value1, 0);
}

bool CGameMode::IsStateActive(int32_t status) const { return HasActiveStatus(status); }
