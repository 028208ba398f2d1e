/*
 * Lays out the active statuses as icons in columns from the right edge of the screen, and
 * separately manages the effect's reference to its STR animation. The icon row is built in one
 * pass on frame 0: the shown list is cleared, a copy of the active statuses is walked once per
 * group, and each status with an image gets a primitive. A nonzero level or a counter about to
 * reach kEndless sets the frame back to 0, which makes the pass run again.
 */
#include "3dlib/CEZeffectRes.h"
#include "3dlib/Matrix.h"
#include "3dlib/renderer/CRenderer.h"
#include "effect/prim/CEffectPrim.h"
#include "effect/skill/CTalEffect.h"
#include "effect/skill/ShownStatusList.h"
#include "effect/skill/TalEffectStrFiles.h"
#include "gamestate/ActiveStatusList.h"
#include "gamestate/CGameState.h"
#include "resource/CResMgr.h"

#include <algorithm>
#include <string>

namespace {

constexpr int kStatusRowGroups = 6;
// Shown as one status: the later one's icon is the earlier one's.
constexpr int32_t kStatusRowAlias = 42;
constexpr int32_t kStatusRowAliasOf = 12;
// Kind 0's status-icon state with its cool-time overlay.
constexpr uint8_t kStatusRowIconMode = 98;

}  // namespace

void CTalEffect::ProcessStatusIconRow() {
    if (frameCounter == kEndless - 1) frameCounter = 0;
    // A nonzero level is a one-time rebuild request: it is cleared, the frame is reset and
    // kMsgChildGone is sent before the new icons are launched.
    if (level != 0) {
        level = 0;
        frameCounter = 0;
        SendMsg(nullptr, kMsgChildGone, 1);
    }
    if (frameCounter != 0) return;

    const int screenHeight = g_renderer ? g_renderer->height : 0;
    const int screenWidth = g_renderer ? g_renderer->width : 0;
    tal::ShownStatusArray& shown = tal::ShownStatuses();
    tal::ClearShownStatuses();
    int count = 0, columnX = 0, inColumn = 0, row = 0;
    CGameState& state = GetGameState();
    // Copied: a name lookup runs scripts, which must not see the list move.
    const ActiveStatusList statuses = GetActiveStatuses();
    // Groups form the outer loop, so icons are ordered by group first and by list position within
    // it.
    for (int group = 0; group < kStatusRowGroups; ++group) {
        for (const ActiveStatus& record : statuses) {
            int32_t status = record.id;
            // Looked up under the original id, before 42 becomes 12 for the duplicate test.
            // Whichever of the two comes first with an image takes the place.
            const std::string name = state.GetEFSTImgFileName(status, group);
            if (status == kStatusRowAlias) status = kStatusRowAliasOf;
            if (name.empty()) continue;
            if (std::find(shown.begin(), shown.begin() + count, status) != shown.begin() + count) continue;
            if (tal::StatusColumnHasRoom(inColumn, screenHeight)) {
                row += tal::kStatusIconRowStep;
            } else {
                columnX -= tal::kStatusIconColumnStep;
                row = tal::kStatusIconRowStep;
                inColumn = 0;
            }
            if (CEffectPrim* prim = LaunchPrim(0)) {
                prim->renderFlags = 513;
                prim->useRenderFlags = 1;
                prim->motionFlags = 4;
                prim->curMotion = 0;
                prim->lifeTime = kEndless;
                prim->width = 16.0f;
                prim->height = 16.0f;
                prim->base.x = static_cast<float>(screenWidth - tal::kStatusIconRight + columnX);
                prim->base.y = static_cast<float>(row + tal::kStatusIconTop);
                prim->bands[0].enabled = kStatusRowIconMode;
                prim->bands[0].startAngle = static_cast<int16_t>(status);
                SetPrimTextures(prim, {name.c_str(), "effect\\white02.bmp"});
            }
            if (count < tal::kShownStatusRecorded) {
                shown[static_cast<size_t>(count)] = status;
                ++count;
                ++inColumn;
            }
        }
    }
}

CEZeffectRes* CTalEffect::SetStrResource(const char* name) {
    // A held animation is let go first, or its reference would never return.
    if (strRes) {
        strRes->Release();
        strRes = nullptr;
    }
    auto* res = dynamic_cast<CEZeffectRes*>(CResMgr::GetInstance().Get(name));
    // Null when the resource is missing or of another type; strLayerGoal then keeps its old value.
    strRes = res;
    if (res) {
        res->AddRef();
        strLayerGoal = tal::StrLayerGoal(*res);
    }
    SizeStrLayers();
    return res;
}
