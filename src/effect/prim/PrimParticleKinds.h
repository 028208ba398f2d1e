#pragma once
// What the camera-facing particle kinds share with the wisp kinds: the wander
// pair that jitters their angles, the camera square they draw, and the render
// step of the rising particles that kind 80 also uses.
#include "3dlib/Vector3.h"

class CEffectPrim;
struct Matrix;

namespace tal {

// An angle brought into 0..359 (any int, not only one turn out).
int PrimWrapDegrees(int degrees);

// pos = the owner effect's position, as the band kinds do before each tick.
void FollowOwner(CEffectPrim& prim);

// One tick of a (current, target) angle pair in whole degrees: current steps
// toward target by up or down within 0..359, and a passed target is drawn
// again at random on the far side.
void StepWanderPair(float& current, float& target, float up, float down);

// A flat square of the half-diagonal around the origin, corners at firstAngle
// and the next three right angles, turned toward the camera by the view
// angles in the tags of bands 0 and 1.
void MakeCameraSquare(const CEffectPrim& prim, float halfDiagonal, int firstAngle, Vector3 (&corners)[4]);

}  // namespace tal

// The rising, falling and drifting particles of kinds 29 and 80.
void RenderRisingParticles(CEffectPrim& prim, const Matrix& view);
