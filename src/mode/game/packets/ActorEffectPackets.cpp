// Effects shown on and around an actor: coloured numbers, gauge values, the
// skill-scale grid, the dynamic NPC result, and guild emblems arriving in
// chunks or named for an actor.
#include "actor/CGameActor.h"
#include "contents/emblem/CGuildMgr.h"
#include "foundation/MessageFormat.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/packets/PacketTable.h"
#include "platform/Clock.h"
#include "script/LuaCall.h"
#include "script/MsgStr.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"
#include "world/CWorld.h"
#include "world/EffectHost.h"

#include <algorithm>
#include <string>
#include <vector>

namespace tal::packets {
namespace {

// Shows effects and values on single actors and passes emblem data on to the guild manager. The
// handlers decode a packet, return false if it is short, and then message the actor, call
// CGuildMgr or go to ShowActorNumberEffect and ShowSkillScaleGrid. An actor that is not in sight
// is skipped without failing the packet. The two CGameMode methods launch through the effect host,
// and the number effect can also change the player's own status values.
constexpr int kFxHpParam = 5;
constexpr int kFxSpParam = 7;
constexpr int kFxNumberMsg = 88;
constexpr int kFxNumberKind = 114;
constexpr int kFxGaugeMsg = 145;
constexpr int kFxGridEffect = 1114;
constexpr uint32_t kFxNoticeColour = 0x0064FFFF;
constexpr size_t kFxNoticeBytes = 1023;

// The ARGB colour of a number effect; 0 for an id that shows no number.
uint32_t NumberColourOf(int effectId) {
    switch (effectId) {
        case 331: case 657: return 0xFF00FF00;
        case 332: case 658: return 0xFF0000FF;
        case 659: return 0xFFFF0000;
        case 660: return 0xFFFF00FF;
        // Black still counts as a colour because its alpha byte makes it non-zero. An entry of
        // plain 0 would be taken for an effect without a number.
        case 661: return 0xFF000000;
        case 662: return 0xFFFFFFFF;
        case 663: return 0xFFFFFF00;
        case 664: return 0xFFFF55B1;
        default: return 0;
    }
}

bool OnFxNumberEffect(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint32_t id = r.U32();
    const int effectId = r.I32();
    const int32_t value1 = r.I32();
    const int32_t value2 = r.I32();
    if (!r.Ok()) return false;
    mode.ShowActorNumberEffect(id, effectId, value1, value2);
    return true;
}

bool OnFxGaugeValues(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint32_t id = r.U32();
    const uint32_t hp = r.U32();
    const uint32_t maxHp = r.U32();
    if (!r.Ok()) return false;
    if (CGameActor* actor = mode.world ? mode.world->GetActorByAID(id) : nullptr) actor->SendMsg(nullptr, kFxGaugeMsg, hp, maxHp);
    return true;
}

bool OnFxGaugeTwentieths(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint32_t id = r.U32();
    const int twentieths = r.I8();
    if (!r.Ok()) return false;
    // The gauge gets the value against a fixed maximum of 20, so 15 shows as three quarters. The
    // real hit points stay unknown on this path.
    if (CGameActor* actor = mode.world ? mode.world->GetActorByAID(id) : nullptr) actor->SendMsg(nullptr, kFxGaugeMsg, twentieths, 20);
    return true;
}

bool OnFxSkillScale(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint32_t id = r.U32();
    const int skillId = r.U16();
    const int level = r.I16();
    const int x = r.I16();
    const int y = r.I16();
    const uint32_t duration = r.U32();
    if (!r.Ok()) return false;
    mode.ShowSkillScaleGrid(id, skillId, level, x, y, duration);
    return true;
}

bool OnFxDynamicNpcResult(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint32_t result = r.U32();
    if (!r.Ok()) return false;
    std::string text;
    switch (result) {
        // Only this result has a text in the message table; results outside 1 to 3 show nothing
        // and count as handled.
        case 3: text = MsgStr(2631); break;
        case 2: text = "dynamic npc not found "; break;
        case 1: text = "dynamic npc create error found(unknown) "; break;
        default: return true;
    }
    CutText(text, kFxNoticeBytes);
    UIWindowMgr::GetInstance().SendMsg(1, text, kFxNoticeColour, 0, 0);
    return true;
}

// 0x0B36: one piece of an emblem transfer (the web service's downloads
// arrive this way); the guild manager assembles, writes and refreshes.
bool OnFxEmblemChunk(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 4);
    const int kind = r.I16();
    const int32_t guildId = r.I32();
    const int32_t version = r.I32();
    if (!r.Ok()) return false;
    // Everything after the 14 header bytes (4 + 2 + 4 + 4) is the piece itself. The pointer leads
    // into the packet, so the manager must copy what it keeps.
    CGuildMgr::GetInstance().OnEmblemTransfer(kind, guildId, version, packet + r.Position(), r.Remaining());
    return true;
}

bool OnFxActorGuild(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const int32_t guildId = r.I32();
    const int32_t version = r.I32();
    const uint32_t id = r.U32();
    if (!r.Ok()) return false;
    // The player is one of the actors; the guild's version is kept also when
    // the actor is not (or no longer) in sight.
    if (CGameActor* actor = mode.world ? mode.world->GetGameActorByAID(id) : nullptr) actor->SetEmblemId(guildId);
    // Guild 0 still reaches the actor above and sets its emblem id to 0, but there is no guild
    // whose version could be kept.
    if (guildId != 0) CGuildMgr::GetInstance().SetEmblemVersion(guildId, version);
    return true;
}

}  // namespace

