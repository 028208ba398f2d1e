#pragma once
// The pictures of the guild storage log, the account-limited tool and the pet
// evolution windows in the sample data, and the pet evolution recipe the
// practice pet follows.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tal::tools {

// The sample pet's egg, the egg it evolves into and the two materials.
inline constexpr int32_t kSamplePetEgg = 9031;
inline constexpr int32_t kSampleEvolvedEgg = 9032;
inline constexpr int32_t kSampleEvolutionMaterials[2][2] = {{12812, 3}, {12815, 1}};

// The evolution table's rows (for "System/PetEvolutionCln_true.lub").
std::string SamplePetEvolutionRows();
// Adds the pictures ("data/texture/...").
void AddSampleFormWindowAssets(std::map<std::string, std::vector<uint8_t>>& files);

}  // namespace tal::tools
