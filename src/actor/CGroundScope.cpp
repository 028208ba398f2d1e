/*
 * Draws a square of ground cells around a target cell, with one texture spread over the whole
 * square. Messages fill in the target, end time and skill, and the skill fixes both the side of
 * the square and its turning speed. Render gives each cell its own rotated piece of the texture,
 * then advances the spin angle that drives both rotation and alpha. OnProcess ends the marker by
 * the clock alone.
 */
#include "actor/CGroundScope.h"

#include "3dlib/CTexMgr.h"
#include "3dlib/CTexture.h"
#include "world/C3dGround.h"
#include "world/CView.h"
#include "world/CWorld.h"
#include "world/WorldHost.h"

#include <cmath>

CGroundScope::CGroundScope() { visible = 0; }

int64_t CGroundScope::SendMsg(CGameObject* sender, int64_t msg, int64_t p1, int64_t p2, int64_t p3, int64_t p4) {
    switch (msg) {
        case 22:
            casterGid = static_cast<uint32_t>(p1);
            return 0;
        case 14:
            targetCellX = static_cast<int32_t>(p1);
            targetCellY = static_cast<int32_t>(p2);
            return 0;
        case 115:
            endTime = static_cast<uint32_t>(p1);
            return 0;
        case 117:
            skillId = static_cast<int32_t>(p1);
            // Skill 17 has size 5, so it marks 7 cells a side and turns about 0.071 radians a
            // step. Size -2 gives 0 cells, which Render does not draw.
            sideCells = GetScopeSize(skillId) + 2;
            spinStep = 0.5f / static_cast<float>(sideCells);
            return 0;
        default:
            return CAbleToMakeEffect::SendMsg(sender, msg, p1, p2, p3, p4);
    }
}

// The end time itself still counts as alive. endTime starts at 0, so message 115 must come before
// the first call, or a running clock ends the marker at once.
bool CGroundScope::OnProcess() { return endTime >= ActorNow(); }

int CGroundScope::GetScopeSize(int id) {
    switch (id) {
        case 11: case 25: case 47: case 69: case 80: case 86: case 88: case 110: case 129: case 130: case 137:
        case 140: case 381: case 483: case 2261:
            return 3;
        case 17: case 21: case 70: case 91: case 92: case 484: case 770: case 2005: case 2032: case 2044:
            return 5;
        case 79: case 478: case 733: case 739: case 2237: case 2450: case 2452: case 2453: case 2454: case 5006:
        case 5013: case 5028: case 5042:
            return 7;
        case 83: case 89: case 723: case 731: case 769: case 2008: case 2260: case 2446: case 5004:
            return 9;
        case 85: return 11;
        case 708: case 2213: return 18;
        case 736: case 2447: case 2449: return -2;
        default: return 0;
    }
}

DecalUV CGroundScope::CellUV(int a, int b, int n, float s, float c) {
    DecalUV uv;
    // The pivot is grid point n / 2 in whole numbers. For n = 7 and no turn, column 0 spans u from
    // 0 to 1/7; once turned, values can leave 0 to 1.
    const float h = static_cast<float>(n / 2), side = static_cast<float>(n);
    const int corners[4][2] = {{a, b}, {a + 1, b}, {a, b + 1}, {a + 1, b + 1}};
    for (int k = 0; k < 4; ++k) {
        const float x = static_cast<float>(corners[k][0]) - h, y = static_cast<float>(corners[k][1]) - h;
        uv.uv[k][0] = (y * s + x * c + h) / side;
        uv.uv[k][1] = (y * c - x * s + h) / side;
    }
    return uv;
}

uint32_t CGroundScope::PulseColour(float spinValue) {
    const int alpha = (128 + static_cast<int>(40.0f * std::sin(spinValue))) % 256;
    return static_cast<uint32_t>(alpha & 0xFF) << 24 | 0xFFFFFFu;
}

void CGroundScope::Render(const Matrix& view) {
    tal::WorldHost* mode = tal::GetWorldHost();
    CWorld* world = mode ? mode->GetWorld() : nullptr;
    C3dGround15* ground = world ? world->ground.get() : nullptr;
    const int n = sideCells;
    if (ground && n > 0) {
        const float s = std::sin(spin), c = std::cos(spin);
        const uint32_t colour = PulseColour(spin);
        CTexture* texture = CTexMgr::GetInstance().GetTexture(
            skillId == 2213 ? "effect\\new_comet\\new_comet_cast_magicrune\\new_comet_cast_magicrune.tga"
                            : "effect\\magic_target.tga",
            0, 0);
        float usedU = 1.0f, usedV = 1.0f;
        UsedFraction(texture, usedU, usedV);
        // Target 100 with 7 cells covers 97 to 103.
        const int firstX = FirstCell(targetCellX, n), firstY = FirstCell(targetCellY, n);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                DecalUV uv = CellUV(j, i, n, s, c);
                for (auto& corner : uv.uv) {
                    corner[0] *= usedU;
                    corner[1] *= usedV;
                }
                ground->DrawCellTexture(view, firstX + j, firstY + i, colour, texture, uv);
            }
    }
    // With a camera, the spin moves only when frameHadTick is set, so extra frames do not speed it
    // up.
    CView* camera = mode ? mode->GetView() : nullptr;
    if (!camera || camera->frameHadTick) spin += spinStep;
}
