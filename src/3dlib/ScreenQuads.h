#pragma once
// Screen-space shapes queued as one quad each with the renderer: filled and
// textured rectangles, thick and dashed lines, and a grid over the ground.
// Colours are 32-bit ARGB.
#include "3dlib/Matrix.h"
#include "3dlib/Vector3.h"

#include <cstdint>

class CTexture;

// The four rectangle functions draw nothing when the colour's alpha is 0.
void DrawScreenBox(int x, int y, int w, int h, uint32_t colour);
void DrawScreenBoxBlended(int x, int y, int w, int h, uint32_t colour);
// A null texture draws DefaultTexture.
void DrawScreenTextureI(int x, int y, int w, int h, uint32_t colour, CTexture* texture);
// Samples the used part of the texture; a null texture draws nothing.
void DrawScreenTexture(float x, float y, float w, float h, uint32_t colour, CTexture* texture);
// Corners in strip order: top-left, top-right, bottom-left, bottom-right.
void DrawScreenQuad4(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3,
                     CTexture* texture, uint32_t colour);
// A band of twice halfWidth centred on the segment; nothing for a point.
void DrawScreenLine(float x0, float y0, float x1, float y1, float halfWidth, CTexture* texture, uint32_t colour);
// Dashes of dashLength with gaps of half that, each a band of width on one
// side of the segment.
void DrawDashedLine(float x0, float y0, float x1, float y1, float dashLength, float width, CTexture* texture,
                    uint32_t colour);

namespace tal {

// What the ground grid needs of the world: the camera and the current map's
// cell heights. The world implements it and installs itself.
class GroundGridSource {
public:
    virtual ~GroundGridSource() = default;
    // The camera's view matrix; null while there is no camera.
    virtual const Matrix* ViewMatrix() const = 0;
    // Ground height at a world point of the current map; false without a map.
    virtual bool GroundHeight(float x, float z, float& height) const = 0;
};

void SetGroundGridSource(GroundGridSource* source);

}  // namespace tal

// A block of columns x rows ground points 5 world units apart around centre
// (height added to each ground height), projected with the camera and joined
// to their neighbours by lines of half-width 2. Points behind the near plane
// are left out with their lines.
void DrawGroundGrid(const Vector3& centre, float height, int columns, int rows, uint32_t colour);
