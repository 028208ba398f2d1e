/*
 * Packs the target egg and the materials into one packet that carries its own length.
 */
#include "ui/windows/progress_events_options/utility/PetEvolutionRequest.h"

#include "foundation/ByteWriter.h"

namespace tal::pet {

std::optional<std::vector<uint8_t>> BuildEvolutionRequest(int32_t targetEgg,
                                                          const std::vector<EvolutionMaterial>& materials) {
    if (materials.size() > kMaxEvolutionMaterials) return std::nullopt;
    ByteWriter w;
    w.U16(kEvolutionRequest);
    // Whole packet in bytes: 2 for the request id, 2 for this length, 4 for the egg and 4 per
    // material, so three materials give 20.
    w.U16(static_cast<uint16_t>(8 + 4 * materials.size()));
    w.I32(targetEgg);
    for (const EvolutionMaterial& m : materials) {
        w.U16(m.inventoryIndex);
        w.U16(m.count);
    }
    return w.Bytes();
}

}  // namespace tal::pet
