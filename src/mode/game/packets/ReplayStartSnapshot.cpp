// The game mode's start chunk of a replay: what is on the map when a
// recording starts (ground units, shop signs, the actors in sight) and the
// player's statuses, kept as the packets that the server would send for them.
// A replay's set-up feeds them through the handlers before its first record;
// the file is outside input, so each packet is checked against the length
// table first.
#include "actor/CGameActor.h"
#include "actor/CGraffiSkill.h"
#include "actor/CPc.h"
#include "actor/CSkill.h"
#include "foundation/ByteWriter.h"
#include "foundation/Log.h"
#include "gamestate/ActiveStatusList.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/packets/PacketTable.h"
#include "network/CPacketLengthTable.h"
#include "network/CReplayMgr.h"
#include "network/GamePackets.h"
#include "network/ReplayChunkRecords.h"
#include "platform/Clock.h"
#include "ui/controls/UIActorTitle.h"
#include "ui/controls/UIStaticText.h"
#include "world/CWorld.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace tal::packets {
namespace {

// Saves what is on the map and the player's statuses as packets, and later puts them back by
// handling those packets. MakeStartSnapshotChunk calls one builder per thing, in the order ground
// units, shop signs, actors, statuses. A builder returns an empty vector for something its packet
// cannot express, and such vectors are dropped when the records are written.
// PlayStartSnapshotChunk takes the records in the order they were written, drops those that
// IsWholeSnapshotPacket refuses and passes a fresh copy of each other packet to the handler that
// the game mode's packet table has for its id.
constexpr uint16_t kSnapshotBegin = 8500;
constexpr uint16_t kSnapshotPacket = 8510;
constexpr uint16_t kSnapshotUnitPacket = 0x011F;
constexpr uint16_t kSnapshotTextUnitPacket = 0x01C9;
constexpr uint16_t kSnapshotShopSignPacket = 0x0131;
constexpr uint16_t kSnapshotStandingPacket = 0x09FF;
constexpr uint16_t kSnapshotMovingPacket = 0x09FD;
constexpr size_t kSnapshotUnitTextBytes = 80;
constexpr size_t kSnapshotTitleBytes = 80;
constexpr size_t kSnapshotNameBytes = 24;
// Sent as the remaining time of a status whose endTime is kStatusNoEnd, since there is no end to
// subtract the clock from.
constexpr int32_t kSnapshotNoEndRemaining = 9999;

// The ids a start chunk may hold; anything else in a file is skipped.
constexpr uint16_t kSnapshotIds[] = {0x01C9, 0x011F, 0x0131, 0x0914, 0x09DB, 0x09FD, 0x0915, 0x09DD, 0x09FF, 0x0984};

// Fills a field of exactly width bytes. At most width - 1 bytes of the text are copied, so the
// field ends in a zero even when the text is cut: a title of 100 bytes in a field of 80 keeps 79
// and gets one zero.
void SnapshotFixedText(ByteWriter& w, const std::string& text, size_t width) {
    const size_t n = std::min(text.size(), width - 1);
    for (size_t i = 0; i < width; ++i) w.U8(i < n ? static_cast<uint8_t>(text[i]) : 0);
}

// Writes the final size over the zero word left at bytes 2 and 3, low byte first: 300 bytes
// (0x012C) become 0x2C, 0x01. It has to run after the last field is written, because the name
// makes the size vary.
void SnapshotPatchLength(std::vector<uint8_t>& packet) {
    packet[2] = static_cast<uint8_t>(packet.size());
    packet[3] = static_cast<uint8_t>(packet.size() >> 8);
}

// Picks the packet by the unit's class. A CGraffiSkill goes out with its text and its own stored
// cell; other units need a cell worked out from their world position and give an empty result when
// there is none.
std::vector<uint8_t> SnapshotUnitPacket(CSkill& unit, CGameMode& mode) {
    int x = 0, y = 0;
    ByteWriter w;
    if (auto* text = dynamic_cast<CGraffiSkill*>(&unit)) {
        w.U16(kSnapshotTextUnitPacket);
        w.U32(unit.unitId);
        w.U32(unit.creatorGid);
        w.I16(static_cast<int16_t>(text->textCellX));
        w.I16(static_cast<int16_t>(text->textCellY));
        w.U8(static_cast<uint8_t>(unit.job));
        w.U8(0);
        w.U8(1);
        // strnlen bounds the read by the size of the field, so a text without a terminator is not
        // read past it.
        SnapshotFixedText(w, std::string(text->text, strnlen(text->text, sizeof text->text)), kSnapshotUnitTextBytes);
        return std::move(w.Bytes());
    }
    // The short form holds a kind of one byte.
    if (unit.job < 0 || unit.job > 0xFF || !mode.WorldToCell(unit.pos[0], unit.pos[2], x, y)) return {};
    w.U16(kSnapshotUnitPacket);
    w.U32(unit.unitId);
    w.U32(unit.creatorGid);
    w.I16(static_cast<int16_t>(x));
    w.I16(static_cast<int16_t>(y));
    w.U8(static_cast<uint8_t>(unit.job));
    w.U8(0);
    return std::move(w.Bytes());
}

// The caller passes actors with and without a shop. A missing nameWnd2, or one that is not a
// UIActorTitle, makes the cast null, so those actors give an empty result.
std::vector<uint8_t> SnapshotShopSignPacket(const CGameActor& actor) {
    const auto* title = dynamic_cast<const UIActorTitle*>(actor.nameWnd2);
    if (!title || !title->label) return {};
    ByteWriter w;
    w.U16(kSnapshotShopSignPacket);
    w.U32(actor.gid);
    SnapshotFixedText(w, title->label->fullText, kSnapshotTitleBytes);
    return std::move(w.Bytes());
}

// The version-3 standing (0x09FF) or moving (0x09FD) form of an actor as it
// stands or walks now.
std::vector<uint8_t> SnapshotActorPacket(CGameActor& actor, CGameMode& mode, const std::string& name) {
    // Null for an actor that is not a CPc. The look fields are then written as zero and the job
    // comes from actor.job instead of lookJob.
    CPc* pc = dynamic_cast<CPc*>(&actor);
    const bool moving = actor.state == CGameActor::kWalk;
    // For a walking actor cellX and cellY are used as the goal of the move, so the starting cell
    // is worked out from the present position. If that position has no cell, the actor is left
    // out.
    int fromX = actor.cellX, fromY = actor.cellY;
    if (moving && !mode.WorldToCell(actor.pos[0], actor.pos[2], fromX, fromY)) return {};
    const int32_t looks[9] = {pc ? pc->headTop : 0, pc ? pc->headMid : 0, pc ? pc->headPalette : 0,
                              pc ? pc->paletteId : 0, pc ? pc->headDir : 0};
    ByteWriter w;
    w.U16(moving ? kSnapshotMovingPacket : kSnapshotStandingPacket);
    // Room for the length, which SnapshotPatchLength fills in at the end.
    w.U16(0);
    w.U8(actor.objectType);
    w.U32(actor.gid);
    w.U32(pc ? pc->characterId : 0);
    w.I16(static_cast<int16_t>(actor.moveSpeed));
    w.I16(static_cast<int16_t>(actor.bodyState));
    w.I16(static_cast<int16_t>(actor.healthState));
    w.U32(actor.optionBits);
    w.I16(static_cast<int16_t>(pc ? pc->lookJob : actor.job));
    w.I16(static_cast<int16_t>(pc ? pc->headStyle : 0));
    w.U32(static_cast<uint32_t>(pc ? pc->weaponId : 0));
    w.U32(static_cast<uint32_t>(pc ? pc->leftHandId : 0));
    w.I16(static_cast<int16_t>(pc ? pc->headBottom : 0));
    // Only the moving form has this field. The tick is taken now, to go with a starting cell that
    // is also taken from the present position.
    if (moving) w.U32(GetGameState().GetServerTick());
    for (int i = 0; i < 5; ++i) w.I16(static_cast<int16_t>(looks[i]));
    w.I16(static_cast<int16_t>(pc && pc->robeId > 0 ? pc->robeId : 0));
    w.U32(static_cast<uint32_t>(actor.emblemId));
    w.I16(0);  // emblem version: the emblem cache keeps it
    w.I16(static_cast<int16_t>(pc ? pc->markValue : 0));
    w.U32(static_cast<uint32_t>(pc ? pc->markExtra : 0));
    w.U8(static_cast<uint8_t>(actor.spawnWordD));
    w.U8(static_cast<uint8_t>(actor.sex));
    if (moving) {
        uint8_t block[6];
        // The walk is written from where the actor is now to its goal, so the part already walked
        // is not repeated on playback.
        net::PackMove({fromX, fromY, actor.cellX, actor.cellY, 8, 8}, block);
        for (uint8_t b : block) w.U8(b);
        w.Zeros(2);  // not read
    } else {
        uint8_t cell[3];
        net::PackCell(actor.cellX, actor.cellY, actor.GetDirection(actor.angle), cell);
        for (uint8_t b : cell) w.U8(b);
        w.Zeros(2);  // look bytes 2 and 3
        // Only the standing form has this byte: 1 for dead, 2 for sitting, 0 for the rest.
        w.U8(actor.state == CGameActor::kDead ? 1 : actor.state == CGameActor::kSit ? 2 : 0);
    }
    w.I16(actor.level);
    w.I16(static_cast<int16_t>(actor.spawnWordE));
    w.U32(static_cast<uint32_t>(actor.GetGaugeMax()));
    w.U32(static_cast<uint32_t>(actor.GetGaugeCurrent()));
    w.U8(0);  // the gauge is shown as new
    w.U16(static_cast<uint16_t>(pc ? pc->costumeId : 0));
    // The name comes last, without a terminator or padding, so the packet's length is what marks
    // its end. The standing form has 84 bytes before it; a name of 5 bytes gives a length of 89.
    for (size_t i = 0; i < std::min(name.size(), kSnapshotNameBytes); ++i) w.U8(static_cast<uint8_t>(name[i]));
    std::vector<uint8_t> packet = std::move(w.Bytes());
    SnapshotPatchLength(packet);
    return packet;
}

std::vector<uint8_t> SnapshotStatusPacket(const ActiveStatus& s, uint32_t accountId, uint32_t now) {
    net::StatusChange change;
    change.gid = accountId;
    change.status = static_cast<int16_t>(s.id);
    change.total = static_cast<uint32_t>(s.total);
    // The clock value is read as signed 32-bit and the subtraction is done in 64 bits, so it
    // cannot overflow.
    const int64_t left = static_cast<int64_t>(s.endTime) - static_cast<int64_t>(static_cast<int32_t>(now));
    // With an end at 50000 and a clock of 42000, 8000 is left. A status already past its end gets
    // 1, because a negative difference would turn into a huge unsigned time.
    change.remaining = s.endTime == kStatusNoEnd ? kSnapshotNoEndRemaining : static_cast<uint32_t>(std::max<int64_t>(left, 1));
    change.values[0] = s.value;
    return net::BuildStatusStart(change);
}

// A packet of the chunk that the length table frames as it is.
bool IsWholeSnapshotPacket(std::span<const uint8_t> packet) {
    // Two bytes are needed to read the id, and a 16-bit length word cannot state more than 0xFFFF.
    if (packet.size() < 2 || packet.size() > 0xFFFF) return false;
    const uint16_t id = static_cast<uint16_t>(packet[0] | packet[1] << 8);
    if (std::find(std::begin(kSnapshotIds), std::end(kSnapshotIds), id) == std::end(kSnapshotIds)) return false;
    // Kind -1 is refused. Kind 1 is a fixed length that must match exactly: the short unit packet
    // built above has 16 bytes. For the other kinds size is a minimum, and the packet's own length
    // word must equal the bytes present.
    const auto [kind, size] = PacketLengthTable().Find(id);
    if (kind == -1) return false;
    if (kind == 1) return static_cast<int>(packet.size()) == size;
    return packet.size() >= 4 && static_cast<int>(packet.size()) >= size &&
           static_cast<size_t>(packet[2] | packet[3] << 8) == packet.size();
}

}  // namespace
}  // namespace tal::packets

