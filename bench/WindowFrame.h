#pragma once
// One frame of the window manager's windows on the bench device, waited for
// to its end, so that a bench times the drawing and not the queueing.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include "3dlib/CDCBitmap.h"
#include "3dlib/renderer/CRenderer.h"
#include "3dlib/CTexture.h"
#include "ScreenQuadLoop.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"

#include <algorithm>

namespace tal::bench {

inline void DrawWindowFrame(CRenderer& renderer) {
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    renderer.ClearBackground(true);
    mgr.ResetFrameState();
    mgr.Draw();
    renderer.DrawScene();
    glFinish();
}

// The canvas tiles of the windows as the baseline loop's quads: the same
// places, sizes and texture sizes the window frame draws. A window composed
// from its children's quads shows as the one quad of its own texture.
template <typename Windows>
void AddWindowTiles(ScreenQuadLoop& loop, const Windows& windows) {
    for (const UIWindow* w : windows) {
        int sx = 0, sy = 0;
        UIWindowMgr::GetAbsoluteWindowPos(w, sx, sy);
        if (w->drawMode == 1) {
            if (const CTexture* t = w->ownedTexture)
                loop.AddTile(sx, sy, w->width, w->height, static_cast<int>(t->width), static_cast<int>(t->height));
            continue;
        }
        if (!w->canvas) continue;
        size_t i = 0;
        for (int r = 0; r < w->height; r += CDCBitmap::kTileSide)
            for (int c = 0; c < w->width; c += CDCBitmap::kTileSide, ++i) {
                if (i >= w->canvas->textures.size() || !w->canvas->textures[i]) continue;
                const CTexture* t = w->canvas->textures[i];
                loop.AddTile(sx + c, sy + r, std::min(w->width - c, CDCBitmap::kTileSide),
                             std::min(w->height - r, CDCBitmap::kTileSide), static_cast<int>(t->width),
                             static_cast<int>(t->height));
            }
    }
}

}  // namespace tal::bench
