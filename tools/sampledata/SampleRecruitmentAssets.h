#pragma once
// The sample data's pictures of the party recruitment board, its form, apply
// and join-request windows (the role icons, the list bars and buttons, the
// backdrops, a few job icons) and of the clan page (an emblem and an
// illustration for clan 7, the fallbacks).
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tal::tools {

// The practice clan every sample character belongs to.
inline constexpr int32_t kSampleClanId = 7;

// Adds them to files, named below the archive's root ("data/texture/...").
void AddSampleRecruitmentAssets(std::map<std::string, std::vector<uint8_t>>& files);

}  // namespace tal::tools
