/*
 * Plays a map sound near the player and repeats it at an interval. SendMsg copies a sound record
 * into the fields; OnProcess then tests distance and time, picks a point of the source's area and
 * plays the wave from there, relative to the player. Both share the replay clock, lastPlayTime
 * plus replayInterval.
 */
#include "actor/CSoundMaker.h"

#include "resource/C3dWorldRes.h"
#include "world/CWorld.h"
#include "world/WorldHost.h"

#include <algorithm>
#include <cmath>

// The root of 18 fits the default 3 by 3 area: 3 * 3 + 3 * 3.
CSoundMaker::CSoundMaker() : areaHalfDiagonal(std::sqrt(18.0f)), lastPlayTime(ActorNow() - 4000) { visible = 0; }

int64_t CSoundMaker::SendMsg(CGameObject*, int64_t msg, int64_t p1, int64_t, int64_t, int64_t) {
    if (msg != 14) return 0;
    const auto* record = reinterpret_cast<const RswSound*>(static_cast<intptr_t>(p1));
    if (!record) return 0;
    waveName = record->waveFile;
    volume = record->volume;
    areaWidth = record->width;
    areaDepth = record->height;
    hearRange = record->range;
    std::copy(record->position, record->position + 3, pos);
    areaHalfDiagonal = std::sqrt(static_cast<float>(areaWidth) * static_cast<float>(areaWidth) +
                                 static_cast<float>(areaDepth) * static_cast<float>(areaDepth));
    // A damaged interval in the file is no interval rather than a wrapped one.
    const double ms = static_cast<double>(record->cycle) * 1000.0;
    // Seconds become milliseconds, so 4 gives 4000; zero, negative, NaN and too large values all
    // end as 0.
    replayInterval = ms > 0.0 && ms < 4294967295.0 ? static_cast<uint32_t>(ms) : 0;
    // Dating the last play one interval back makes the wave due as soon as the clock moves on.
    lastPlayTime = ActorNow() - replayInterval;
    return 0;
}

bool CSoundMaker::OnProcess() {
    tal::WorldHost* mode = tal::GetWorldHost();
    CWorld* world = mode ? mode->GetWorld() : nullptr;
    float player[3];
    // A zero width must leave here, because the ratio below divides by it.
    if (areaWidth == 0 || !world || !world->player || !world->player->GetWorldPosition(player)) return true;
    if (DistanceTo(player[0], player[2]) - (hearRange + areaHalfDiagonal) > kNearDistance) return true;
    const float dx = player[0] - pos[0], dz = player[2] - pos[2];
    const float sx = dx < 0.0f ? -1.0f : 1.0f, sz = dz < 0.0f ? -1.0f : 1.0f;
    // The floor of 0.001 avoids dividing by zero. For a 4 by 4 area and a player at +10 in x and
    // +5 in z, s is 0.5 and r is 1, so the offset is 2 in x and 1 in z.
    const float s = dz / std::max(0.001f, dx);
    const int r = areaDepth / areaWidth;
    float ox = 0.0f, oz = 0.0f;
    if (static_cast<float>(r) >= std::fabs(s)) {
        ox = static_cast<float>(areaWidth) * sx * 0.5f;
        oz = ox * s;
    } else {
        oz = static_cast<float>(areaDepth) * sz * 0.5f;
        ox = oz / std::max(0.001f, s);
    }
    const float qx = pos[0] + ox, qz = pos[2] + oz;
    const float fromSample = std::hypot(qx - player[0], qz - player[2]);
    const uint32_t now = ActorNow();
    // The signed difference keeps the due test working when the 32-bit clock wraps.
    if (fromSample - hearRange > kHearDistance || waveName.empty() ||
        static_cast<int32_t>(now - (lastPlayTime + replayInterval)) <= 0)
        return true;
    lastPlayTime = now;
    if (mode)
        mode->PlayWave(waveName, qx - player[0], 0.0f, qz - player[2], static_cast<float>(static_cast<int>(hearRange)),
                       static_cast<float>(static_cast<int>(hearRange / 6.0f)), volume);
    return true;
}