// Without a world the chunk still holds the statuses between its begin and end records.
std::vector<uint8_t> CGameMode::MakeStartSnapshotChunk() {
    using namespace tal::packets;
    std::vector<std::vector<uint8_t>> packets;
    if (world) {
        for (CGameObject* object : world->skills)
            if (CGameActor* actor = object ? object->AsActor() : nullptr)
                if (CSkill* unit = actor->AsSkill()) packets.push_back(SnapshotUnitPacket(*unit, *this));
        for (CGameObject* object : world->actors)
            if (CGameActor* actor = object ? object->AsActor() : nullptr) packets.push_back(SnapshotShopSignPacket(*actor));
        for (CGameObject* object : world->actors) {
            CGameActor* actor = object ? object->AsActor() : nullptr;
            // Skill units have their own packet form, so one met in this list is not written as an
            // actor.
            if (!actor || actor->gid == 0 || actor->AsSkill()) continue;
            const auto name = actorNames.find(actor->gid);
            // An actor whose name is not known yet is still written, with a packet that ends after
            // the fixed fields.
            packets.push_back(SnapshotActorPacket(*actor, *this, name == actorNames.end() ? std::string() : name->second));
        }
    }
    const uint32_t accountId = GetGameState().m_identity.accountId;
    // Read once, so that the remaining times of all statuses are measured from the same moment.
    const uint32_t now = tal::platform::TimeGetTime();
    // The packet holds the id in 16 signed bits. An id outside that range would be cut to a
    // different one, so it is left out.
    for (const ActiveStatus& status : GetActiveStatuses())
        if (status.id >= std::numeric_limits<int16_t>::min() && status.id <= std::numeric_limits<int16_t>::max())
            packets.push_back(SnapshotStatusPacket(status, accountId, now));

    tal::ChunkRecordWriter out;
    // The begin and end records are written even when no packet lies between them.
    out.Empty(kSnapshotBegin);
    for (const std::vector<uint8_t>& packet : packets)
        if (!packet.empty()) out.Bytes(kSnapshotPacket, packet);
    out.Empty(kSnapshotBegin + 1);
    return out.Take();
}

