/*
 * Turns a key into byte permutations and draws a byte stream from them. PermutationSchedule
 * shuffles the tables, PermutationGeneratorInit has it fill all eight in a context and clears the
 * counters, and PermutationGeneratorNext walks one set while swapping entries in the other. Init
 * has to come first, since the default tables are all zero and so are no permutations.
 */
#include "foundation/crypto/PermutationGenerator.h"

#include <utility>

namespace {

constexpr int kPasses = 8;
constexpr int kSetSize = 4;
constexpr uint32_t kOutputsPerSet = 1024;

}  // namespace

bool PermutationSchedule(std::span<uint8_t> out, std::span<const uint8_t> key, size_t count) {
    if (key.empty() || count > out.size() / 256) return false;
    size_t keyIndex = 0;
    // partner and keyIndex are set once and run on across tables, so a table's contents depend on
    // the shuffling before it.
    unsigned partner = static_cast<unsigned>(key.size() & 0xFF);
    for (size_t table = 0; table < count; ++table) {
        uint8_t* p = out.data() + 256 * table;
        for (int i = 0; i < 256; ++i) p[i] = static_cast<uint8_t>(i);
        size_t offset = 0;
        for (int pass = 0; pass < kPasses; ++pass) {
            for (size_t k = 0; k < 256; ++k) {
                partner = (partner + p[(k + offset) & 0xFF] + key[keyIndex]) & 0xFF;
                keyIndex = (keyIndex + 1) % key.size();
                std::swap(p[k], p[partner]);
            }
            // Table 0 keeps offset 0 in every pass; table 3 uses 0, 3, 6 and so on up to 21.
            offset += table;
        }
    }
    return true;
}

int PermutationGeneratorInit(std::span<const uint8_t> key, PermutationGenerator* context) {
    if (key.empty() || context == nullptr) return -1;
    std::span<uint8_t> bytes(context->tables[0].data(), context->tables.size() * 256);
    if (!PermutationSchedule(bytes, key, context->tables.size())) return -1;
    context->step = 0;
    context->carry = 0;
    context->active = 0;
    return 0;
}

uint8_t PermutationGeneratorNext(PermutationGenerator& context) {
    auto* active = &context.tables[kSetSize * context.active];
    auto* other = &context.tables[kSetSize * (1 - context.active)];
    const uint8_t index = static_cast<uint8_t>(context.step);
    // The entries of a permutation sum to 128 (mod 256); the extra 1 at the end
    // of every lap keeps the walk from coming back to the same (index, carry).
    context.carry = static_cast<uint8_t>(context.carry + active[0][index] + (index == 0xFF ? 1 : 0));
    const uint8_t out = active[3][active[2][static_cast<uint8_t>(active[1][context.carry] + index)]];
    // Stir the waiting set so it comes back changed.
    auto& stirred = other[context.step % kSetSize];
    // A swap keeps the table a permutation. Step 5 touches table 1 of the waiting set, at entries
    // 5 and out.
    std::swap(stirred[context.step & 0xFF], stirred[out]);
    if (++context.step == kOutputsPerSet) {
        context.step = 0;
        context.active = 1 - context.active;
    }
    return out;
}
