#include "PracticeNames.h"

#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"

namespace tal::practice {
namespace {

constexpr size_t kNameField = 24;
constexpr uint16_t kLookupFound = 3;
constexpr uint16_t kLookupUnknown = 4;

void Field(ByteWriter& w, const std::string& text) {
    const std::string cut = text.substr(0, kNameField);
    w.Raw(cut);
    for (size_t i = cut.size(); i < kNameField; ++i) w.U8(0);
}

bool RequestedId(const uint8_t* packet, int length, uint32_t& id) {
    ByteReader r(packet, length > 0 ? static_cast<size_t>(length) : 0);
    r.Skip(2);
    id = r.U32();
    return r.Ok();
}

}  // namespace

std::vector<uint8_t> AnswerNameRequest(const uint8_t* packet, int length, const std::vector<KnownPlayer>& known,
                                       bool olderForms) {
    uint32_t characterId = 0;
    if (!RequestedId(packet, length, characterId)) return {};
    const KnownPlayer* found = nullptr;
    for (const KnownPlayer& player : known)
        if (player.characterId == characterId) found = &player;
    ByteWriter w;
    // The older form has no result: only a found name is told in it.
    if (olderForms && found) {
        w.U16(kCharacterNameOld);
        w.U32(characterId);
        Field(w, found->name);
        return w.Bytes();
    }
    w.U16(kNameLookupAnswer);
    w.U16(found ? kLookupFound : kLookupUnknown);
    w.U32(characterId);
    Field(w, found ? found->name : std::string());
    return w.Bytes();
}

std::vector<uint8_t> AnswerCardRequest(const uint8_t* packet, int length, const std::vector<KnownPlayer>& known,
                                       bool olderForms) {
    uint32_t accountId = 0;
    if (!RequestedId(packet, length, accountId)) return {};
    for (const KnownPlayer& player : known) {
        if (player.accountId != accountId) continue;
        ByteWriter w;
        if (!player.groupLine.empty()) {
            w.U16(kGroupCardAnswer);
            w.U32(accountId);
            w.I32(player.groupIcon);
            Field(w, player.name);
            Field(w, player.groupLine);
            return w.Bytes();
        }
        if (olderForms) {
            w.U16(kActorNameOld);
            w.U32(accountId);
            Field(w, player.name);
            return w.Bytes();
        }
        w.U16(kNameCardAnswer);
        w.U32(accountId);
        Field(w, player.name);
        Field(w, "");
        Field(w, kCardLine);
        Field(w, kCardTag);
        return w.Bytes();
    }
    return {};
}

}  // namespace tal::practice