void CGameMode::PlayStartSnapshotChunk(std::span<const uint8_t> chunk) {
    using namespace tal::packets;
    if (chunk.empty()) return;  // a file from before the chunk
    tal::ChunkGroupReader group(chunk, kSnapshotBegin);
    // A damaged group is refused before the loop, so none of its packets reaches a handler.
    if (!group.Valid()) {
        tal::Logf("replay: the start packets are damaged and were not read");
        return;
    }
    const PacketTable& table = GameModePacketTable();
    tal::ChunkRecord record;
    while (group.Next(record)) {
        // A record that fails is skipped alone and the rest still play. The check also guarantees
        // the two id bytes read below.
        if (record.key != kSnapshotPacket || !IsWholeSnapshotPacket(record.value)) continue;
        const uint16_t id = static_cast<uint16_t>(record.value[0] | record.value[1] << 8);
        const PacketRoute* route = table.Find(id);
        if (!route) continue;  // a packet this client does not show yet
        // The handlers read a packet of their own; the record's bytes stay the file's.
        std::vector<uint8_t> packet(record.value.begin(), record.value.end());
        // A handler that returns false is logged and the loop goes on with the next record.
        if (!route->handler(*this, packet.data(), static_cast<int>(packet.size()), route->form))
            LogShortOnce(id, static_cast<int>(packet.size()));
    }
}
