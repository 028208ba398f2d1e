#pragma once
// The party windows' pictures in the sample data: the mini window
// backgrounds, job icons (with their fallen form), the leader's crown, the
// presence marks, the party list's ten buttons and its button strip.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tal::tools {

// The jobs given icons: the sample characters' and the list's default one.
inline constexpr int kSamplePartyJobs[] = {0, 1, 2, 3, 4046};

void AddSamplePartyAssets(std::map<std::string, std::vector<uint8_t>>& files);

}  // namespace tal::tools
