// Sounds that play again and again until the server ends them.
#include "actor/ActorHelpers.h"
#include "actor/CGameActor.h"
#include "actor/CPlayer.h"
#include "app/CSoundMgr.h"
#include "mode/game/CGameMode.h"
#include "world/CWorld.h"

#include <algorithm>

namespace {

void PlayRepeatingAt(const std::string& file, float dx, float dz) {
    if (CSoundMgr* sound = CSoundMgr::GetInstance()) sound->PlayWave(file.c_str(), dx, 0.0f, dz, 250, 40, 1.0f);
}

}  // namespace

void CGameMode::AddRepeatingSound(const std::string& fileName, uint32_t actorId, uint32_t term, uint32_t now) {
    if (fileName.empty() || repeatingSounds.size() >= kMaxRepeatingSounds) return;
    if (term == 0) term = kMinRepeatTermMs;
    repeatingSounds.push_back({fileName, actorId, term, now + term});
}

void CGameMode::RemoveRepeatingSound(const std::string& fileName) {
    auto it = std::find_if(repeatingSounds.begin(), repeatingSounds.end(),
                           [&](const RepeatingSound& s) { return s.fileName == fileName; });
    if (it != repeatingSounds.end()) repeatingSounds.erase(it);
}

void CGameMode::ReplayRepeatingSounds(uint32_t now) {
    for (RepeatingSound& s : repeatingSounds) {
        // Counted from the last play, so that a term past half the clock's
        // range waits its length instead of falling due every frame.
        if (now - (s.nextPlay - s.term) < s.term) continue;
        s.nextPlay = now + s.term;
        float dx = 0.0f, dz = 0.0f;
        const CPlayer* player = world ? world->GetPlayer() : nullptr;
        const CGameActor* actor = world ? world->GetActorByAID(s.actorId) : nullptr;
        if (player && actor) {
            dx = player->pos[0] - actor->pos[0];
            dz = player->pos[2] - actor->pos[2];
        }
        PlayRepeatingAt(s.fileName, dx, dz);
    }
}
