#pragma once
// The practice guild's emblem: a member's client reports an upload with
// 0x0B46; every player on the map then learns the new version through 0x0B47
// per member's actor, and players who enter later learn it at entry. Kept for
// the run of the process.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tal::practice {

inline constexpr uint16_t kEmblemUploaded = 0x0B46;
inline constexpr uint16_t kActorGuildEmblem = 0x0B47;

// Takes 0x0B46 (10 bytes: id, guild id, version) for the practice guild;
// false for another guild, a version not above the known one, or a short packet.
bool TakeEmblemUpload(const uint8_t* packet, size_t size);
// The version last uploaded; 0 before any.
uint32_t PracticeEmblemVersion();
// 0x0B47: the actor takes the practice guild and its emblem version.
std::vector<uint8_t> BuildActorGuildEmblem(uint32_t actorId);

// The second map's server is of the age before the web service: it keeps the
// practice guild's emblem itself, a banner of its own drawing, and hands the
// image to each member who arrives (0x0152).
inline constexpr uint16_t kGuildEmblemImage = 0x0152;
inline constexpr uint32_t kOlderEmblemVersion = 1;
std::vector<uint8_t> BuildOlderGuildEmblem();

}  // namespace tal::practice
