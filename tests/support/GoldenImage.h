#pragma once
// Golden images: a drawn frame compared with a PNG kept under tests/golden/,
// with a small per-channel tolerance and a small count of pixels allowed to
// differ beyond it. With TAL_UPDATE_GOLDEN=1 in the environment the frame is
// written as the new golden instead; look at it before keeping it.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tal::test {

// An RGB picture as 0x00RRGGBB pixels, top row first.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + x]; }
};

// 8-bit RGB PNG files; any PNG is read (alpha, palettes and grey are converted).
bool LoadPng(const std::string& path, RgbImage& out, std::string& error);
bool SavePng(const std::string& path, const RgbImage& image, std::string& error);

// Succeeds when the sizes agree and at most maxDiffering pixels differ by more
// than tolerance in some channel. A failure tells how many pixels differ,
// the box they lie in, the largest difference and the first few of them.
::testing::AssertionResult ImagesMatch(const RgbImage& actual, const RgbImage& expected, int tolerance,
                                       size_t maxDiffering);

// actual against tests/golden/<name>.png. When they do not match, actual is
// written as <name>.actual.png in the working directory for a look.
::testing::AssertionResult MatchesGolden(const RgbImage& actual, const std::string& name, int tolerance,
                                         size_t maxDiffering);

}  // namespace tal::test
