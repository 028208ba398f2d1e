/*
 * Holds only constants: the Microsoft tables give a step adaptation and predictor pairs, the IMA
 * tables a step size and how its index moves.
 */
#pragma once
// The fixed tables of the two ADPCM sound formats, shared by the decoder and
// the sample writers of the tools.
#include <cstdint>

namespace tal::adpcm {

// Indexed by the 4-bit code, in 256ths: 230 shrinks the step to about 0.9 of itself, 768 triples
// it.
inline constexpr int kMsAdaptation[16] = {230, 230, 230, 230, 307, 409, 512, 614,
                                          768, 614, 512, 409, 307, 230, 230, 230};
inline constexpr int16_t kMsStandardCoefficients[7][2] = {{256, 0},  {512, -256}, {0, 0},     {192, 64},
                                                          {240, 0}, {460, -208}, {392, -232}};

// Bit 3 of the code is the sign, so both halves are equal.
inline constexpr int kImaIndexStep[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};
// The running index must be clamped to 0..88 before each lookup.
inline constexpr int kImaSteps[89] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
    130,   143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
    544,   598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
    2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
    9493,  10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

}  // namespace tal::adpcm
