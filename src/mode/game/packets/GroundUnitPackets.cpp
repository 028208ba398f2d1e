// Ground skill units: announced in five versions, removed, triggered and
// given a text.
#include "actor/CGraffiSkill.h"
#include "actor/CSkill.h"
#include "mode/game/CGameMode.h"
#include "mode/game/packets/PacketTable.h"
#include "ui/controls/text/MannerFilter.h"
#include "world/CWorld.h"

#include <algorithm>
#include <string>

namespace tal::packets {
namespace {

// Turns server notices about ground skill units into changes of the objects in the mode's world.
// Two handlers decode the announcement versions into one common notice, from which PlaceGroundUnit
// makes or updates the unit; the other three name a unit by its id to remove it, reveal it or give
// it a text. Units receive their data as numbered messages. Texts pass the manner filter before a
// unit gets them. Where there is no world or no such unit, a well-formed packet still counts as
// handled.
constexpr int kGroundTextKind = 176;
// Below this kind an announcement only updates a unit already on the map.
constexpr int kGroundFirstKindMadeByNotice = 45;
constexpr int kGroundUnitOwnerMsg = 22;
constexpr int kGroundUnitTextMsg = 117;
constexpr int kGroundUnitEntryMsg = 45;
constexpr int kGroundUnitRevealMsg = 119;
constexpr int kGroundBalloonTextMsg = 7;

// The common form of all five versions. The defaults stand for what a version does not send:
// versions 1 and 2 leave range 0, visible 1 and level 0.
struct GroundUnitNotice {
    uint32_t unitId = 0;
    uint32_t creatorId = 0;
    int x = 0, y = 0;
    int kind = 0;
    int range = 0;
    int visible = 1;
    int level = 0;
    bool keepsCreator = true;  // version 2 makes its unit without id and creator
    bool textUnit = false;
    std::string text;
};

// Text of a unit, cut at its end, as another player wrote it.
std::string GroundUnitText(const uint8_t* at, size_t room) {
    // The search stops at the first zero byte or at the end of the room, so a text that fills its
    // field needs no zero byte.
    std::string text(reinterpret_cast<const char*>(at), static_cast<size_t>(std::find(at, at + room, uint8_t{0}) - at));
    CMannerFilter::GetInstance().MaskIfForbidden(text);
    return text;
}

void PlaceGroundUnit(CGameMode& mode, const GroundUnitNotice& n) {
    CWorld* world = mode.world;
    if (!world) return;
    // Text units skip the lookup by id: each notice makes a new one, which gets only its id, its
    // text and its cell.
    if (n.textUnit) {
        auto* unit = new CGraffiSkill;
        world->AddObject(unit);
        world->AddSkill(unit);
        unit->SendMsg(nullptr, kGroundUnitOwnerMsg, n.unitId);
        unit->SendMsg(nullptr, kGroundUnitTextMsg, reinterpret_cast<intptr_t>(n.text.c_str()), n.x, n.y);
        return;
    }
    CSkill* unit = world->GetSkillByAID(n.unitId);
    if (!unit) {
        if (n.kind < kGroundFirstKindMadeByNotice) return;
        // Version 2 constructs its unit with 0, yet the entry sent below still carries the real
        // unit and creator ids.
        unit = new CSkill(n.keepsCreator ? n.unitId : 0);
        world->AddObject(unit);
        world->AddSkill(unit);
    }
    if (n.keepsCreator) unit->creatorGid = n.creatorId;
    SkillUnitEntry entry;
    entry.unitId = n.unitId;
    entry.creatorId = n.creatorId;
    entry.kind = n.kind;
    entry.cellX = n.x;
    entry.cellY = n.y;
    entry.visibility = static_cast<uint32_t>(n.visible);
    entry.range = n.range;
    entry.level = n.level;
    // The entry lives only until this function returns, so the unit must copy whatever it wants to
    // keep.
    unit->SendMsg(nullptr, kGroundUnitEntryMsg, reinterpret_cast<intptr_t>(&entry));
}

// 0x011F (version 1) and 0x01C9 (version 2).
bool OnGroundUnitOld(CGameMode& mode, const uint8_t* packet, int length, int form) {
    const bool second = form == 1;
    ByteReader r = ReaderAt(packet, length, 2);
    GroundUnitNotice n;
    n.unitId = r.U32();
    n.creatorId = r.U32();
    n.x = r.I16();
    n.y = r.I16();
    n.kind = r.U8();
    r.Skip(1);
    if (second) {
        n.textUnit = r.U8() == 1;
        // Taken even when the flag is not 1, so that the check below covers the whole layout: 17
        // bytes up to and including the flag plus 80 of text make 97.
        const uint8_t* text = r.Take(80);
        if (text && n.textUnit) n.text = GroundUnitText(text, 80);
        n.keepsCreator = false;
    }
    if (!r.Ok()) return false;
    PlaceGroundUnit(mode, n);
    return true;
}

// 0x08C7 (version 3), 0x099F (4) and 0x09CA (5): form is the version.
bool OnGroundUnitNew(CGameMode& mode, const uint8_t* packet, int length, int form) {
    ByteReader r = ReaderAt(packet, length, 4);
    GroundUnitNotice n;
    n.unitId = r.U32();
    n.creatorId = r.U32();
    n.x = r.I16();
    n.y = r.I16();
    // Version 3 sends the kind in one byte and the later ones in four, which moves every field
    // behind it by 3.
    n.kind = form == 3 ? r.U8() : r.I32();
    n.range = r.I8();
    n.visible = r.U8();
    if (form == 5) n.level = r.U8();
    if (!r.Ok()) return false;
    // The text begins behind the last field read: at offset 19 in version 3, 22 in version 4 and
    // 23 in version 5.
    const size_t fixed = r.Position();
    if (n.kind == kGroundTextKind) {
        // A text unit without its text is no unit.
        if (static_cast<size_t>(length) <= fixed) return true;
        n.textUnit = true;
        n.text = GroundUnitText(packet + fixed, static_cast<size_t>(length) - fixed);
    }
    PlaceGroundUnit(mode, n);
    return true;
}

bool OnGroundUnitRemoved(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint32_t id = r.U32();
    if (!r.Ok()) return false;
    if (mode.world) mode.world->RemoveSkillByAID(id);
    return true;
}

bool OnGroundUnitTriggered(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint32_t id = r.U32();
    if (!r.Ok()) return false;
    CSkill* unit = mode.world ? mode.world->GetSkillByAID(id) : nullptr;
    if (!unit) return true;
    const int job = unit->GetRenderJob();
    // Only render jobs from 139 to 153, both included, react; for others the packet changes
    // nothing.
    if (job >= 139 && job <= 153) unit->SendMsg(nullptr, kGroundUnitRevealMsg);
    return true;
}

bool OnGroundUnitText(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint32_t id = r.U32();
    const uint8_t* at = r.Take(21);
    // Checked before the text is used, since the pointer is good only if all 21 bytes were there.
    if (!r.Ok()) return false;
    CSkill* unit = mode.world ? mode.world->GetSkillByAID(id) : nullptr;
    if (!unit) return true;
    const std::string text = GroundUnitText(at, 21);
    // The unit gets a bare pointer into a local string, which is gone once the handler returns.
    unit->SendMsg(nullptr, kGroundBalloonTextMsg, reinterpret_cast<intptr_t>(text.c_str()));
    return true;
}

}  // namespace

void AddGroundUnitHandlers(PacketTable& table) {
    // The last argument arrives as form. For the old layout 0 and 1 mean versions 1 and 2, while
    // for the new one it is the version number itself.
    table.Add(0x011F, OnGroundUnitOld, 0);
    table.Add(0x01C9, OnGroundUnitOld, 1);
    table.Add(0x08C7, OnGroundUnitNew, 3);
    table.Add(0x099F, OnGroundUnitNew, 4);
    table.Add(0x09CA, OnGroundUnitNew, 5);
    table.Add(0x0120, OnGroundUnitRemoved);
    table.Add(0x01AC, OnGroundUnitTriggered);
    table.Add(0x0191, OnGroundUnitText);
}

}  // namespace tal::packets
