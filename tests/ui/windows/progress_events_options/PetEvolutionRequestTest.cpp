// The pet evolution request for recipes of no, one, a few and the most
// materials one request holds, and the recipe one material too long.
#include "ui/windows/progress_events_options/utility/PetEvolutionRequest.h"

#include <gtest/gtest.h>

#include <vector>

namespace pet_evolution_request_test {

// For each count the expected bytes are built by hand, so the builder is checked against a layout
// of an 8-byte head and 4 bytes per material, both ids little-endian.
TEST(PetEvolutionRequestTest, HoldsUpToSixtyThreeMaterials) {
    for (size_t n : {size_t{0}, size_t{1}, size_t{2}, size_t{63}}) {
        std::vector<tal::pet::EvolutionMaterial> materials;
        for (size_t k = 0; k < n; ++k)
            materials.push_back({static_cast<uint16_t>(2 + k), static_cast<uint16_t>(300 + k)});
        const auto bytes = tal::pet::BuildEvolutionRequest(9107, materials);
        ASSERT_TRUE(bytes.has_value()) << n;
        ASSERT_EQ(bytes->size(), 8 + 4 * n) << n;
        const size_t length = 8 + 4 * n;
        // The head is the packet id 0x09FB, the total length and the number 9107 (0x2393) in four
        // bytes, low byte first. 63 materials give 260 bytes, 0x0104, the one case here that needs
        // the length's high byte.
        const std::vector<uint8_t> head = {0xFB, 0x09, static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8),
                                           0x93, 0x23, 0, 0};
        EXPECT_EQ(std::vector<uint8_t>(bytes->begin(), bytes->begin() + 8), head) << n;
        for (size_t k = 0; k < n; ++k) {
            const uint8_t* pair = bytes->data() + 8 + 4 * k;
            EXPECT_EQ(pair[0] | pair[1] << 8, static_cast<int>(2 + k)) << n << " " << k;
            EXPECT_EQ(pair[2] | pair[3] << 8, static_cast<int>(300 + k)) << n << " " << k;
        }
    }
    // 8 + 4 * 63 = 260 bytes is the largest request; one material more gives an empty optional
    // instead of a cut list.
    EXPECT_EQ(tal::pet::BuildEvolutionRequest(9107, std::vector<tal::pet::EvolutionMaterial>(63))->size(), 260u);
    EXPECT_FALSE(tal::pet::BuildEvolutionRequest(9107, std::vector<tal::pet::EvolutionMaterial>(64)).has_value());
}

}  // namespace pet_evolution_request_test
