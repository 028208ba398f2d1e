// Feeds each input either to the name-card holder's replay block reader
// (first byte even) or, as a packet body, to one of the handlers that fill
// names and cards (first byte odd: the rest of it picks the id). Whatever a
// block loads must save and load back to the same cards.
#include "FuzzGameMode.h"
#include "FuzzQuiet.h"
#include "contents/namecards/CActorNameCardHolder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <span>
#include <vector>

namespace {

struct CardId {
    uint16_t id;
    bool withLength;
};
constexpr CardId kNameFuzzIds[] = {{0x0194, false}, {0x0AF7, false}, {0x0195, false}, {0x0ADF, false},
                                   {0x0095, false}, {0x0A30, false}, {0x0AFD, true},  {0x0A2F, false},
                                   {0x0AC7, false}};

bool SameCards(const CActorNameCardHolder& a, const CActorNameCardHolder& b) {
    std::vector<uint8_t> left, right;
    a.Save(left);
    b.Save(right);
    return left == right;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static tal::fuzz::FuzzGameMode* fixture = [] {
        tal::fuzz::Quiet();
        return new tal::fuzz::FuzzGameMode;
    }();
    if (size < 1 || size > 0xFFFF - 4) return 0;
    if ((data[0] & 1) == 0) {
        CActorNameCardHolder cards;
        const int loaded = cards.Load(std::span<const uint8_t>(data + 1, size - 1));
        if (loaded < 0 || static_cast<size_t>(loaded) > cards.Size()) std::abort();
        std::vector<uint8_t> saved;
        cards.Save(saved);
        CActorNameCardHolder again;
        again.Load(saved);
        if (!SameCards(cards, again)) std::abort();
        return 0;
    }
    const CardId& pick = kNameFuzzIds[(data[0] >> 1) % std::size(kNameFuzzIds)];
    fixture->Feed(pick.id, pick.withLength, data + 1, size - 1);
    CActorNameCardHolder& cards = fixture->mode.actorNameCards;
    if (cards.Size() > CActorNameCardHolder::kMaxCards) std::abort();
    std::vector<uint8_t> saved;
    cards.Save(saved);
    CActorNameCardHolder copy;
    copy.Load(saved);
    if (copy.Size() != cards.Size()) std::abort();
    return 0;
}
