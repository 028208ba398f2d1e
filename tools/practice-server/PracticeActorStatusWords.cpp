/*
 * Answers the scenario words that change how a player's figure looks: each function builds its
 * notice from the player's ids and the word's argument and hands it back in a ScenarioReply. The
 * reply holds two packet lists, and the position a notice is placed in decides which one it joins.
 * The words that switch something on and off remember it in ScenarioMemory, which Sweep also
 * changes for the likeness. Where a client speaks the older forms, the opcode and sometimes the
 * layout differ.
 */
#include "PracticeActorStatusWords.h"

#include "PracticeCrowd.h"
#include "PracticeItemNews.h"
#include "foundation/ByteWriter.h"

namespace tal::practice {
namespace {

constexpr size_t kActorNameBytes = 24;

}  // namespace

// Only a single digit in range is taken: "3" gives 3 and "0" gives 0, while "6", "03" and an empty
// argument all give 5.
int16_t SphereCount(const std::string& argument) {
    if (argument.size() == 1 && argument[0] >= '0' && argument[0] <= '0' + kMostSpheres)
        return static_cast<int16_t>(argument[0] - '0');
    return kMostSpheres;
}

ScenarioReply Spheres(ScenarioPlayer& player, ScenarioMemory&, const std::string& argument) {
    tal::ByteWriter w;
    w.U16(player.olderForms ? kJobSpheresOld : kManagedSpheres);
    w.U32(player.accountId);
    w.I16(SphereCount(argument));
    return {{}, {w.Bytes()}};
}

ScenarioReply TimedStatus(ScenarioPlayer& player, ScenarioMemory& memory, const std::string& argument) {
    // Only the exact word "off" ends it; an empty argument or any other text starts it.
    const bool on = argument != "off";
    // Nothing to end when none runs, nothing to start twice.
    if (on == memory.statusOn) return {};
    memory.statusOn = on;
    tal::ByteWriter w;
    // The older form uses one notice for both start and end, told apart by its last byte.
    if (player.olderForms) {
        w.U16(kStatusNoticeOld);
        w.I16(kWordStatus);
        w.U32(player.accountId);
        w.U8(on ? 1 : 0);
    } else if (on) {
        // A start in the form that carries no state.
        w.U16(kStatusStart);
        w.U32(player.accountId);
        w.I16(kWordStatus);
        w.U32(kWordStatusMs);
        w.I32(0);
        w.I32(0);
        w.I32(0);
    } else {
        // Only an end gets here, so the state byte and the time are both 0.
        w.U16(kStatusNotice);
        w.I16(kWordStatus);
        w.U32(player.accountId);
        w.U8(on ? 1 : 0);
        w.U32(on ? kWordStatusMs : 0);
        w.I32(0);
        w.I32(0);
        w.I32(0);
    }
    return {{w.Bytes()}, {}};
}

ScenarioReply Likeness(ScenarioPlayer& player, ScenarioMemory& memory, const std::string& argument) {
    const tal::net::CharacterRecord* c = player.character;
    if (!c) return {};
    // The id follows from the account alone, so Sweep and a later "off" can name the likeness
    // without storing it: account 2000001 gives 0x301E8481.
    const uint32_t id = kCloneBase + player.accountId;
    if (argument == "off") {
        if (!memory.cloneShown) return {};
        memory.cloneShown = false;
        tal::ByteWriter w;
        w.U16(kActorRemoved);
        w.U32(id);
        return {{}, {w.Bytes()}};
    }
    // Unlike "off", a repeated request is not turned away: it sends the likeness again under the
    // same id, at the player's present cell.
    memory.cloneShown = true;
    tal::ByteWriter w;
    w.U16(player.olderForms ? kCloneOld : kClone);
    w.U32(id);
    w.U32(static_cast<uint32_t>(c->job));
    w.U16(static_cast<uint16_t>(player.x - 1));
    w.U16(static_cast<uint16_t>(player.y));
    w.U8(c->sex);
    w.I16(c->hairStyle);            // word C
    w.U32(static_cast<uint32_t>(c->weapon));  // word D
    w.U32(static_cast<uint32_t>(c->shield));  // word E
    w.I16(c->headBottom);
    w.I16(c->headTop);
    w.I16(c->headMid);
    w.I16(c->hairColour);
    w.I16(c->clothesColour);
    w.I16(0);  // word K
    w.FixedString(c->name, kActorNameBytes);
    // The newer form ends with one more 16-bit word; all before it is laid out alike in both.
    if (!player.olderForms) w.U16(0);
    return {{}, {w.Bytes()}};
}

ScenarioReply Sweep(ScenarioPlayer& player, ScenarioMemory& memory, const std::string&) {
    // Cleared whether or not a likeness stood, so a later "!clone off" has nothing to remove and
    // stays silent.
    memory.cloneShown = false;
    tal::ByteWriter w;
    w.U16(kObjectsRemoved);
    // Type, length and two ids make 12 bytes, and each crowd member adds 4. An id added below must
    // be counted here too.
    w.U16(static_cast<uint16_t>(12 + 4 * kCrowdSize));
    w.U32(kCloneBase + player.accountId);
    w.U32(kGroundItemBase + player.accountId);
    for (int i = 0; i < kCrowdSize; ++i) w.U32(CrowdGid(player.accountId, i));
    return {{}, {w.Bytes()}};
}

ScenarioReply Orbs(ScenarioPlayer& player, ScenarioMemory&, const std::string& argument) {
    tal::ByteWriter w;
    w.U16(kCountedEffect);
    w.U32(player.accountId);
    w.U16(kOrbKind);
    w.U16(static_cast<uint16_t>(SphereCount(argument)));
    return {{}, {w.Bytes()}};
}

ScenarioReply Rings(ScenarioPlayer& player, ScenarioMemory&, const std::string& argument) {
    tal::ByteWriter w;
    w.U16(kSpheres);
    w.U32(player.accountId);
    w.I16(SphereCount(argument));
    w.U16(0);  // replace what circles him
    return {{}, {w.Bytes()}};
}

ScenarioReply Hold(ScenarioPlayer& player, ScenarioMemory& memory, const std::string& argument) {
    const bool on = argument != "off";
    // Somebody must be there to hold; a hold is let go only once.
    if (player.castingNeighbour == 0 || player.castingNeighbour == player.accountId || on == memory.held) return {};
    memory.held = on;
    tal::ByteWriter w;
    w.U16(kHold);
    w.U32(player.castingNeighbour);
    w.U32(player.accountId);
    w.U32(on ? 1 : 0);
    return {{}, {w.Bytes()}};
}

ScenarioReply Marks(ScenarioPlayer& player, ScenarioMemory& memory, const std::string& argument) {
    const bool on = argument != "off";
    if (on == memory.marked) return {};
    memory.marked = on;
    tal::ByteWriter w;
    w.U16(kStatusValues);
    // The whole packet's length: 2 type, 2 length, 4 account id, 1 state and two 16-bit values.
    w.U16(13);
    w.U32(player.accountId);
    w.U8(on ? 1 : 0);
    w.U16(1);
    w.U16(2);
    return {{w.Bytes()}, {}};
}

ScenarioReply SayOverHead(ScenarioPlayer& player, ScenarioMemory&, const std::string& argument) {
    // The cut is made in bytes, before the length is worked out.
    std::string text = argument.substr(0, kMostSaidBytes);
    if (text.empty()) return {};
    tal::ByteWriter w;
    w.U16(kActorText);
    // Eight bytes of type, length and id, then the text and its closing zero: "hi" makes 11.
    w.U16(static_cast<uint16_t>(8 + text.size() + 1));
    w.U32(player.accountId);
    w.ZString(text);
    return {{}, {w.Bytes()}};
}

ScenarioReply Pose(ScenarioPlayer& player, ScenarioMemory&, const std::string&) {
    if (!player.character) return {};
    tal::ByteWriter w;
    w.U16(kActorStateWords);
    w.U32(player.accountId);
    w.U32(0);
    w.U32(static_cast<uint32_t>(player.character->baseLevel));
    w.U32(0);
    return {{}, {w.Bytes()}};
}

// At most five characters count, the sign included, so "-9999" and "99999" are the extremes and
// the sum cannot overflow. A lone "-" or any stray character gives 0.
int32_t SaidNumber(const std::string& argument) {
    if (argument.empty() || argument.size() > 5) return 0;
    size_t at = argument[0] == '-' ? 1 : 0;
    if (at == argument.size()) return 0;
    int32_t value = 0;
    for (; at < argument.size(); ++at) {
        if (argument[at] < '0' || argument[at] > '9') return 0;
        value = value * 10 + (argument[at] - '0');
    }
    return argument[0] == '-' ? -value : value;
}

ScenarioReply NumberOverHead(ScenarioPlayer& player, ScenarioMemory&, const std::string& argument) {
    tal::ByteWriter w;
    w.U16(kNumberEffect);
    w.U32(player.accountId);
    w.U32(kNumberEffectId);
    w.I32(SaidNumber(argument));
    return {{}, {w.Bytes()}};
}

ScenarioReply Nudge(ScenarioPlayer& player, ScenarioMemory&, const std::string&) {
    tal::ByteWriter w;
    w.U16(kActorNudge);
    w.U32(player.accountId);
    w.I16(1);
    w.I16(0);
    return {{}, {w.Bytes()}};
}

ScenarioReply Signal(ScenarioPlayer&, ScenarioMemory&, const std::string&) {
    tal::ByteWriter w;
    w.U16(kPlayerSignal);
    return {{w.Bytes()}, {}};
}

ScenarioReply Flash(ScenarioPlayer& player, ScenarioMemory&, const std::string&) {
    // Without a neighbour other than the player himself, only the crowd effect is sent.
    ScenarioReply reply;
    // The code arms the crowd effect for the one who sees it; the effect follows.
    if (player.castingNeighbour != 0 && player.castingNeighbour != player.accountId) {
        tal::ByteWriter code;
        code.U16(kEffectByCode);
        code.U32(player.castingNeighbour);
        code.U32(kCrowdCode);
        reply.toPlayer.push_back(code.Bytes());
    }
    tal::ByteWriter crowd;
    crowd.U16(kCrowdEffect);
    crowd.U32(player.accountId);
    reply.toPlayer.push_back(crowd.Bytes());
    return reply;
}

}  // namespace tal::practice
