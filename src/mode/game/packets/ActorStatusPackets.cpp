// Statuses and effects on actors: the older status notice with its own
// texts, spirit spheres, effects by code, attached effects launched and
// removed, numbers and texts over actors, and removal lists.
#include "actor/ActorRecords.h"
#include "actor/CGameActor.h"
#include "actor/CPc.h"
#include "foundation/MessageFormat.h"
#include "gamestate/ActiveStatusList.h"
#include "gamestate/CGameState.h"
#include "gamestate/OptionBits.h"
#include "gamestate/PlayerValues.h"
#include "mode/game/CGameMode.h"
#include "mode/game/packets/ActorAppearancePackets.h"
#include "mode/game/packets/PacketTable.h"
#include "network/AppearancePackets.h"
#include "script/MsgStr.h"
#include "ui/framework/UIWindowMgr.h"
#include "world/CWorld.h"
#include "world/EffectHost.h"

#include <algorithm>
#include <iterator>
#include <span>
#include <string>

namespace tal::packets {
namespace {

// Carries out server messages about statuses, attached effects, holds, clones and removals of
// actors. A typical handler reads its fields, returns false if that fails, finds the actor by id
// and returns true without effect when it is absent. Effects live in two places, on the actor
// itself, where message 109 removes them, and in the EffectHost under an owner's id, so a removal
// must address the place the launch used. The older status notice is driven by tables: a status
// has to be listed there before its start or end code runs. AddActorStatusHandlers ties the
// handlers to their packet numbers.
constexpr uint32_t kStStartColour = 0x00FFFF00;
constexpr uint32_t kStEndColour = 0x000000FF;
constexpr int kStActorMsg = 110;
constexpr int kStStopEffectMsg = 109;
constexpr int kStEffectVectorMsg = 14;
constexpr int kStPartyPrefixText = 1275;
// A detach that does not take must not hang the handler.
constexpr int kStStopRepeats = 64;

// ---- The older status notice (0x0196) ----------------------------------------

struct OldStatusSpan {
    // Both ends belong to the span: {3, 5} covers 3, 4 and 5, and a single status is written with
    // the same number twice.
    int16_t first, last;
};

struct OldStatusText {
    // An inclusive range as in OldStatusSpan. Rows are searched from the top and the first match
    // wins, so ranges within one table should not overlap.
    int16_t first, last;
    // The number handed to MsgStr.
    int16_t text;
    uint32_t colour;  // 0: the usual colour of a start or an end
};

// Start and end rows are not mirror images. Status 12 starts with text 209 and ends with 210,
// while 13 starts with 210 and ends with 209. Status 1013 starts in the colour usual for an end.
constexpr OldStatusText kOldStartTexts[] = {
    {2, 2, 463, 0},       {37, 40, 463, 0},     {68, 68, 463, 0},     {161, 161, 463, 0},   {6, 6, 469, 0},
    {7, 7, 620, 0},       {8, 8, 622, 0},       {9, 9, 3435, 0},      {10, 10, 3434, 0},    {12, 12, 209, 0},
    {41, 42, 209, 0},     {13, 13, 210, 0},     {14, 14, 630, 0},     {15, 15, 3463, 0},    {16, 16, 467, 0},
    {17, 17, 470, 0},     {64, 64, 470, 0},     {18, 18, 472, 0},     {19, 19, 474, 0},     {20, 20, 632, 0},
    {21, 21, 634, 0},     {22, 22, 636, 0},     {23, 23, 638, 0},     {147, 147, 638, 0},   {24, 24, 476, 0},
    {25, 25, 465, 0},     {188, 188, 465, 0},   {26, 26, 480, 0},     {30, 30, 3433, 0},    {31, 31, 648, 0},
    {32, 32, 650, 0},     {33, 33, 652, 0},     {241, 241, 1231, 0},  {271, 271, 1231, 0},  {242, 242, 1233, 0},
    {272, 272, 1233, 0},  {243, 243, 1235, 0},  {273, 273, 1235, 0},  {244, 244, 1239, 0},  {274, 274, 1239, 0},
    {245, 245, 1237, 0},  {275, 275, 1237, 0},  {246, 246, 1241, 0},  {276, 276, 1241, 0},  {247, 247, 1243, 0},
    {248, 248, 1245, 0},  {249, 249, 1247, 0},  {251, 251, 1250, 0},  {252, 252, 1251, 0},  {253, 253, 1252, 0},
    {312, 312, 1383, 0},  {1013, 1013, 3247, kStEndColour},
};

// The first range stops at 39 here, though the start table has 37 to 40: status 40 starts with
// text 463 but ends with 210, through the row for 40 to 42.
constexpr OldStatusText kOldEndTexts[] = {
    {2, 2, 464, 0},       {37, 39, 464, 0},     {68, 68, 464, 0},     {161, 161, 464, 0},   {6, 6, 471, 0},
    {17, 17, 471, 0},     {64, 64, 471, 0},     {7, 7, 621, 0},       {8, 8, 623, 0},       {9, 9, 625, 0},
    {10, 10, 627, 0},     {12, 12, 210, 0},     {40, 42, 210, 0},     {13, 13, 209, 0},     {14, 14, 631, 0},
    {15, 15, 3464, 0},    {16, 16, 468, 0},     {18, 18, 473, 0},     {19, 19, 475, 0},     {20, 20, 633, 0},
    {21, 21, 635, 0},     {22, 22, 637, 0},     {23, 23, 639, 0},     {147, 147, 639, 0},   {24, 24, 477, 0},
    {25, 25, 466, 0},     {188, 188, 466, 0},   {26, 26, 481, 0},     {30, 30, 647, 0},     {31, 31, 649, 0},
    {241, 241, 1232, 0},  {271, 271, 1232, 0},  {242, 242, 1234, 0},  {272, 272, 1234, 0},  {243, 243, 1236, 0},
    {273, 273, 1236, 0},  {244, 244, 1240, 0},  {274, 274, 1240, 0},  {245, 245, 1238, 0},  {275, 275, 1238, 0},
    {246, 246, 1242, 0},  {276, 276, 1242, 0},  {247, 247, 1244, 0},  {248, 248, 1246, 0},  {249, 249, 1248, 0},
    {1013, 1013, 3248, kStStartColour},
};

// Listed without a text: they still refresh and tell the player actor.
constexpr OldStatusSpan kOldStartQuiet[] = {
    {29, 29}, {182, 182}, {260, 260}, {893, 893}, {933, 933}, {896, 896}, {917, 917}, {919, 919}, {937, 937},
    {982, 982},
    {0, 0}, {1, 1}, {3, 5}, {11, 11}, {27, 27}, {28, 28}, {34, 34}, {54, 57}, {61, 61}, {86, 86}, {87, 87},
    {95, 95}, {97, 97}, {98, 98}, {103, 105}, {107, 107}, {110, 110}, {112, 118}, {120, 125}, {130, 130},
    {132, 135}, {137, 137}, {139, 139}, {141, 141}, {143, 143}, {145, 145}, {149, 149}, {152, 152}, {153, 153},
    {156, 160}, {165, 167}, {169, 171}, {181, 181}, {184, 184}, {186, 186}, {191, 191}, {197, 201}, {203, 236},
    {238, 240}, {250, 250}, {254, 259}, {261, 270}, {282, 282}, {286, 286}, {289, 296}, {298, 298}, {300, 302},
    {313, 313}, {314, 314}, {316, 316}, {318, 323}, {328, 328}, {330, 330}, {333, 333}, {334, 334}, {336, 336},
    {337, 337}, {339, 339}, {341, 355}, {357, 357}, {360, 367}, {373, 375}, {377, 377}, {379, 379}, {381, 390},
    {393, 393}, {394, 394}, {396, 399}, {401, 405}, {407, 419}, {421, 423}, {425, 427}, {429, 429}, {430, 430},
    {433, 448}, {450, 454}, {461, 461}, {463, 463}, {464, 464}, {472, 472}, {473, 473}, {476, 476}, {491, 496},
    {571, 571}, {577, 577}, {580, 580}, {581, 581}, {584, 584}, {605, 608}, {611, 611}, {648, 648}, {649, 649},
    {670, 670}, {869, 869}, {1056, 1059}, {1121, 1121},
};

// Statuses with a case in OldStatusEnds but no end text must be listed here, since OnStOldStatus
// leaves before that switch when no row is found. The row {433, 435}, for instance, is what lets
// the cases 433, 434 and 435 run.
constexpr OldStatusSpan kOldEndQuiet[] = {
    {29, 29}, {253, 253}, {260, 260}, {339, 339}, {358, 358}, {433, 435}, {673, 673}, {710, 710}, {730, 730},
    {755, 755}, {893, 893}, {933, 933}, {1125, 1125}, {1149, 1149}, {1165, 1167},
    {0, 0}, {1, 1}, {3, 5}, {11, 11}, {27, 27}, {28, 28}, {32, 34}, {54, 57}, {70, 84}, {86, 86}, {87, 87},
    {95, 95}, {97, 97}, {98, 98}, {103, 105}, {107, 107}, {110, 110}, {112, 118}, {120, 125}, {130, 130},
    {132, 135}, {137, 137}, {139, 139}, {141, 141}, {143, 143}, {145, 145}, {149, 153}, {156, 160}, {165, 167},
    {169, 171}, {181, 181}, {182, 182}, {184, 184}, {186, 186}, {191, 191}, {197, 201}, {203, 236}, {238, 240},
    {250, 252}, {254, 259}, {261, 270}, {282, 282}, {286, 286}, {289, 302}, {312, 314}, {316, 316}, {318, 323},
    {328, 328}, {330, 330}, {333, 333}, {334, 334}, {336, 336}, {337, 337}, {341, 355}, {357, 357}, {360, 367},
    {373, 375}, {377, 377}, {379, 379}, {381, 390}, {393, 393}, {394, 394}, {396, 399}, {401, 405}, {407, 419},
    {421, 423}, {425, 427}, {429, 429}, {430, 430}, {436, 448}, {450, 454}, {461, 461}, {463, 463}, {464, 464},
    {472, 472}, {473, 473}, {476, 476}, {491, 496}, {571, 571}, {577, 577}, {580, 580}, {581, 581}, {584, 584},
    {605, 608}, {611, 611}, {613, 613}, {618, 618}, {621, 621}, {636, 636}, {645, 645}, {646, 646}, {648, 648},
    {649, 649}, {651, 651}, {655, 657}, {659, 659}, {660, 660}, {665, 665}, {670, 670}, {674, 674}, {716, 722},
    {728, 728}, {734, 737}, {760, 760}, {779, 779}, {822, 822}, {823, 823}, {825, 825}, {826, 826}, {849, 849},
    {856, 856}, {857, 857}, {859, 859}, {863, 863}, {864, 864}, {869, 869}, {872, 872}, {895, 895}, {896, 896},
    {917, 917}, {919, 919}, {937, 937}, {982, 982}, {1014, 1014}, {1016, 1025}, {1038, 1041}, {1043, 1043},
    {1050, 1050}, {1055, 1059}, {1121, 1121}, {1139, 1139}, {1141, 1141}, {1142, 1142}, {1148, 1148},
};

// The status's row: false for a status the table does not list; text 0
// for a listed status without a text.
bool FindOldStatusRow(bool start, int status, int& text, uint32_t& colour) {
    // Both results are set before the search, so they hold defined values even when the answer is
    // false.
    text = 0;
    colour = start ? kStStartColour : kStEndColour;
    // The two arrays differ in length and so in type; the spans give them one type for the
    // conditional to choose between. Rows with a text are searched before the quiet ones.
    for (const OldStatusText& row : start ? std::span<const OldStatusText>(kOldStartTexts) : std::span<const OldStatusText>(kOldEndTexts)) {
        if (status < row.first || status > row.last) continue;
        text = row.text;
        if (row.colour != 0) colour = row.colour;
        return true;
    }
    for (const OldStatusSpan& span : start ? std::span<const OldStatusSpan>(kOldStartQuiet) : std::span<const OldStatusSpan>(kOldEndQuiet))
        if (status >= span.first && status <= span.last) return true;
    return false;
}

// The player's list records of a status: the older notice knows no end,
// value or durations.
void RemoveOldStatus(int32_t status) {
    // Removes every record with this id, which matters for statuses 40 and 42, whose records may
    // pile up.
    std::erase_if(GetActiveStatuses(), [status](const ActiveStatus& s) { return s.id == status; });
}

void AppendOldStatus(int32_t status) {
    ActiveStatusList& list = GetActiveStatuses();
    // A full list drops the new status silently; the rest of the notice is still carried out.
    if (list.size() >= kMaxActiveStatuses) return;
    ActiveStatus record;
    record.id = status;
    list.push_back(record);
}

void StStopWhileAttached(CGameActor& actor, int effectId) {
    // An effect may be attached more than once, so the removal repeats until the actor no longer
    // reports it or the limit of 64 is reached.
    for (int i = 0; i < kStStopRepeats && actor.HasEffect(effectId); ++i) actor.SendMsg(nullptr, kStStopEffectMsg, effectId);
}

// Called for the player alone. The actor may still be null, so the cases that only set flags or
// play a sound do not depend on it.
void OldStatusStarts(CGameMode& mode, CGameActor* player, int status) {
    switch (status) {
        case 253: mode.status253Flag = 1; break;
        case 29:
            if (player) player->SetAction(64, 4, 1);
            break;
        case 182:
            mode.PlayWave("lava_golem_move.wav", 0.0f, 0.0f, 0.0f, 250.0f, 40.0f, 1.0f);
            break;
        case 260: GetGameState().m_statusNotices.status260 = 1; break;
        case 893:
            if (player) player->SetState(47, 1);
            break;
        case 933:
            if (player) player->SetState(48, 1);
            break;
        default: break;
    }
}

// Runs for the player and for party members whose notice got this far. Cases that change the
// player's own data test own, those on the player's actor test player, and those that apply to
// whoever is shown test actor.
void OldStatusEnds(CGameMode& mode, CGameActor* actor, bool own, int status) {
    // Null for a party member, so one test of player covers both a foreign actor and a missing
    // one.
    CGameActor* player = own ? actor : nullptr;
    EffectHost& effects = GetEffectHost();
    switch (status) {
        case 64:
            // The end of 64 also drops the ten records 897 to 906 from the player's list, without
            // notices of their own.
            if (own)
                for (int s = 897; s <= 906; ++s) RemoveOldStatus(s);
            break;
        case 29:
        case 893:
        case 933:
            // State 0 undoes the 47 or 48 that OldStatusStarts set for 893 and 933; status 29
            // began with an action and ends the same way.
            if (player) player->SetState(0, 1);
            break;
        case 253:
            if (own) mode.status253Flag = 0;
            break;
        case 260:
            if (own) GetGameState().m_statusNotices.status260 = 0;
            break;
        case 339:
            if (!player) break;
            // Ten ids in each of two ranges are stopped by owner, whichever of them may be
            // running.
            for (int id = 1300; id <= 1309; ++id) effects.StopOwnerEffect(player->gid, id);
            for (int id = 1467; id <= 1476; ++id) effects.StopOwnerEffect(player->gid, id);
            break;
        case 358:
            if (player) StStopWhileAttached(*player, 752);
            break;
        case 433:
            if (player) player->SendMsg(nullptr, kStStopEffectMsg, 453);
            break;
        case 434:
            if (player) player->SendMsg(nullptr, kStStopEffectMsg, 879);
            break;
        case 435:
            if (player) player->SendMsg(nullptr, 70);
            break;
        case 673:
            if (own) GetGameState().SetNotifiedValue(0);
            break;
        case 710:
            if (player) player->SendMsg(nullptr, 128);
            break;
        case 730:
            if (player) StStopWhileAttached(*player, 1040);
            break;
        case 755:
            if (player) StStopWhileAttached(*player, 1061);
            break;
        case 1125:
        case 1166:
            if (!actor) break;
            // These effects are kept by the EffectHost under the actor's gid, so they are looked
            // up there: 1362 for status 1125, 1599 for 1166.
            if (CEffect* effect = effects.FindOwnerEffect(actor->gid, status == 1125 ? 1362 : 1599))
                effects.DeleteEffect(effect, true);
            break;
        case 1165:
            if (actor) actor->SendMsg(nullptr, kStStopEffectMsg, 1610);
            break;
        case 1167:
            if (actor) actor->SendMsg(nullptr, kStStopEffectMsg, 1601);
            break;
        case 1149:
            // The player's value is reset before message 106 reaches the actor. For a party member
            // only the message is sent.
            if (own) GetPlayerValues().mountVariant = 0;
            if (actor) actor->SendMsg(nullptr, 106);
            break;
        default: break;
    }
}

// Handles one status in fixed steps: tell a foreign actor, drop notices about strangers, update
// the player's list, look up the row, run the start or end code, refresh, print the text, and last
// tell the player's own actor.
bool OnStOldStatus(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const int status = r.I16();
    const uint32_t id = r.U32();
    const bool start = r.U8() != 0;
    if (!r.Ok()) return false;
    CGameState& state = GetGameState();
    const bool own = id == state.m_identity.accountId;
    CWorld* world = mode.world;
    CGameActor* actor = world ? world->GetGameActorByAID(id) : nullptr;
    // Foreign actors are told here, before the returns below, so even a stranger's actor learns of
    // the status. The player's actor waits until the end.
    if (!own && actor) actor->SendMsg(nullptr, kStActorMsg, status, start ? 1 : 0);

    std::string prefix;
    if (!own) {
        const PartyMemberInfo member = state.GetPartyMemberByAID(id);
        // Anyone outside the party stops here, as does a member whose state is not 0; for them
        // there is no text and no refresh.
        if (member.valid == 0 || member.state != 0) return true;
        prefix = FormatMessageText(MsgStr(kStPartyPrefixText), {member.name}, 255);
    }
    if (own) {
        // A start normally replaces the old record, so the status appears once. Statuses 40 and 42
        // skip that step: two starts of 40 leave two records, and one end removes both.
        if (!start || (status != 40 && status != 42)) RemoveOldStatus(status);
        if (start) AppendOldStatus(status);
    }

    int text = 0;
    uint32_t colour = 0;
    if (!FindOldStatusRow(start, status, text, colour)) {
        // The list may have changed above even though the status has no row, so the refresh is
        // still needed.
        mode.RefreshPlayerStatusEffect(id);
        return true;
    }
    if (start) {
        if (own) OldStatusStarts(mode, actor, status);
    } else {
        OldStatusEnds(mode, actor, own, status);
    }
    mode.RefreshPlayerStatusEffect(id);
    const std::string message = text != 0 ? MsgStr(text) : std::string();
    // Text number 0 gives an empty string, and a text of a single character is not shown either.
    if (message.size() > 1) {
        UIWindowMgr& windows = UIWindowMgr::GetInstance();
        windows.SendMsg(3);
        // A party member's line carries the name prefix and goes out as kind 9, the player's own
        // as kind 7.
        windows.SendMsg(1, prefix + message, colour, prefix.size() > 1 ? 9 : 7, 0);
    }
    // Reached only for a listed status; for an unlisted one the player's actor gets no message
    // 110.
    if (own && actor) actor->SendMsg(nullptr, kStActorMsg, status, start ? 1 : 0, 0, 0);
    return true;
}

// ---- Spirit spheres ---------------------------------------------------------------

int StSphereEffectOf(int renderJob) {
    // Used for 0x01E1 only. OnStManagedSpheres has its own mapping, in which 4215 and 4229 show
    // effect 1135 from the EffectHost instead of 629.
    switch (renderJob) {
        case 4038: return 504;
        case 24: case 4215: case 4228: case 4229: return 629;
        default: return 228;
    }
}

bool StHidesSpheres(const CGameActor& actor) { return IsOptionBit1(actor.optionBits) || IsOptionBit2(actor.optionBits); }

// The sphere count goes to the effect as a vector (count, 0, 0).
void StLaunchSpheres(CGameActor& actor, int effectId, int count) {
    CGameObject* effect = actor.LaunchEffect(effectId);
    if (!effect) return;
    // The array lives on this stack frame and only its address is sent, so it is good for the
    // length of the call. Three sphere units go out as (3, 0, 0).
    float vector[3] = {static_cast<float>(count), 0.0f, 0.0f};
    effect->SendMsg(&actor, kStEffectVectorMsg, reinterpret_cast<intptr_t>(vector));
}

CGameActor* StatusActorOf(CGameMode& mode, uint32_t id) { return mode.world ? mode.world->GetGameActorByAID(id) : nullptr; }

bool OnStSpheres(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint32_t id = r.U32();
    const int count = r.I16();
    const int sphereMode = r.U16();
    if (!r.Ok()) return false;
    // Tested after the read, so a malformed packet is still reported when sphere effects are
    // switched off.
    if (GetActorViewOptions().sphereEffects == 0) return true;
    CGameActor* actor = StatusActorOf(mode, id);
    if (!actor) return true;
    if (StHidesSpheres(*actor)) actor->SendMsg(nullptr, kStStopEffectMsg, 228);
    // Mode 0 replaces: the old effect goes first, so the new count takes its place. Mode 1 only
    // fills a gap and leaves an attached effect with its old count; other modes launch nothing.
    if (sphereMode == 0) {
        actor->SendMsg(nullptr, kStStopEffectMsg, 228);
        StLaunchSpheres(*actor, 228, count);
    } else if (sphereMode == 1 && !actor->HasEffect(228)) {
        StLaunchSpheres(*actor, 228, count);
    }
    return true;
}

bool OnStJobSpheres(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint32_t id = r.U32();
    const int count = r.I16();
    if (!r.Ok()) return false;
    if (GetActorViewOptions().sphereEffects == 0) return true;
    CGameActor* actor = StatusActorOf(mode, id);
    if (!actor) return true;
    const int effectId = StSphereEffectOf(actor->GetRenderJob());
    // A hidden actor loses its spheres and gets no new ones.
    if (StHidesSpheres(*actor)) {
        actor->SendMsg(nullptr, kStStopEffectMsg, effectId);
        return true;
    }
    // An effect already attached is left alone, so this packet does not change its count.
    if (!actor->HasEffect(effectId) && id != 0) StLaunchSpheres(*actor, effectId, count);
    return true;
}

// The souls go with their last count as well.
void RemoveManagedSpheres(CGameActor& actor, int job, bool hidden, int count) {
    EffectHost& effects = GetEffectHost();
    // The jobs must match the launch switch in OnStManagedSpheres. For 4215 and 4229 the effect
    // belongs to the EffectHost and is stopped by owner gid, while the others are removed by
    // message 109 on the actor, except for the souls below.
    switch (job) {
        case 4038: actor.SendMsg(nullptr, kStStopEffectMsg, 504); break;
        case 24: case 4228: actor.SendMsg(nullptr, kStStopEffectMsg, 629); break;
        case 4215: case 4229: effects.StopOwnerEffect(actor.gid, 1135); break;
        case 4240: case 4242:
            // A negative count from the server means no souls as well.
            if (hidden || count <= 0) effects.StopOwnerEffect(actor.gid, 1225);
            break;
        default: actor.SendMsg(nullptr, kStStopEffectMsg, 228); break;
    }
}

bool OnStManagedSpheres(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint32_t id = r.U32();
    const int count = r.I16();
    if (!r.Ok()) return false;
    CGameActor* actor = StatusActorOf(mode, id);
    if (!actor) return true;
    const int job = actor->GetRenderJob();
    // Removal comes before launch for every packet, so a changed count replaces the old effect and
    // does not add to it. For 4240 and 4242 a positive count leaves the effect in place, to be
    // updated below.
    RemoveManagedSpheres(*actor, job, false, count);
    if (id == 0) return true;
    if (StHidesSpheres(*actor)) {
        // The second call matters for 4240 and 4242: with a positive count the first one kept
        // their effect, and hidden being true now takes it away.
        RemoveManagedSpheres(*actor, job, true, count);
        return true;
    }
    EffectHost& effects = GetEffectHost();
    switch (job) {
        case 4038: StLaunchSpheres(*actor, 504, count); break;
        case 24: case 4228: StLaunchSpheres(*actor, 629, count); break;
        case 4215: case 4229:
            // The count is set only on an effect that was really launched; a null result is
            // skipped.
            if (CEffect* effect = effects.LaunchEffect(actor->gid, 1135, actor->pos, 0, -1, false)) effects.SetOrbCount(effect, count);
            break;
        case 4240: case 4242: {
            if (count <= 0) break;
            // An effect that is still running is reused: going from 5 to 4 changes the number on
            // the same effect, and a launch happens only when none is found.
            CEffect* effect = effects.FindOwnerEffect(actor->gid, 1225);
            if (!effect) effect = effects.LaunchEffect(actor->gid, 1225, actor->pos, 0, -1, false);
            if (effect) effects.SetOrbCount(effect, count);
            break;
        }
        default: StLaunchSpheres(*actor, 228, count); break;
    }
    return true;
}

bool OnStCountedEffect(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint32_t id = r.U32();
    const int kind = r.U16();
    const int count = r.U16();
    if (!r.Ok()) return false;
    // Kind and count are passed on as read, both unsigned, so neither can be negative.
    if (CGameActor* actor = StatusActorOf(mode, id)) actor->SetOrbEffect(kind, count);
    return true;
}

// ---- Effects by code, attached effects ---------------------------------------

bool OnStEffectByCode(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint32_t id = r.U32();
    const uint32_t code = r.U32();
    if (!r.Ok()) return false;
    CGameActor* actor = mode.world ? mode.world->GetActorByAID(id) : nullptr;
    if (!actor) return true;
    // The code is the index, so the order matters: code 0 launches 371 and code 5 launches 305.
    // The 0 at place 4 keeps the later codes in line and is never launched, because code 4 is
    // dealt with before the table is read.
    static constexpr int kCodeEffects[] = {371, 158, 155, 154, 0, 305, 306, 338, 337, 582};
    // The code is unsigned, so this one bound is enough to keep the index inside the table.
    if (code >= std::size(kCodeEffects)) return true;
    if (code == 4) {
        // Code 4 launches nothing. It sets the flag without which OnStCrowdEffect does nothing.
        GetPlayerValues().effectCodeFourFlag = 1;
        return true;
    }
    actor->LaunchEffect(kCodeEffects[code]);
    return true;
}

bool OnStCrowdEffect(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint32_t id = r.U32();
    if (!r.Ok()) return false;
    // Waits for code 4 of OnStEffectByCode to have come at least once; the flag is read here and
    // not cleared.
    if (GetPlayerValues().effectCodeFourFlag == 0 || id == 0) return true;
    if (CGameActor* actor = StatusActorOf(mode, id)) actor->LaunchEffect(347);
    return true;
}

const EffectHost::EmitterSettings& StSmokeEmitter() {
    // Built on the first call and then shared by every launch. It has static lifetime, so the
    // returned reference stays valid.
    static const EffectHost::EmitterSettings smoke = {
        {-2, 2, -2, 0, -1, 0, 0, -7.5f, 0, -1, 2, -1, 30, 30, 5, 10, 20, 100, 255, 255, 100, 100, 5, 2},
        3.0f,
        30,
        "smoke2.bmp",
        1250,
    };
    return smoke;
}

bool OnStActorEffect(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint32_t id = r.U32();
    int effectId = r.I32();
    if (!r.Ok()) return false;
    CGameActor* actor = StatusActorOf(mode, id);
    if (!actor) return true;
    EffectHost& effects = GetEffectHost();
    // The smoke around effect 1021 is an emitter of its own, without owner.
    if (effectId == 1021)
        if (CEffect* smoke = effects.LaunchEffect(0, 974, actor->pos, 0, -1, false))
            effects.ConfigureEmitter(smoke, StSmokeEmitter());
    // With the option on, 90, 92 and 95 are exchanged for 1162, 1163 and 1161. The launch and the
    // test for 568 below see the exchanged number.
    if (GetActorViewOptions().alternativeEffects != 0) {
        if (effectId == 90) effectId = 1162;
        else if (effectId == 92) effectId = 1163;
        else if (effectId == 95) effectId = 1161;
    }
    // The EffectHost is tried first; when it returns null the actor launches the effect itself.
    // The effect can thus end up in either place, which is why OnStEffectRemoved clears both.
    if (!effects.LaunchEffect(actor->gid, effectId, actor->pos, 0, -1, false)) actor->LaunchEffect(effectId);
    if (effectId == 568 && CGameState::IsId6001To6016Or6048To6052(actor->GetRenderJob())) {
        // For these jobs effect 568 raises the level held on the actor by one. The old aura is
        // cleared after that and built anew, so it follows the new level.
        ++actor->level;
        actor->ClearAuraEffects();
        actor->UpdateLevelAura();
    }
    return true;
}

bool OnStEffectRemoved(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint32_t id = r.U32();
    const int effectId = r.I32();
    if (!r.Ok()) return false;
    CGameActor* actor = StatusActorOf(mode, id);
    if (!actor) return true;
    StStopWhileAttached(*actor, effectId);
    EffectHost& effects = GetEffectHost();
    // The second place an effect can be, kept under its owner's id. The same limit of 64 stops the
    // loop if a stop does not take.
    for (int i = 0; i < kStStopRepeats && effects.FindOwnerEffect(id, effectId); ++i) effects.StopOwnerEffect(id, effectId);
    return true;
}

bool OnStSignedNumberEffect(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint32_t id = r.U32();
    const int effectId = r.I32();
    const int32_t value = r.I32();
    if (!r.Ok()) return false;
    // The last argument carries the sign: -50 gives -1, while 0 and 50 give 0.
    mode.ShowActorNumberEffect(id, effectId, value, value < 0 ? -1 : 0);
    return true;
}

bool OnStActorPair(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint32_t id = r.U32();
    const int a = r.I16();
    const int b = r.I16();
    if (!r.Ok()) return false;
    if (CGameActor* actor = StatusActorOf(mode, id)) actor->SendMsg(nullptr, 144, a, b);
    return true;
}

bool OnStActorText(CGameMode& mode, const uint8_t* packet, int length, int) {
    // Reading starts at 4, so the id takes bytes 4 to 7 and the text starts at 8.
    ByteReader r = ReaderAt(packet, length, 4);
    const uint32_t id = r.U32();
    if (!r.Ok()) return false;
    // A length of exactly 8 has an id and no text; the actor is not told anything.
    if (length == 8) return true;
    CGameActor* actor = StatusActorOf(mode, id);
    if (!actor) return true;
    // The text ends at the first zero byte, at the end of the packet or after 255 bytes, whichever
    // comes first, so a missing terminator does no harm: 300 bytes without a zero give 255
    // characters.
    const size_t room = std::min<size_t>(r.Remaining(), 255);
    const uint8_t* at = packet + r.Position();
    std::string text(reinterpret_cast<const char*>(at), static_cast<size_t>(std::find(at, at + room, uint8_t{0}) - at));
    // The pointer belongs to the local string and is good only during the call.
    actor->SendMsg(nullptr, 7, reinterpret_cast<intptr_t>(text.c_str()));
    return true;
}

bool OnStPlayerSignal(CGameMode& mode, const uint8_t*, int, int) {
    // The packet has nothing to read, so this handler never returns false.
    if (CGameActor* player = StatusActorOf(mode, GetGameState().m_identity.accountId)) player->SendMsg(nullptr, 149);
    return true;
}

// ---- The two-actor hold --------------------------------------------------------------

// The holder's pose lasts until the release replaces it.
constexpr uint32_t kStHoldMs = 99999999;
constexpr int kStHoldAction = 96;
// The place in renderStates that the hold uses on both actors.
constexpr size_t kStHoldEntry = 3;

void StSetHeld(CGameActor& actor, bool on) {
    // Release sets full brightness, 255, and not the colour the actor had before the hold.
    const int shade = on ? 64 : 255;
    actor.SetColor(-1, shade, shade, shade);
    actor.renderStates[kStHoldEntry] = {on ? 1 : 0, 0};
    actor.holdMark = on ? 1 : 0;
}

// 0x01D1: actor A holds actor B; a hold needs both, a release takes each alone.
bool OnStHold(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint32_t holderId = r.U32();
    const uint32_t heldId = r.U32();
    const uint32_t flag = r.U32();
    if (!r.Ok()) return false;
    CGameActor* holder = StatusActorOf(mode, holderId);
    CGameActor* held = StatusActorOf(mode, heldId);
    const bool on = flag != 0;
    // A hold with only one of the two present would leave that actor posed and dark without its
    // partner, so nothing is done. A release passes, as one of the pair may have left meanwhile.
    if (on && !(holder && held)) return true;
    if (holder) {
        // On release the same motion is set again with length 1, so it runs out almost at once and
        // ends the long one.
        holder->SetTimedMotion(kStHoldAction, 4, 4, kStHoldAction, 4, 1, on ? kStHoldMs : 1, 0);
        StSetHeld(*holder, on);
    }
    if (held) {
        StSetHeld(*held, on);
        // Marks the held actor alone, while StSetHeld has marked both; the held one gets no
        // motion.
        held->holdFlag = on ? 1 : 0;
    }
    return true;
}

// ---- Clones --------------------------------------------------------------------------

// 0x0A89 and 0x0B05 (form 1: with the version-3 word): an actor drawn as
// the record describes, made when the world does not have it.
bool OnStClone(CGameMode& mode, const uint8_t* packet, int length, int form) {
    ByteReader r = ReaderAt(packet, length, 2);
    tal::net::Appearance a;
    a.speed = 0;
    a.gid = r.U32();
    // Kept aside in full width, since the appearance record has room for 16 bits only.
    const int32_t job = static_cast<int32_t>(r.U32());
    a.x = r.U16();
    a.y = r.U16();
    a.sex = r.U8();
    a.lookWord1 = r.I16();
    a.lookValue2 = r.U32();
    a.lookValue3 = r.U32();
    a.lookWord4 = r.I16();
    for (size_t i = 0; i < 4; ++i) a.lookWords5to9[i] = r.I16();
    a.lookWord10 = r.I16();
    // The fields before the name take 37 bytes with the packet number. The address is only formed
    // here; the bytes are read after Ok has confirmed that the skipped 24 are there. A field added
    // above must move this offset.
    const uint8_t* nameAt = packet + 37;
    r.Skip(24);
    if (form == 1) a.version3Value = r.U16();
    if (!r.Ok()) return false;
    a.direction = 4;
    StandRecord stand = AppearStandRecord(a, 3);
    // The record's job is 32 bits wide, the appearance's 16.
    stand.words[1] = job;
    // Overwritten together with the job, because the sex depends on the full 32-bit job as well as
    // on the byte sent.
    stand.words[2] = SexFromJob(job, a.sex);
    const std::string name(reinterpret_cast<const char*>(nameAt),
                           static_cast<size_t>(std::find(nameAt, nameAt + 24, uint8_t{0}) - nameAt));
    // The name is kept even if no actor is made below, and an empty one leaves an earlier name
    // standing.
    if (!name.empty()) mode.actorNameCards.SetName(a.gid, name);
    CWorld* world = mode.world;
    // A second actor of the player's id would shadow the player; past the
    // cap of actors in sight a flood of clones makes none.
    if (!world || a.gid == GetGameState().m_identity.accountId) return true;
    CGameActor* actor = world->GetActorByAID(a.gid);
    // The cap holds back new actors only; one that is already in the world is still updated.
    if (!actor && world->actors.size() >= CGameMode::kMaxActors) return true;
    if (actor) {
        // An actor already in the world takes the record by message 124, a newly made one by 121.
        // The record is local, so its address is good only during the call.
        actor->SendMsg(nullptr, 124, reinterpret_cast<intptr_t>(&stand));
    } else {
        actor = new CPc;
        // The new actor is entered in both the object list and the actor list before it gets its
        // record, and nothing here deletes it afterwards.
        world->AddObject(actor);
        world->AddActor(actor);
        actor->SendMsg(nullptr, 121, reinterpret_cast<intptr_t>(&stand), 0);
    }
    actor->cloneFlag = 1;
    return true;
}

// ---- Removals -----------------------------------------------------------------------

bool OnStActorRemoved(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint32_t id = r.U32();
    if (!r.Ok()) return false;
    // The mode hears of the removal by message 13 only if the world really had the actor.
    if (mode.world && mode.world->RemoveActorByAID(id)) mode.SendMsg(int64_t{13}, int64_t{id}, int64_t{0}, int64_t{0}, int64_t{0});
    return true;
}

bool OnStObjectsRemoved(CGameMode& mode, const uint8_t* packet, int length, int) {
    // Four bytes of header, then four per id: a length of 16 gives 3 ids.
    const int count = RecordCount(length, 4, 4);
    CWorld* world = mode.world;
    if (!world) return true;
    ByteReader r = ReaderAt(packet, length, 4);
    for (int i = 0; i < count; ++i) {
        const uint32_t id = r.U32();
        // An id is tried as actor, then item, then ground unit, and the first hit ends the search.
        // Actors and items need a further step in the mode, while for a ground unit the world's
        // removal is all.
        if (world->RemoveActorByAID(id))
            mode.SendMsg(int64_t{13}, int64_t{id}, int64_t{0}, int64_t{0}, int64_t{0});
        else if (world->RemoveItemByAID(id))
            mode.RemoveIdFromList(id);
        else
            world->RemoveSkillByAID(id);
    }
    return true;
}

// 0x043F: a status on an actor, the older form of 0x0983 without the total.
bool OnStStatusChange(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader in = ReaderAt(packet, length, 2);
    // The status comes before the actor here, the other way round from 0x08FF below, so the two
    // readers cannot share their order.
    const int16_t status = in.I16();
    const uint32_t actorId = in.U32();
    const uint8_t state = in.U8();
    const int32_t remaining = in.I32();
    const int32_t v1 = in.I32(), v2 = in.I32(), v3 = in.I32();
    if (!in.Ok()) return false;
    mode.ApplyStatusChange(actorId, state, status, remaining, v1, v2, v3, 0, 0);
    return true;
}

// 0x08FF: a status that starts, values read from 24 bytes.
bool OnStStatusStart(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader in = ReaderAt(packet, length, 2);
    const uint32_t actorId = in.U32();
    const int16_t status = in.I16();
    const int32_t remaining = in.I32();
    const int32_t v1 = in.I32(), v2 = in.I32(), v3 = in.I32();
    if (!in.Ok()) return false;
    // This packet has no state byte, so 1 is passed for a start. The 1 near the end also sets this
    // call apart from the one in OnStStatusChange, which passes 0 there.
    mode.ApplyStatusChange(actorId, 1, status, remaining, v1, v2, v3, 1, 0);
    return true;
}

// 0x0A3B: status 895 once per 16-bit value; fewer than two value bytes do nothing.
bool OnStStatusValues(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader in = ReaderAt(packet, length, 2);
    // These two bytes are not used, but must be read so that the actor's id is taken from offset
    // 4.
    in.U16();
    const uint32_t actorId = in.U32();
    const uint8_t state = in.U8();
    if (!in.Ok()) return false;
    // The values start at 9, after the packet number, the skipped word, the id and the state: a
    // length of 13 gives two values, and so two calls.
    const int count = RecordCount(length, 9, 2);
    for (int i = 0; i < count; ++i) mode.ApplyStatusChange(actorId, state, 895, 0, in.U16(), 0, 0, 0, 0);
    return true;
}

// 0x028A: the actor's state and option words.
bool OnStActorState(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader in = ReaderAt(packet, length, 2);
    const uint32_t actorId = in.U32();
    const uint32_t state = in.U32();
    const uint32_t level = in.U32();
    const uint32_t option = in.U32();
    if (!in.Ok()) return false;
    // The level travels in 32 bits and its low 16 are passed on. The order changes too:
    // ApplyActorState takes the state, then the level, then the option.
    mode.ApplyActorState(actorId, state, static_cast<int16_t>(level), option);
    return true;
}

}  // namespace

// OnStClone is entered twice, and the last argument tells it whether the extra word follows the
// name. Each number must stay paired with the layout its handler reads.
void AddActorStatusHandlers(PacketTable& table) {
    table.Add(0x0196, OnStOldStatus);
    table.Add(0x0440, OnStSpheres);
    table.Add(0x01E1, OnStJobSpheres);
    table.Add(0x01D0, OnStManagedSpheres);
    table.Add(0x08CF, OnStCountedEffect);
    table.Add(0x019B, OnStEffectByCode);
    table.Add(0x01EA, OnStCrowdEffect);
    table.Add(0x01F3, OnStActorEffect);
    table.Add(0x0B0D, OnStEffectRemoved);
    table.Add(0x0284, OnStSignedNumberEffect);
    table.Add(0x08D2, OnStActorPair);
    table.Add(0x08B3, OnStActorText);
    table.Add(0x0AB8, OnStPlayerSignal);
    table.Add(0x0A8A, OnStActorRemoved);
    table.Add(0x0B30, OnStObjectsRemoved);
    table.Add(0x043F, OnStStatusChange);
    table.Add(0x08FF, OnStStatusStart);
    table.Add(0x0A3B, OnStStatusValues);
    table.Add(0x028A, OnStActorState);
    table.Add(0x01D1, OnStHold);
    table.Add(0x0A89, OnStClone, 0);
    table.Add(0x0B05, OnStClone, 1);
}

}  // namespace tal::packets
