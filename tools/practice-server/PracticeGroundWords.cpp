/*
 * Answers the chat words that lay traps and scrawls on the ground, by building the packets for the
 * whole map. Trap and Scrawl work out a unit id from the speaker's account, so a speaker has one
 * unit of each sort, and keep in ScenarioMemory whether it is out. BuildGroundUnitOf writes the
 * announcement in the packet version asked for.
 */
#include "PracticeGroundWords.h"

#include "PracticeLookNotices.h"
#include "foundation/ByteWriter.h"

namespace tal::practice {
namespace {

std::vector<uint8_t> UnitWord(uint16_t id, uint32_t unitId) {
    tal::ByteWriter w;
    w.U16(id);
    w.U32(unitId);
    return w.Bytes();
}

}  // namespace

std::vector<uint8_t> BuildGroundUnitOf(int version, uint32_t unitId, uint32_t creatorId, int x, int y, int kind,
                                       bool visible, const std::string& text) {
    tal::ByteWriter w;
    // Text goes out for a scrawl that has some; with another kind it is ignored.
    const bool textUnit = kind == kScrawlKind && !text.empty();
    // The second version has a text field of fixed size, filled or blank, and does not carry
    // `visible`. A text of 100 bytes is cut to 79, as in the later versions.
    if (version == 2) {
        w.U16(kGroundUnitSecond);
        w.U32(unitId);
        w.U32(creatorId);
        w.I16(static_cast<int16_t>(x));
        w.I16(static_cast<int16_t>(y));
        w.U8(static_cast<uint8_t>(kind));
        w.U8(0);
        w.U8(textUnit ? 1 : 0);
        w.FixedString(textUnit ? text.substr(0, kScrawlFieldBytes - 1) : std::string(), kScrawlFieldBytes);
        return w.Bytes();
    }
    // From here the versions differ in small steps: the third has the kind in one byte, the others
    // in four, and the fifth alone adds a level.
    w.U16(version == 3 ? kGroundUnitThird : version == 4 ? kGroundUnitFourth : kGroundUnitFifth);
    w.U16(0);
    w.U32(unitId);
    w.U32(creatorId);
    w.I16(static_cast<int16_t>(x));
    w.I16(static_cast<int16_t>(y));
    if (version == 3)
        w.U8(static_cast<uint8_t>(kind));
    else
        w.I32(kind);
    w.I8(0);  // range
    w.U8(visible ? 1 : 0);
    if (version == 5) w.U8(1);  // level
    if (textUnit) w.ZString(text.substr(0, kMostScrawl));
    return w.Framed();
}

ScenarioReply Trap(ScenarioPlayer& player, ScenarioMemory& memory, const std::string& argument) {
    const uint32_t unitId = kTrapBase + player.accountId;
    ScenarioReply reply;
    if (argument == "spring") {
        // Springing leaves trapSet on, so a sprung trap can be sprung again and is still there for
        // \"off\" to take away.
        if (!memory.trapSet) return reply;
        reply.toMap.push_back(UnitWord(kGroundUnitSprung, unitId));
        tal::ByteWriter cry;
        cry.U16(kGroundUnitCry);
        cry.U32(unitId);
        cry.FixedString(kTrapCry, 21);
        reply.toMap.push_back(cry.Bytes());
        return reply;
    }
    if (argument == "off") {
        if (!memory.trapSet) return reply;
        memory.trapSet = false;
        reply.toMap.push_back(UnitWord(kGroundUnitRemoved, unitId));
        return reply;
    }
    const int version = player.olderForms ? 2 : SaidInRange(argument, 3, 5, 5);
    // Laying again needs no removal first: the new trap has the same id as the old one.
    memory.trapSet = true;
    // Laid by the neighbour who walks the map: hidden from the speaker until sprung.
    reply.toMap.push_back(BuildGroundUnitOf(version, unitId, player.castingNeighbour, player.x + 1, player.y, kTrapKind,
                                            false, std::string()));
    return reply;
}

ScenarioReply Scrawl(ScenarioPlayer& player, ScenarioMemory& memory, const std::string& argument) {
    const uint32_t unitId = kScrawlBase + player.accountId;
    // A word without text writes the speaker's name instead, or a question mark when he has no
    // character.
    const std::string text = !argument.empty() ? argument : player.character ? player.character->name : "?";
    ScenarioReply reply;
    // One scrawl per speaker: the last one goes first.
    if (memory.scrawled) reply.toMap.push_back(UnitWord(kGroundUnitRemoved, unitId));
    memory.scrawled = true;
    reply.toMap.push_back(BuildGroundUnitOf(player.olderForms ? 2 : 5, unitId, player.accountId, player.x, player.y,
                                            kScrawlKind, true, text));
    return reply;
}

}  // namespace tal::practice
