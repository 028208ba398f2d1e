/*
 * Declares one registration function per family of kinds; each writes function pointers for its
 * kinds into the table it is handed. The PrimKindTable constructor calls them one after another in
 * the order declared here, so a new family needs a declaration here, a definition in its own file
 * and a call in that constructor. A kind's process and render steps are stored separately and may
 * come from two families. When two families set the same step of one kind, the one called later
 * wins and the table counts the replacement.
 */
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
// Beyond its own three kinds it also sets the process step of kind 99 and the render step of kind
// 80, so a change to those shared steps reaches kinds listed under other families.
void RegisterParticleKinds(PrimKindTable& table);        // 27, 29, 35
void RegisterWispKinds(PrimKindTable& table);            // 32, 52
void RegisterBillboardKinds(PrimKindTable& table);       // 33, 42, 45, 47, 49, 53
void RegisterShapeKinds(PrimKindTable& table);           // 37, 38, 43, 44, 48, 54
void RegisterSteeredSpriteKinds(PrimKindTable& table);   // 40, 46, 51
void RegisterGroundStripKinds(PrimKindTable& table);     // 55, 56
void RegisterBandStepKinds(PrimKindTable& table);        // 57-60, 63, 65, 67, 80, 83, 87, 88
void RegisterSheetKinds(PrimKindTable& table);           // 68, 71, 72, 82, 94; sheet renders of 95, 128, 140, 147
void RegisterCirclingSpriteKinds(PrimKindTable& table);  // 84, 85
void RegisterBandRingKinds(PrimKindTable& table);        // 62, 73, 74, 77, 91, 93
void RegisterQuadSolidKinds(PrimKindTable& table);       // 61, 64, 66, 69, 90
void RegisterRayTrailKinds(PrimKindTable& table);        // 70, 75, 76, 78, 79, 81, 86, 89, 92
void RegisterArcTubeKinds(PrimKindTable& table);         // 100-103
void RegisterBandMoverKinds(PrimKindTable& table);      // 95, 97, 107, 108, 113, 116-118, 123, 124, 127, 128, 169
void RegisterBandSpriteKinds(PrimKindTable& table);  // 96, 109, 111, 115, 130, 131, 133, 134, 171; renders of 99, 172
void RegisterGroundShapeKinds(PrimKindTable& table);     // 98, 104-106, 112, 114, 121, 129, 132
void RegisterThrownKinds(PrimKindTable& table);          // 119, 120, 122, 125, 126
// Kind 139 gets only its process step here; the other four get both steps.
void RegisterProfileRingKinds(PrimKindTable& table);     // 139, 144, 149, 158, 173
void RegisterRingStripKinds(PrimKindTable& table);       // 135, 137, 146
void RegisterPanelKinds(PrimKindTable& table);           // 142, 143, 148
void RegisterGlowKinds(PrimKindTable& table);            // 138, 141, 145, 156, 157, 160
void RegisterSpiralKinds(PrimKindTable& table);          // 136, 150, 151, 155, 159, 170
void RegisterArrowKinds(PrimKindTable& table);           // 154, 162-166
void RegisterAfterimageKinds(PrimKindTable& table);      // 152, 153, 167, 168
void RegisterSharedRenderKinds(PrimKindTable& table);    // 140, 147, 161 (process steps)
