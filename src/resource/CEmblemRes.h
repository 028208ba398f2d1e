#pragma once
// A guild emblem from the emblem cache: a zlib stream that holds a 24 x 24
// GIF or BMP. An emblem that cannot be read shows blank white, and its name
// is remembered so that it is read only once.
#include "resource/CGifRes.h"

class CEmblemRes : public CRes {
public:
    static constexpr int kSide = 24;

    CEmblemRes() = default;
    ~CEmblemRes() override = default;

    void Update() override { image.Update(); }
    bool IsAnimated() override { return image.IsAnimated(); }
    CRes* Clone() override;
    bool Load(const char* path) override;
    void Reset() override { image.Reset(); }
    // A missing emblem is normal: it is still being downloaded.
    void OnLoadError(const char*) override {}

    CGifRes image;
};
