#pragma once
// Chat words that show effects: "!effect N" plays effect N on the speaker,
// "!effectmob N" on the monster nearest to the speaker, and "!effects"
// walks every effect id a few at a time ("!effects N" starts the walk at N).
// Each plays through the actor-effect notice, which the client hands to the
// effect manager when it knows the id and to the skill effects otherwise;
// a server line says what was played.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace tal::practice {

inline constexpr uint16_t kActorEffectNotice = 0x01F3;
inline constexpr uint16_t kActorEffectRemoved = 0x0B0D;
// Ids the walk covers: the skill effects' table and the manager's kinds
// (the hats end at 1936).
inline constexpr int kEffectWalkFirst = 0;
inline constexpr int kEffectWalkLast = 1936;
inline constexpr int kEffectWalkStep = 4;
// The ids a notice may carry.
inline constexpr int kEffectIdMost = 60000;

// Where a speaker's walk goes on, and the batch shown last (stopped when
// the next one starts, so that endless ids do not pile up).
struct EffectWalk {
    int next = kEffectWalkFirst;
    int shownFirst = -1, shownLast = -1;
};

// Whom the words may play on: the speaker, and the nearest monster (0: none).
struct EffectWordTargets {
    uint32_t speaker = 0;
    uint32_t nearestMonster = 0;
};

// The gid of the actor (with gid, x and y) nearest to the cell, by steps
// along the axes; 0 without one.
template <class Actors>
uint32_t NearestActorGid(const Actors& actors, int x, int y) {
    uint32_t gid = 0;
    long best = -1;
    for (const auto& actor : actors) {
        const long distance = std::labs(static_cast<long>(actor.x) - x) + std::labs(static_cast<long>(actor.y) - y);
        if (best < 0 || distance < best) {
            best = distance;
            gid = actor.gid;
        }
    }
    return gid;
}

bool IsEffectWord(const std::string& line);
// The packets the word sends to the speaker; an explaining line alone for a
// word without a usable number.
std::vector<std::vector<uint8_t>> EffectWordReply(const std::string& line, const EffectWordTargets& targets,
                                                  EffectWalk& walk);
std::vector<uint8_t> BuildActorEffect(uint32_t actorId, int32_t effectId);
std::vector<uint8_t> BuildActorEffectRemoved(uint32_t actorId, int32_t effectId);

}  // namespace tal::practice
