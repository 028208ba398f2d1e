#pragma once
// A separate 256-colour palette (".pal") with which the indexed
// images of a sprite are drawn in other colours.
#include "resource/CRes.h"

#include <cstdint>

class CPaletteRes : public CRes {
public:
    CPaletteRes() = default;
    ~CPaletteRes() override = default;

    CRes* Clone() override;
    bool Load(const char* path) override;
    void Reset() override {}

    // As stored in the file: red, green, blue, one unused byte per entry.
    uint8_t entries[256 * 4] = {};
    // The same as ARGB1555 values, exactly as CSprRes::palette.
    uint32_t converted[256] = {};
};
