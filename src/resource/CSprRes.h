#pragma once
// Sprites (".spr"): palette-indexed images kept run-length
// encoded until drawn, true-colour images turned into textures at load, and
// the file's 256-colour palette as ARGB1555 values.
#include "resource/CRes.h"
#include "resource/CSprImage.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class CSprRes : public CRes {
public:
    // Image lists, the sprite types of action clips.
    static constexpr int kIndexed = 0;
    static constexpr int kTrueColour = 1;
    // Newest version read.
    static constexpr uint16_t kNewestVersion = 0x201;
    // Larger images are refused: sides beyond the signed 16-bit record, or
    // more pixels than any sprite of the client comes near.
    static constexpr int kMaxSide = 32767;
    static constexpr size_t kMaxPixels = size_t{4096} * 4096;

    CSprRes() = default;
    ~CSprRes() override = default;

    CRes* Clone() override;
    bool Load(const char* path) override;
    // Frees every image; indexedCount stays.
    void Reset() override;

    // The image index of list type, or null when either is out of range.
    CSprImage* GetImage(int type, int index) const;
    int GetImageCount(int type) const;

    // Point-sampled reduction: width / 2 columns when halveX, height / 2 rows
    // when halveY; result (i, j) = source (i x (halveY + 1), j x (halveX + 1)).
    static std::vector<uint8_t> ReduceIndexed(const uint8_t* indices, int width, int height, bool halveX,
                                              bool halveY);
    // Run-length encoding of width x height plain indices: a non-zero byte is
    // one pixel, runs of index 0 are pairs (0, N), N from 1 to 255.
    static std::vector<uint8_t> EncodeIndexed(const uint8_t* indices, int width, int height);
    // size bytes of plain indices decoded from encoded[0..encodedSize); the
    // pair (0, 0) is one pixel. Pixels the stream does not cover are 0, pixels
    // beyond size are dropped.
    static std::vector<uint8_t> DecodeIndexed(size_t size, const uint8_t* encoded, size_t encodedSize);
    // The number of pixels the stream covers (the pair (0, 0) counts one).
    static size_t CountEncodedPixels(const uint8_t* encoded, size_t encodedSize);

    // The file's palette as ARGB1555 values (one per 32-bit slot); zero for
    // versions without a palette.
    uint32_t palette[256] = {};
    // Owned images: list 0 palette-indexed, list 1 true-colour, in file order.
    std::vector<std::unique_ptr<CSprImage>> images[2];
    // Indexed images the file declares.
    int32_t indexedCount = 0;
    // The file's version (ours: for inspection tools).
    uint16_t version = 0;
};
