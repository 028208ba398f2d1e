#pragma once
// Sound clips (".wav"): one file in memory in a form the sound layer plays
// directly. Plain PCM files are kept as read; ADPCM and MPEG audio files are
// decoded once at load into a 16-bit PCM image.
#include "resource/CRes.h"

#include <cstdint>
#include <vector>

class CWave : public CRes {
public:
    CWave() = default;
    ~CWave() override = default;

    CRes* Clone() override;
    // False only when the file cannot be opened. A file that cannot be
    // decoded loads with no data, so that it is not tried again on each play.
    bool Load(const char* path) override;
    void Reset() override;

    // The RIFF image: the file as read, or the decoded PCM image.
    std::vector<uint8_t> data;
    // 1 when data is a decoded image rather than the file's own bytes.
    int32_t libraryOwned = 0;
};
