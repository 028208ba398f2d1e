#include "PracticeBarter.h"

#include "foundation/ByteWriter.h"

namespace tal::practice {
namespace {

constexpr uint32_t kTonic = 11701;  // the practice character's tonics pay
constexpr uint32_t kBlade = 1201;
constexpr uint32_t kCap = 2205;
constexpr uint8_t kWeaponType = 5;
constexpr uint8_t kArmourType = 4;

std::vector<uint8_t> WithLength(ByteWriter& w) {
    std::vector<uint8_t> bytes = w.Bytes();
    bytes[2] = static_cast<uint8_t>(bytes.size());
    bytes[3] = static_cast<uint8_t>(bytes.size() >> 8);
    return bytes;
}

}  // namespace

bool IsBarterWord(const std::string& line) { return line == "!barter"; }
bool IsExpandedBarterWord(const std::string& line) { return line == "!barter2"; }

std::vector<uint8_t> BuildBarterOffer() {
    struct Offer {
        uint32_t itemId;
        uint8_t type;
        int32_t count;
        int32_t price;
        int32_t weight;
    };
    // Weights in tenths, as the server keeps them.
    const Offer offers[] = {{kBlade, kWeaponType, 2, 3, 500}, {kCap, kArmourType, -1, 1, 100}};
    ByteWriter w;
    w.U16(kBarterOffer);
    w.U16(0);
    int32_t slot = 0;
    for (const Offer& o : offers) {
        w.U32(o.itemId);
        w.U8(o.type);
        w.I32(o.count);
        w.U32(kTonic);
        w.I32(o.price);
        w.I32(o.weight);
        w.I32(slot++);
    }
    return WithLength(w);
}

std::vector<uint8_t> BuildExpandedBarterOffer() {
    ByteWriter w;
    w.U16(kExpandedBarterOffer);
    w.U16(0);
    w.I32(2);
    // A blade for money and two tonics; a cap for money alone.
    w.U32(kBlade);
    w.U16(kWeaponType);
    w.I32(1);
    w.I32(500);
    w.I32(0);
    w.I32(1500);
    w.I32(1);
    w.U32(kTonic);
    w.U16(0);
    w.I32(2);
    w.U16(0);

    w.U32(kCap);
    w.U16(kArmourType);
    w.I32(-1);
    w.I32(100);
    w.I32(1);
    w.I32(300);
    w.I32(0);
    return WithLength(w);
}

}  // namespace tal::practice
