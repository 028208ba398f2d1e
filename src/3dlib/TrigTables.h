#pragma once
// Degree-indexed sine, cosine and radian tables, and the single-precision
// intrinsics. Angles here are whole degrees; everywhere else in the 3D code
// they are radians.

// The value of pi the tables are computed with.
inline constexpr float kTablePi = 3.141592f;

// Fills the tables; called once at start-up before any lookup. Until then
// every lookup answers 0.
void InitTrigTables();

// Lookups by whole degrees. Beyond +-360 the angle is reduced by a remainder
// of 360 that keeps its sign; negative angles answer the negated value of
// their absolute angle (the cosine the plain value).
float GetSin(int degrees);
float GetCos(int degrees);
float GetRadian(int degrees);

// Square root, sine and cosine (radians) computed in extended precision and
// rounded to float.
float FloatSqrt(float value);
float FloatSin(float radians);
float FloatCos(float radians);
