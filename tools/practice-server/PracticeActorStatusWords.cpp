#include "PracticeActorStatusWords.h"

#include "PracticeItemNews.h"
#include "foundation/ByteWriter.h"

namespace tal::practice {
namespace {

constexpr size_t kNameBytes = 24;

}  // namespace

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
    const bool on = argument != "off";
    // Nothing to end when none runs, nothing to start twice.
    if (on == memory.statusOn) return {};
    memory.statusOn = on;
    tal::ByteWriter w;
    if (player.olderForms) {
        w.U16(kStatusNoticeOld);
        w.I16(kWordStatus);
        w.U32(player.accountId);
        w.U8(on ? 1 : 0);
    } else {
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
    const uint32_t id = kCloneBase + player.accountId;
    if (argument == "off") {
        if (!memory.cloneShown) return {};
        memory.cloneShown = false;
        tal::ByteWriter w;
        w.U16(kActorRemoved);
        w.U32(id);
        return {{}, {w.Bytes()}};
    }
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
    w.FixedString(c->name, kNameBytes);
    if (!player.olderForms) w.U16(0);
    return {{}, {w.Bytes()}};
}

ScenarioReply Sweep(ScenarioPlayer& player, ScenarioMemory& memory, const std::string&) {
    memory.cloneShown = false;
    tal::ByteWriter w;
    w.U16(kObjectsRemoved);
    w.U16(12);
    w.U32(kCloneBase + player.accountId);
    w.U32(kGroundItemBase + player.accountId);
    return {{}, {w.Bytes()}};
}

}  // namespace tal::practice
