// Actors change their looks, stop, get up, put up shop signs; the player's
// status values and body state change; a map cell changes its kind.
#include "actor/ActorRecords.h"
#include "actor/CGameActor.h"
#include "actor/CSkill.h"
#include "gamestate/CGameState.h"
#include "gamestate/PlayerValues.h"
#include "mode/game/CGameMode.h"
#include "mode/game/packets/PacketTable.h"
#include "network/GamePackets.h"
#include "resource/C3dAttr.h"
#include "ui/controls/text/MannerFilter.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/items/vending/MerchantWindowParts.h"
#include "ui/windows/items/vending/UIMerchantItemMyShopWnd.h"
#include "world/CWorld.h"

#include <algorithm>
#include <string>

namespace tal::packets {
namespace {

// Applies server messages about actors' looks and body states, and about the player's own status
// values, to the world's actors, the game state and open windows. A handler reads its fields first
// and returns false, with nothing changed, when they cannot be read; a well-formed message that
// does not apply here still returns true. Look changes share one path: ChangeLook records the
// player's own look in the game state, then hands the change to the actor, or for a job look to a
// ground unit. Values go into the game state before a window is told, because the window messages
// carry no values. AddActorLookHandlers ties the handlers to their packet numbers.
constexpr uint16_t kLookChangeWide = 0x01D7;
constexpr uint16_t kLookChangeByte = 0x00C3;
constexpr int kLookStatusWindow = 11;
constexpr int kLookEquipWindow = 10;
constexpr int kLookCartWindow = 40;
constexpr int kLookPartyWindow = 34;
constexpr int kLookRebirthWindow = 129;
constexpr int kLookJobLevelUpWindow = 49;
// An index into statusParams, unlike the window numbers above it.
constexpr int kLookStatusPointsParam = 9;

// The player for the player's own id, else the world's actor.
CGameActor* LookActorOf(CGameMode& mode, uint32_t id) { return mode.world ? mode.world->GetGameActorByAID(id) : nullptr; }

bool LookIsOwnId(uint32_t id) { return id == GetGameState().m_identity.accountId; }

// A window that does not exist is skipped and not created. Callers store their values first, so a
// window that reads the state on the message finds them already there.
void LookTellWindow(int id, int msg) {
    if (UIWindow* window = UIWindowMgr::GetInstance().GetWindow(id)) window->SendMsg(nullptr, msg);
}

// Jobs that carry a second weapon in the left hand.
bool LookHoldsTwoWeapons(int renderJob) {
    // The answer decides whether the second value of a wide weapon look is passed to SetWeapon as
    // a left-hand weapon.
    switch (renderJob) {
        case 12: case 4013: case 4035: case 4059: case 4065: case 4101: return true;
        default: return false;
    }
}

// Sorts a look by its type. The wide form has a second value and types the byte form lacks, so
// some cases act for one form alone; type 10 and unknown types change nothing.
void ApplyLookToActor(CGameActor& actor, uint16_t packetId, bool own, int type, int32_t value, int32_t value2) {
    const bool wide = packetId == kLookChangeWide;
    switch (type) {
        case 0:
            actor.SetJob(value);
            // A wide job change of the player to 4001 to 4007 with no second value puts the stored
            // body palette back. It has to happen before UpdateBodyPalette below, which refreshes
            // from what the actor holds by then.
            if (wide && own && value2 == 0 && value >= 4001 && value <= 4007)
                actor.SetBodyPalette(GetGameState().m_looks.own.bodyPalette);
            actor.UpdateImf();
            actor.UpdateHeadPalette();
            actor.UpdateBodyPalette();
            break;
        case 1:
            actor.SetHead(value);
            actor.UpdateImf();
            actor.UpdateHeadPalette();
            actor.RefreshSpecialHeadMid();
            break;
        case 2:
            // The byte form names one weapon and has no left hand, so 0 stands in the second place
            // and the shield is left to type 8.
            if (!wide) {
                actor.SetWeaponView(value, 0);
                break;
            }
            // The second value may be a left-hand weapon or a shield. A job outside the two-weapon
            // list gets 0 here whatever was sent.
            actor.SetWeapon(value, LookHoldsTwoWeapons(actor.GetRenderJob()) ? value2 : 0);
            // Zero takes the shield off, and an item with class number -1 is put on as one. With
            // any other class the present shield stays untouched.
            if (value2 == 0 || CGameState::GetItemClassNum(value2) == -1) actor.SetShield(value2);
            break;
        case 3: actor.SetHeadBottom(value); break;
        case 4: actor.SetHeadTop(value); break;
        case 5: actor.SetHeadMid(value); break;
        case 6: actor.SetHeadPalette(value); break;
        case 7: actor.SetBodyPalette(value); break;
        case 8:
            // In the wide form the shield travels as the second value of type 2, so type 8 counts
            // in the byte form alone.
            if (!wide) actor.SetShield(value);
            break;
        case 9:
            if (wide) actor.SetTrailWord(value);
            break;
        case 11:
            // Clears the three headgear places and the robe together; the value sent with it is
            // not used.
            if (!wide) break;
            actor.SetHeadBottom(0);
            actor.SetHeadTop(0);
            actor.SetHeadMid(0);
            actor.SetRobe(0, 0);
            break;
        case 12:
            if (wide) actor.SetRobe(value, 0);
            break;
        case 13:
            if (wide) actor.SetCostumeId(value, 1);
            break;
        default: break;
    }
}

void ChangeLook(CGameMode& mode, uint16_t packetId, uint32_t id, int type, int32_t value, int32_t value2) {
    const bool own = LookIsOwnId(id);
    // The player's record is updated even when there is no world or the actor is not in it, so the
    // look is not lost.
    if (own) GetGameState().ChangeOwnLook(packetId, id, type, value, value2);
    CWorld* world = mode.world;
    if (!world) return;
    if (CGameActor* actor = LookActorOf(mode, id)) {
        ApplyLookToActor(*actor, packetId, own, type, value, value2);
        return;
    }
    // A ground unit changes its kind by the job look.
    if (type != 0) return;
    if (CSkill* unit = world->GetSkillByAID(id)) {
        // Both values travel in one 64-bit argument, the second in the upper half: value 5 and
        // value2 1 give 0x100000005. The casts through uint32_t stop a negative value from
        // spreading its sign over the upper half.
        const uint64_t wide = packetId == kLookChangeWide
                                  ? (static_cast<uint64_t>(static_cast<uint32_t>(value2)) << 32) | static_cast<uint32_t>(value)
                                  : static_cast<uint32_t>(value);
        unit->SendMsg(nullptr, 47, static_cast<int64_t>(wide));
    }
}

// After the two-byte packet number come the id at 2, the type at 6 and the two 32-bit values at 7
// and 11.
bool OnLookChangeWide(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint32_t id = r.U32();
    const int type = r.U8();
    const int32_t value = r.I32();
    const int32_t value2 = r.I32();
    if (!r.Ok()) return false;
    ChangeLook(mode, kLookChangeWide, id, type, value, value2);
    return true;
}

bool OnLookChangeByte(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint32_t id = r.U32();
    const int type = r.U8();
    // A single unsigned byte, so looks in this form run from 0 to 255, and ChangeLook gets 0 as
    // the second value.
    const int32_t value = r.U8();
    if (!r.Ok()) return false;
    ChangeLook(mode, kLookChangeByte, id, type, value, 0);
    return true;
}

// Parameters 41 to 55 are kept by number.
void LookStoreParam(int param, int32_t value) {
    // The number is used as the index without a check. Callers pass 9 or something from 41 to 55;
    // a new caller must stay inside the array.
    GetGameState().m_identity.statusParams[static_cast<size_t>(param)] = value;
    GetGameState().RefreshEquipWindows();
}

bool OnLookStatusValues(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    // One check covers every read below: 2 bytes of points, 6 pairs of single bytes and 14 words
    // make 2 + 12 + 28 = 42. A change to the layout must change this sum too.
    if (!r.Has(42)) return false;
    CGameState& state = GetGameState();
    IdentityState& id = state.m_identity;
    LookStoreParam(kLookStatusPointsParam, r.I16());
    for (size_t k = 0; k < 6; ++k) {
        // Value and raise cost alternate in the packet, so each pass must read both, in this
        // order. The cost goes to the same slot that OnLookRaiseCost updates.
        id.statusBase[k] = r.U8();
        state.RefreshEquipWindows();
        id.statusSent[k] = r.U8();
        state.RefreshEquipWindows();
    }
    // Number 55 is not part of this packet; OnLookStatusChange accepts it.
    for (int param = 41; param <= 54; ++param) LookStoreParam(param, r.I16());
    LookTellWindow(kLookStatusWindow, 35);
    return true;
}

bool OnLookStatusChange(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const int param = r.U16();
    const int success = r.U8();
    const int32_t value = r.U8();
    if (!r.Ok()) return false;
    // Cleared before the result is looked at, so a refused raise ends the waiting as well.
    mode.statRaisePending = 0;
    if (success == 0) return true;
    CGameState& state = GetGameState();
    // Numbers 13 to 18 become slots 0 to 5, for example 15 becomes slot 2. Numbers outside both
    // ranges are ignored.
    if (param >= 13 && param <= 18) {
        state.m_identity.statusBase[static_cast<size_t>(param - 13)] = value;
        state.RefreshEquipWindows();
        LookTellWindow(kLookStatusWindow, 35);
    } else if (param >= 41 && param <= 55) {
        LookStoreParam(param, value);
        if (param == 55) UIWindowMgr::GetInstance().MakeWindow(kLookJobLevelUpWindow);
    }
    return true;
}

bool OnLookRaiseCost(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const int param = r.U16();
    const int32_t cost = r.U8();
    if (!r.Ok()) return false;
    // Costs have numbers of their own, 32 to 37, for the same six slots: 34 here and 15 in
    // OnLookStatusChange both mean slot 2.
    if (param < 32 || param > 37) return true;
    GetGameState().m_identity.statusSent[static_cast<size_t>(param - 32)] = cost;
    GetGameState().RefreshEquipWindows();
    LookTellWindow(kLookStatusWindow, 35);
    return true;
}

bool OnLookBaseStat(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint32_t stat = r.U32();
    const int32_t base = r.I32();
    const int32_t bonus = r.I32();
    if (!r.Ok()) return false;
    // The number is read unsigned, so a negative one turns into a huge value and fails the upper
    // bound before it can become an index.
    if (stat < 13 || stat > 18) return true;
    CGameState& state = GetGameState();
    state.m_identity.statusBase[stat - 13] = base;
    state.RefreshEquipWindows();
    state.m_identity.statusBonus[stat - 13] = bonus;
    state.RefreshEquipWindows();
    return true;
}

bool OnLookActorStop(CGameMode& mode, const uint8_t* packet, int length, int) {
    uint32_t id = 0;
    int x = 0, y = 0;
    if (!net::ReadActorStop(packet, length, id, x, y)) return false;
    // Walked to the stop cell: a walker placed there would go on along its old path.
    if (CGameActor* actor = LookActorOf(mode, id)) actor->SendMsg(nullptr, 19, x, y);
    return true;
}

// 0x0119 (form 0, a 16-bit option) and 0x0229 (form 1, 32-bit).
bool OnLookBodyState(CGameMode& mode, const uint8_t* packet, int length, int form) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint32_t id = r.U32();
    const int32_t body = r.I16();
    const int32_t health = r.I16();
    // The width moves what follows: the last byte is at offset 12 in form 0 and at 14 in form 1.
    const int32_t option = form == 1 ? r.I32() : r.I16();
    const int32_t fourth = r.U8();
    if (!r.Ok()) return false;
    if (LookIsOwnId(id)) {
        PlayerValues& values = GetPlayerValues();
        values.bodyState = body;
        values.healthState = health;
        values.optionWord = option;
        LookTellWindow(kLookEquipWindow, 60);
        CGameState& state = GetGameState();
        // With no room in the cart its list is emptied before the window goes, so no old items are
        // left behind in the state.
        if (state.m_cartLimits.maxCount <= 0) {
            state.ClearCartList();
            UIWindowMgr::GetInstance().DeleteWindow(kLookCartWindow);
        }
    }
    StateWordsRecord record;
    // The record's order differs from the packet's: option comes before health. The record lives
    // on this stack frame, so its address is good only while SendMsg runs.
    record.words = {body, option, health, fourth};
    if (CGameActor* actor = LookActorOf(mode, id)) actor->SendMsg(nullptr, 43, reinterpret_cast<intptr_t>(&record));
    return true;
}

bool OnLookOutOfRange(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint32_t target = r.U32();
    const int tx = r.I16(), ty = r.I16();
    const int px = r.I16(), py = r.I16();
    const int range = r.I16();
    if (!r.Ok()) return false;
    // The range is kept even when neither actor is in the world.
    GetPlayerValues().attackRange = range;
    if (CGameActor* actor = LookActorOf(mode, target)) actor->SendMsg(nullptr, 61, tx, ty);
    // Both actors get the server's coordinates by message 61 before message 60 names the target to
    // the player; keep that order, so the target is handled with the corrected places.
    if (CGameActor* player = LookActorOf(mode, GetGameState().m_identity.accountId)) {
        player->SendMsg(nullptr, 61, px, py);
        player->SendMsg(nullptr, 60, target);
    }
    return true;
}

bool OnLookAttackRange(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const int range = r.I16();
    if (!r.Ok()) return false;
    GetPlayerValues().attackRange = range;
    return true;
}

bool OnLookGetUp(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint32_t id = r.U32();
    if (!r.Ok()) return false;
    if (CGameActor* actor = LookActorOf(mode, id)) actor->SendMsg(nullptr, 98);
    if (LookIsOwnId(id)) {
        mode.interactionFlag = 0;
        mode.interactionNpcId = 0;
        // Up again: the ways back from death are no longer offered.
        UIWindowMgr::GetInstance().DeleteWindow(kLookRebirthWindow);
    }
    // The whole list is walked without stopping at the first match, so duplicate entries are all
    // reset, and the window is told once at the end. State 0 is also what OnStOldStatus asks of a
    // member before it prints a notice.
    bool member = false;
    for (PartyMemberInfo& m : GetGameState().m_partyLists.party) {
        if (m.accountId != id) continue;
        m.state = 0;
        member = true;
    }
    if (member) LookTellWindow(kLookPartyWindow, 23);
    return true;
}

bool OnLookShopSign(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint32_t id = r.U32();
    std::string title = r.FixedString(80);
    if (!r.Ok()) return false;
    CGameActor* actor = LookActorOf(mode, id);
    if (!actor) return true;
    // Masking changes the string in place, so it must come before the actor gets the title. The
    // pointer sent is valid only until this handler returns.
    CMannerFilter::GetInstance().MaskIfForbidden(title);
    actor->SendMsg(nullptr, 55, reinterpret_cast<intptr_t>(title.c_str()));
    return true;
}

bool OnLookShopSignRemoved(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint32_t id = r.U32();
    if (!r.Ok()) return false;
    if (CGameActor* actor = LookActorOf(mode, id)) actor->SendMsg(nullptr, 54);
    // The sign is all the owner hears of a timed shop that ended (sold out,
    // or over the owner's map change).
    for (int own : {tal::vending::kVendingOwnShopWnd, tal::vending::kBuyingOwnShopWnd})
        if (auto* window = dynamic_cast<UIMerchantItemMyShopWnd*>(UIWindowMgr::GetInstance().GetWindow(own)))
            window->OnShopEnded(id);
    return true;
}

// A missing world, a missing attribute grid and a missing cell all end as the same null pointer,
// and the packet still counts as handled.
bool OnLookCellKind(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const int x = r.I16();
    const int y = r.I16();
    const int kind = r.I16();
    if (!r.Ok()) return false;
    // A cell outside the grid is not written.
    if (AttrCell* cell = mode.world && mode.world->attr ? mode.world->attr->GetCell(x, y) : nullptr) cell->type = kind;
    return true;
}

}  // namespace

// The optional last argument reaches the handler as its form, which lets OnLookBodyState serve two
// packet layouts. A number added here must match the layout its handler reads.
void AddActorLookHandlers(PacketTable& table) {
    table.Add(kLookChangeWide, OnLookChangeWide);
    table.Add(kLookChangeByte, OnLookChangeByte);
    table.Add(0x00BD, OnLookStatusValues);
    table.Add(0x00BC, OnLookStatusChange);
    table.Add(0x00BE, OnLookRaiseCost);
    table.Add(0x0141, OnLookBaseStat);
    table.Add(0x0088, OnLookActorStop);
    table.Add(0x0119, OnLookBodyState, 0);
    table.Add(0x0229, OnLookBodyState, 1);
    table.Add(0x0139, OnLookOutOfRange);
    table.Add(0x013A, OnLookAttackRange);
    table.Add(0x0148, OnLookGetUp);
    table.Add(0x0131, OnLookShopSign);
    table.Add(0x0132, OnLookShopSignRemoved);
    table.Add(0x0192, OnLookCellKind);
}

}  // namespace tal::packets
