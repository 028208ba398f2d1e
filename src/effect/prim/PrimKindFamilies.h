#pragma once
// The families of primitive kinds, each registering its process and render
// steps into the kind table from its own file.
class PrimKindTable;

void RegisterScreenKinds(PrimKindTable& table);          // 0-4, 19
void RegisterRingBandKinds(PrimKindTable& table);        // 23, 24 and the shared ring-band render
void RegisterSpriteTrailKinds(PrimKindTable& table);     // 5-8, 21 and the shared sprite-trail render
void RegisterSolidKinds(PrimKindTable& table);           // 9, 14-17, 20, 22
void RegisterWallKinds(PrimKindTable& table);            // 10-13, 18
void RegisterBandProfileKinds(PrimKindTable& table);     // 25, 30, 31, 34, 36, 41, 50
void RegisterFlatSquareKinds(PrimKindTable& table);      // 26, 28, 39
void RegisterParticleKinds(PrimKindTable& table);        // 27, 29, 35
void RegisterWispKinds(PrimKindTable& table);            // 32, 52
void RegisterBillboardKinds(PrimKindTable& table);       // 33, 42, 45, 47, 49, 53
void RegisterShapeKinds(PrimKindTable& table);           // 37, 38, 43, 44, 48, 54
void RegisterSteeredSpriteKinds(PrimKindTable& table);   // 40, 46, 51
