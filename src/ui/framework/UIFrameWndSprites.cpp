// Animated sprite figures fitted into a box of a window's canvas (the
// navigation and information windows' figures).
#include "3dlib/CDCBitmap.h"
#include "platform/Clock.h"
#include "resource/CActRes.h"
#include "resource/CBitmapRes.h"
#include "resource/CSprImage.h"
#include "resource/CSprRes.h"
#include "ui/framework/UIFrameWnd.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Where the motion's own origin lands, counted from the box's corner, and the scale to draw it at.
struct Fit {
    int ox = 0, oy = 0;
    float scale = 1.0f;
};

// How the motion's clips fit into a box of bw x bh; false without a first
// clip with an image.
bool FitMotion(const CActMotion* motion, const CSprRes* sprite, int bw, int bh, Fit& out) {
    if (!motion || !sprite || bw == 0 || bh == 0 || motion->clips.empty()) return false;
    int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
    for (size_t i = 0; i < motion->clips.size(); ++i) {
        const CActClip& clip = motion->clips[i];
        const CSprImage* image = clip.spriteIndex < 0 ? nullptr : sprite->GetImage(clip.spriteType, clip.spriteIndex);
        if (!image) {
            // Only a missing first image fails the fit; later clips without one are passed over.
            // The first clip therefore always feeds the limits, and the INT_MAX and INT_MIN start
            // values cannot reach the sums below.
            if (i == 0) return false;
            continue;
        }
        const int l = static_cast<int>(clip.x * clip.scaleX), t = static_cast<int>(clip.y * clip.scaleY);
        const int r = l + static_cast<int>(image->width * clip.scaleX);
        const int b = t + static_cast<int>(image->height * clip.scaleY);
        // Both edges go into each limit because a negative scale mirrors the clip: x = 10, width
        // 40 and scaleX = -1 give l = -10 and r = -50.
        minX = std::min({minX, l, r});
        maxX = std::max({maxX, l, r});
        minY = std::min({minY, t, b});
        maxY = std::max({maxY, t, b});
    }
    // Moves the leftmost and topmost edges to 0: a minX of -30 gives an offset of 30.
    const int offX = -minX, offY = -minY;
    const int w = std::abs(maxX - minX), h = std::abs(maxY - minY);
    // The longer side alone decides the scale, and the shorter one is centred. A figure 40 by 120
    // in a box 80 by 60 gets s = 0.5, is then 20 wide, and moves in by (80 - 20) / 2 = 30.
    if (w < h) {
        if (bh < h) {
            const float s = static_cast<float>(bh) / static_cast<float>(h);
            out = {static_cast<int>(offX * s) + static_cast<int>((bw - w * s) / 2.0f), static_cast<int>(offY * s), s};
            return true;
        }
    } else if (bw < w) {
        const float s = static_cast<float>(bw) / static_cast<float>(w);
        out = {static_cast<int>(offX * s), static_cast<int>(offY * s) + static_cast<int>((bh - h * s) / 2.0f), s};
        return true;
    }
    // A figure whose longer side fits keeps its size and is centred; nothing is enlarged.
    out = {offX + static_cast<int>((bw - w) / 2.0f), offY + static_cast<int>((bh - h) / 2.0f), 1.0f};
    return true;
}

}  // namespace

bool UIFrameWnd::FitSpriteFrame(const CActMotion* motion, const CSprRes* sprite, int bw, int bh, int& ox, int& oy,
                                float& scale) {
    Fit fit;
    // On failure the caller's three values stay untouched.
    if (!FitMotion(motion, sprite, bw, bh, fit)) return false;
    ox = fit.ox;
    oy = fit.oy;
    scale = fit.scale;
    return true;
}

int UIFrameWnd::SpriteFrameIndex(int motions, int period, uint32_t now) {
    // Keeps the remainder below from dividing by zero and the clamp from getting an upper limit
    // under its lower one.
    if (period <= 0 || motions <= 0) return 0;
    // The time within the period is spread over the motions: 4 motions, a period of 1000 and now =
    // 2600 give 600 * 0.004 = 2.4, so frame 2.
    const float frame = static_cast<float>(now % static_cast<uint32_t>(period)) *
                        (static_cast<float>(motions) / static_cast<float>(period));
    return std::clamp(static_cast<int>(frame), 0, motions - 1);
}

void UIFrameWnd::DrawSpriteFrame(const CSprRes* sprite, const CActRes* act, int bx, int by, int bw, int bh, int period,
                                 bool fit, CBitmapRes* backdrop) {
    if (!sprite || !act || !canvas) return;
    const CActAction* action = act->GetAction(0);
    if (!action || action->empty()) return;
    Fit f;
    // The fit is taken from the first motion whichever frame is shown, so the figure keeps its
    // place and scale while it moves.
    if (!FitMotion(&action->front(), sprite, bw, bh, f)) return;
    // Drawn before the figure so that it lies behind, with its middle on the figure's origin.
    if (backdrop && !backdrop->pixels.empty())
        canvas->PutPixels(f.ox + bx - backdrop->width / 2, f.oy + by - backdrop->height / 2, backdrop->width,
                          backdrop->height, backdrop->pixels.data(), true);
    const int n = static_cast<int>(action->size());
    const int frame = SpriteFrameIndex(n, period, tal::platform::TimeGetTime());
    // Without fit the scale is 1, but the offsets found above still apply.
    canvas->DrawMotionTextured(bx, by, bw, bh, sprite, &(*action)[static_cast<size_t>(frame)], bx + f.ox, by + f.oy,
                               fit ? f.scale : 1.0f, nullptr);
}
