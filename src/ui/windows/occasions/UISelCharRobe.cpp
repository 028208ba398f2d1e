// The robe layer of a character on the selection list.
#include "3dlib/CDCBitmap.h"
#include "gamestate/CGameState.h"
#include "resource/CActRes.h"
#include "resource/CResMgr.h"
#include "resource/CSprImage.h"
#include "resource/CSprRes.h"
#include "ui/windows/occasions/UISelCharForUServerWnd.h"

// Finds the robe's sprite and action by job, sex and robe, then draws the first clip of the wanted
// frame. DrawFigure uses the canvas path with action 0 and frame 0.
void UISelCharForUServerWnd::DrawRobe(int job, int sex, int robe, int rx, int ry, bool asQuad, int action,
                                      int frame) {
    if (robe < 1) return;
    CGameState& game = GetGameState();
    const std::string sprName = game.GetRobeSprName(job, sex, robe, 0);
    const std::string actName = game.GetRobeActName(job, sex, robe, 0);
    CResMgr& res = CResMgr::GetInstance();
    // Existence is checked before loading, so a robe with no files for this job and sex is passed
    // over without a load attempt.
    if (sprName.empty() || actName.empty() || !res.ExistsByName(sprName) || !res.ExistsByName(actName)) return;
    const auto* sprite = dynamic_cast<const CSprRes*>(res.GetByName(sprName));
    const auto* act = dynamic_cast<const CActRes*>(res.GetByName(actName));
    if (!sprite || !act) return;
    const CActMotion* motion = act->GetMotion(action, frame);
    const CActClip* clip = motion ? motion->GetClip(0) : nullptr;
    if (!clip || clip->spriteIndex == -1) return;
    const CSprImage* image = sprite->GetImage(clip->spriteType, clip->spriteIndex);
    if (!image) return;
    // The quad call gets the bare foot point along with the clip and the job's size factor; the
    // canvas path below adds the clip's offset itself.
    if (asQuad) {
        DrawTextureQuad(rx, ry, act, sprite, image, *clip, CGameState::GetJobSizeFactor(job), 0.0f, GetColor(),
                        sprite->palette, 1.0f);
        return;
    }
    if (canvas) canvas->CopySpritePart(rx + clip->x, ry + clip->y, image, *clip, sprite->palette);
}