void AddActorEffectHandlers(PacketTable& table) {
    table.Add(0x0B69, OnFxNumberEffect);
    table.Add(0x0977, OnFxGaugeValues);
    table.Add(0x0A36, OnFxGaugeTwentieths);
    table.Add(0x0A41, OnFxSkillScale);
    table.Add(0x0A17, OnFxDynamicNpcResult);
    table.Add(0x0B36, OnFxEmblemChunk);
    table.Add(0x0B47, OnFxActorGuild);
}

}  // namespace tal::packets

// Changes the player's own status first, then shows the number, then the effect. An unknown actor
// ends it at once, so the status stays as it was too.
void CGameMode::ShowActorNumberEffect(uint32_t accountId, int effectId, int32_t value1, int32_t value2) {
    CGameActor* actor = world ? world->GetGameActorByAID(accountId) : nullptr;
    if (!actor) return;
    CGameState& state = GetGameState();
    // Just these two effects on the player's own actor alter a status value: 331 the slot
    // kFxHpParam, 332 the slot kFxSpParam. The ids 657 and 658 share their colours but only show.
    if ((effectId == 331 || effectId == 332) && accountId == state.m_identity.accountId) {
        int32_t& value = state.m_identity.statusParams[effectId == 331 ? tal::packets::kFxHpParam : tal::packets::kFxSpParam];
        const int32_t before = value;
        // Added as unsigned so that an overflow wraps instead of being undefined; no maximum is
        // applied here.
        value = static_cast<int32_t>(static_cast<uint32_t>(value) + static_cast<uint32_t>(value1));
        // An amount of 0 leaves the value as it was and spares the window a refresh.
        if (value != before) state.RefreshStatusWindow();
    }
    if (const uint32_t colour = tal::packets::NumberColourOf(effectId)) {
        // Packs both values into one message argument, value2 in the upper half: 1 and 5 become
        // 4294967301. Without the cast to 32 unsigned bits a negative value1 would overwrite the
        // upper half with ones.
        const uint64_t number = (static_cast<uint64_t>(static_cast<uint32_t>(value2)) << 32) | static_cast<uint32_t>(value1);
        actor->SendMsg(nullptr, tal::packets::kFxNumberMsg, static_cast<int64_t>(number), colour, tal::packets::kFxNumberKind);
    }
    // The actor launches the effect itself only when the host returned none, so it is not shown
    // twice.
    if (!tal::GetEffectHost().LaunchEffect(accountId, effectId, actor->pos, 0, -1, false)) actor->LaunchEffect(effectId);
}

void CGameMode::ShowSkillScaleGrid(uint32_t accountId, int skillId, int level, int centreX, int centreY,
                                   uint32_t duration) {
    CGameState& state = GetGameState();
    if (!world || !world->GetGameActorByAID(accountId)) return;
    int rows = 0, columns = 0;
    // The script takes the skill and its level and gives back rows and columns; if the call fails,
    // no grid is shown.
    if (!CallLuaFunction(state.GetLuaMgr(), "GetSkillScale", "dd>dd", skillId, level, &rows, &columns)) return;
    const float origin[3] = {0.0f, 0.0f, 0.0f};
    tal::EffectHost& effects = tal::GetEffectHost();
    // One effect carries the whole grid. Its own origin is zero because each cell brings a world
    // position.
    CEffect* grid = effects.LaunchEffect(accountId, tal::packets::kFxGridEffect, origin, 0, -1, false);
    if (!grid) return;
    // A table gives sizes of a few cells; more would only flood the map.
    constexpr int kMaxSide = 64;
    // Only the upper side is limited; a size of zero or less makes the loops below add no cell.
    rows = std::min(rows, kMaxSide);
    columns = std::min(columns, kMaxSide);
    // Taken once before the loops, so that all cells end together however long adding them takes.
    const uint32_t end = tal::platform::TimeGetTime() + duration;
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < columns; ++j) {
            float at[3] = {};
            // Centres the grid by integer division: around 100, three rows cover 99 to 101 and
            // four cover 98 to 101, with the extra one on the low side. A cell that has no world
            // position is left out and the rest still appear.
            if (!CellToWorld(centreX + i - rows / 2, centreY + j - columns / 2, at[0], at[2])) continue;
            // The height is asked for each cell, so the grid follows the ground instead of lying
            // flat.
            at[1] = world ? world->GetHeight(at[0], at[2]) : 0.0f;
            effects.AddGridCell(grid, at);
            effects.SetEffectEndTime(grid, end);
        }
    }
}
