#pragma once
// Process-wide switches read by the model and ground drawing.

// Set while the local player is blinded: models are tinted by the map's
// ambient colour and the ground ignores its see-through marks.
inline unsigned char ViewTintFlag = 0;

// The setup value "ISVOODOO" as the start-up copies it: non-zero keeps model
// faces strictly inside the viewport.
inline int IsVoodoo = 0;
