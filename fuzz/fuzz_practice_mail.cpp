// Feeds each input to the practice server's mailboxes as a player's request:
// the first byte picks the request id, the rest follows it, handed over in a
// vector of exactly its size. Two players share the boxes; the second byte's
// low bit says who sends. The boxes, drafts and bags are made anew now and
// then so that they cannot only grow.
#include "FuzzPracticePacket.h"
#include "PracticeItems.h"
#include "PracticeMail.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using tal::practice::PracticeItems;
using tal::practice::PracticeMail;

constexpr uint16_t kPracticeMailIds[] = {0x0AC0, 0x0AC1, 0x09EA, 0x09F1, 0x09F3, 0x09F5,
                                         0x0A08, 0x0A03, 0x0A13, 0x0A04, 0x0A06, 0x0A6E};
const std::string kPracticeMailNames[] = {"Ressa Vale", "Corvin Dale"};

struct PracticeMailWorld {
    PracticeMail mail;
    PracticeItems bags[2];
    PracticeMail::Players players;
    PracticeMailWorld() {
        for (uint32_t i = 0; i < 2; ++i) mail.Welcome(150001 + i, true);
        players.findByName = [](const std::string& name) -> std::optional<PracticeMail::Character> {
            for (uint32_t i = 0; i < 2; ++i)
                if (name == kPracticeMailNames[i]) return PracticeMail::Character{150001 + i, 7, 42, name};
            return std::nullopt;
        };
        players.onlineAccountOf = [](const std::string& name) -> uint32_t {
            return name == kPracticeMailNames[1] ? 2000002 : 0;
        };
    }
};

uint64_t g_practiceMailRuns = 0;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::unique_ptr<PracticeMailWorld> world = std::make_unique<PracticeMailWorld>();
    if (size < 2 || size > 0xFFFF - 2) return 0;
    const int who = data[1] & 1;
    const std::vector<uint8_t> packet = tal::fuzz::PracticePacket(kPracticeMailIds, data, size, 2);
    const uint32_t character = 150001 + static_cast<uint32_t>(who);
    world->mail.Handle(2000001 + static_cast<uint32_t>(who), character, kPracticeMailNames[who], world->bags[who],
                       packet, world->players);
    if (++g_practiceMailRuns % 512 == 0) world = std::make_unique<PracticeMailWorld>();
    return 0;
}
