#pragma once
// The mode's screen drawing of textured quads and action sprites. The
// application shell's CMode::DrawTexturedQuad and CMode::DrawActSprite are
// these; they live in this layer so that the overlays can draw with them.
// Quads are queued with the renderer (g_renderer) and drawn by the next
// CRenderer::DrawScene; nothing is queued without a renderer.
#include "platform/GpuTypes.h"

#include <cstdint>

class CActRes;
class CSprRes;
class CTexture;

namespace tal {

// The rectangle (right and bottom exclusive edges as corners), turned about
// its centre by angle whole degrees when that is not 0, at depth RhwToZ(rhw).
// Texture coordinates u0..u1 and v0..v1 are fractions of the picture the
// texture holds (scaled by usedWidth / width and usedHeight / height). A null
// texture draws untextured. Flags 0x201: the screen list, no depth test.
void DrawTexturedQuad(const platform::gpu::Rect& rect, int angle, float rhw, uint32_t colour, CTexture* texture,
                      float u0, float v0, float u1, float v1);

// Every clip of one frame of one action of an action and sprite pair, placed
// at (x, y) with the scale, turned by angle whole degrees about (x, y), in
// the colour, queued with the drawing flags. Palette-indexed images come from
// the renderer's sprite-sheet cache with the sprite's palette; true-colour
// images bring their texture. Clips without an image are skipped.
void DrawActSprite(int x, int y, const CActRes* act, const CSprRes* spr, int action, int frame, float scale,
                   float angle, uint32_t colour, uint32_t flags);

}  // namespace tal
