#pragma once
// The emblem candidates of the player's emblem folder and the check one
// must pass before it is uploaded: a plain file name inside the folder, a
// 24 x 24 picture, no larger than the guild manager's limit. The file is
// read once, through the one path that is then uploaded.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tal::guildinfo {

inline constexpr const char* kEmblemFolder = "emblem";
inline constexpr int kEmblemSide = 24;

// "*.bmp" names, then "*.gif" names, of the emblem folder (no sub-folders).
std::vector<std::string> ListEmblemCandidates();

struct EmblemCheck {
    enum Result { kOk, kBadName, kUnreadable, kWrongSize, kTooLarge };
    Result result = kBadName;
    // The game path that was read, and the one to upload.
    std::string path;
};

// A name with a separator, a drive or ".." is refused before any file is
// touched.
EmblemCheck CheckEmblemCandidate(const std::string& name, uint64_t maxBytes);

// Where an accepted emblem goes: the emblem data manager's upload (false
// while one is running). Tests put their own in its place.
using EmblemUploader = std::function<bool(int32_t guildId, const std::string& path)>;
EmblemUploader& GuildEmblemUploader();

}  // namespace tal::guildinfo
