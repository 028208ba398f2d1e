/*
 * Builds the packets for chat words that change a character's hair colour or health state, set its
 * attack range or list its stats. Dye and Ail choose between a narrow and a wide packet by
 * player.olderForms. Dye and Range read their number through SaidInRange, which falls back to a
 * default instead of refusing the word.
 */
#include "PracticeLookNotices.h"

#include "foundation/ByteWriter.h"

namespace tal::practice {

int SaidInRange(const std::string& argument, int lo, int hi, int otherwise) {
    // At most two digits keep the value at 99 or below, so it cannot overflow: "12" becomes 1,
    // then 1 * 10 + 2.
    if (argument.empty() || argument.size() > 2) return otherwise;
    int value = 0;
    for (char c : argument) {
        if (c < '0' || c > '9') return otherwise;
        value = value * 10 + (c - '0');
    }
    return value >= lo && value <= hi ? value : otherwise;
}

ScenarioReply Dye(ScenarioPlayer& player, ScenarioMemory&, const std::string& argument) {
    tal::net::CharacterRecord* c = player.character;
    if (!c) return {};
    // The colour lasts this visit: the stored character keeps its own.
    const int colour = SaidInRange(argument, 0, kMostHairColour, 0);
    c->hairColour = static_cast<int16_t>(colour);
    tal::ByteWriter w;
    if (player.olderForms) {
        w.U16(kLookChangeByte);
        w.U32(player.accountId);
        w.U8(kHairColourLook);
        w.U8(static_cast<uint8_t>(colour));
    } else {
        w.U16(kLookChangeWide);
        w.U32(player.accountId);
        w.U8(kHairColourLook);
        w.U32(static_cast<uint32_t>(colour));
        w.U32(0);
    }
    return {{}, {w.Bytes()}};
}

ScenarioReply Ail(ScenarioPlayer& player, ScenarioMemory& memory, const std::string& argument) {
    const bool on = argument != "off";
    // Any argument but "off" switches the ailment on. Asking for the state already remembered
    // sends nothing.
    if (on == memory.ailing) return {};
    memory.ailing = on;
    tal::ByteWriter w;
    w.U16(player.olderForms ? kStateWordsNarrow : kStateWordsWide);
    w.U32(player.accountId);
    w.I16(0);                      // body state
    w.I16(on ? kAilment : 0);      // health state
    if (player.olderForms)
        w.I16(0);                  // option
    else
        w.U32(0);
    w.U8(0);
    return {{}, {w.Bytes()}};
}

ScenarioReply Range(ScenarioPlayer&, ScenarioMemory&, const std::string& argument) {
    tal::ByteWriter w;
    w.U16(kAttackRange);
    w.I16(static_cast<int16_t>(SaidInRange(argument, 1, kMostRange, 1)));
    return {{w.Bytes()}, {}};
}

ScenarioReply BaseStats(ScenarioPlayer& player, ScenarioMemory&, const std::string&) {
    ScenarioReply reply;
    for (size_t i = 0; i < player.parameters.size(); ++i) {
        tal::ByteWriter w;
        w.U16(kBaseStat);
        // The stat numbers run on from 13 in the order of the parameters, so the third one is sent
        // as 15.
        w.U32(static_cast<uint32_t>(13 + i));
        w.I32(player.parameters[i]);
        w.I32(0);  // nothing worn raises a stat
        reply.toPlayer.push_back(w.Bytes());
    }
    return reply;
}

}  // namespace tal::practice
