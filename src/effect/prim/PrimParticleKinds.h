#pragma once
// What the camera-facing particle kinds share with the wisp kinds: following
// the owner, the camera square they draw, and the render step of the rising
// particles that kind 80 also uses.
#include "3dlib/Vector3.h"

class CEffectPrim;
struct Matrix;

namespace tal {

// pos = the owner effect's position, as the band kinds do before each tick.
void FollowOwner(CEffectPrim& prim);

// A flat square of the half-diagonal around the origin, corners at firstAngle
// and the next three right angles, turned toward the camera by the view
// angles in the tags of bands 0 and 1.
void MakeCameraSquare(const CEffectPrim& prim, float halfDiagonal, int firstAngle, Vector3 (&corners)[4]);

}  // namespace tal

// The rising, falling and drifting particles of kinds 29 and 80.
void RenderRisingParticles(CEffectPrim& prim, const Matrix& view);
