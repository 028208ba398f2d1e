#pragma once
// What the crash report reads of the game mode: the job's name, and while
// the game mode is current the map and the cell the player entered it at.
// The texts are made when a map is entered; a crashing thread only reads
// them. Written on the main thread.
#include "foundation/CrashFacts.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace tal {

class GameModeCrashFacts final : public CrashFactsProvider {
public:
    static constexpr size_t kTextBytes = 96;

    const char* JobName() const override { return jobName_; }
    bool CurrentMap(const char*& mapName, int32_t& cellX, int32_t& cellY) const override;

    // Texts in the service's code page; kept in UTF-8, cut to whole
    // characters within kTextBytes - 1 bytes.
    void OnMapEntered(const std::string& mapName, int cellX, int cellY, const std::string& jobName);

private:
    char mapName_[kTextBytes] = {};
    char jobName_[kTextBytes] = {};
    int32_t cellX_ = 0;
    int32_t cellY_ = 0;
};

GameModeCrashFacts& GetGameModeCrashFacts();

}  // namespace tal
