#pragma once
// The pet evolution request: the evolved pet's egg and, per material, the
// inventory index and count the server takes.
#include <cstdint>
#include <optional>
#include <vector>

namespace tal::pet {

inline constexpr uint16_t kEvolutionRequest = 0x09FB;
// The server reads the request into 260 bytes: an 8-byte head and 63 pairs.
inline constexpr size_t kMaxEvolutionMaterials = 63;

struct EvolutionMaterial {
    uint16_t inventoryIndex = 0;
    uint16_t count = 0;
};

// Nothing for more materials than the request can hold.
std::optional<std::vector<uint8_t>> BuildEvolutionRequest(int32_t targetEgg,
                                                          const std::vector<EvolutionMaterial>& materials);

}  // namespace tal::pet
