// The pick registration of an actor: the screen box of its drawn layers,
// stretched upward by what kind of actor it is, into the pick tree.
#include "3dlib/renderer/CRenderer.h"
#include "actor/CGameActor.h"
#include "gamestate/CGameState.h"
#include "world/CActorPickNode.h"
#include "world/CWorld.h"
#include "world/WorldHost.h"

#include <algorithm>

// The screen position is stored on both paths, also for an actor that cannot be picked or has
// noPickRecord set, because the overhead windows are placed from it.
void CGameActor::AddToPickTree(const ScreenBox& box, float x, float y) {
    if (!pickable) {
        SetScreenPos(x, y);
        return;
    }
    tal::WorldHost* mode = tal::GetWorldHost();
    CGameState& game = GetGameState();
    const int j = GetRenderJob();
    const bool toggled = mode && game.m_identity.shiftState == mode->GetPickToggle();
    const bool guildMap = game.GetWorldMapFlag2() != 0;
    // Stays 0 when there is no player actor, so an actor with emblem 0 then counts as the same
    // guild.
    int ownGuild = 0;
    if (CWorld* world = mode ? mode->GetWorld() : nullptr)
        if (CGameActor* player = world->player ? world->player->AsActor() : nullptr) ownGuild = player->GetEmblemId();
    const bool sameGuild = GetEmblemId() == ownGuild;
    int h = 0;
    if (IsPcJob(j)) {
        // Untoggled, players get 400; toggled, 100. On a guild map the two values swap for other
        // guilds.
        if (toggled)
            h = !guildMap ? 100 : sameGuild ? 100 : 400;
        else
            h = !guildMap ? 400 : sameGuild ? 400 : 100;
    } else if (CGameState::IsNpcClass(j)) {
        h = toggled ? 200 : 100;
    } else if (IsMonsterJob(j)) {
        h = objectType == 7 ? 50 : toggled ? 400 : 200;
    } else if (j >= 6001 && j <= 6052) {
        h = 200;
    }
    if (noPickRecord != 1) {
        PickEntry entry;
        // A mirrored box can have left greater than right, so both are sorted; the width test
        // below needs x1 <= x2.
        entry.x1 = std::min(box.left, box.right);
        entry.x2 = std::max(box.left, box.right);
        entry.y1 = box.top;
        entry.y2 = box.bottom + static_cast<float>(h);
        entry.nearDepth = entry.farDepth = box.depth;
        entry.gid = gid;
        entry.kind = j;
        entry.category = spawnWordD;
        entry.flags[0] = objectType == 7 ? 3 : (j >= 6001 && j <= 6052) || objectType == 9 || objectType == 10 ? 4 : 0;
        // Tiny boxes grow evenly on both sides to a minimum of 40 times the width ratio. At ratio
        // 1, a box 10 wide gains 15 on each side.
        const float minimum = 40.0f * (g_renderer ? g_renderer->GetWidthRatio() : 1.0f);
        if (entry.x2 - entry.x1 < minimum) {
            const float grow = (minimum - (entry.x2 - entry.x1)) / 2.0f;
            entry.x1 -= grow;
            entry.x2 += grow;
        }
        if (entry.y2 - entry.y1 < minimum) {
            const float grow = (minimum - (entry.y2 - entry.y1)) / 2.0f;
            entry.y1 -= grow;
            entry.y2 += grow;
        }
        GetActorPickRoot().AddObject(entry);
    }
    SetScreenPos(x, y);
}
