#pragma once
// What the crash report tells about the game besides the machine state: the
// last-position record, the effect launch history and the facts that only
// higher subsystems know (job, current map), which reach this layer through
// a provider they install. Everything here is read in the crashed thread
// without locks, so readers and writers use plain atomic values.
#include <cstddef>
#include <cstdint>

namespace tal {

// Last-position record: where the drawing code was when it last said so,
// e.g. SetLastPosition("3dlib\\renderer", 821). source must stay valid for
// the rest of the run (a string literal).
void SetLastPosition(const char* source, int32_t step);
const char* LastPositionSource();  // "" until set
int32_t LastPositionStep();        // 0 until set

// Launch history: effect ids as CAbleToMakeEffect::LaunchEffect launches
// them. The record holds 32 values of which the newest eight are kept,
// newest first; the other 24 stay 0.
constexpr size_t kLaunchHistorySize = 32;
constexpr size_t kLaunchHistoryKept = 8;
void RecordLaunchedEffect(uint32_t effectId);
void ReadLaunchHistory(uint32_t (&out)[kLaunchHistorySize]);

// Implemented by the game layers above; its answers are read while the
// process is crashing, so they must not lock, allocate or fail. Texts are
// UTF-8 and stay valid until the provider is replaced.
class CrashFactsProvider {
public:
    virtual ~CrashFactsProvider() = default;
    // The display name of the player character's job; "" when there is none.
    virtual const char* JobName() const = 0;
    // False unless the in-map game mode is current; then the current map's
    // name and the player's cell as set when the map was entered.
    virtual bool CurrentMap(const char*& mapName, int32_t& cellX, int32_t& cellY) const = 0;
};
// Null removes it; the provider must outlive its installation.
void SetCrashFactsProvider(const CrashFactsProvider* provider);

struct CrashFacts {
    // The executable: full path, time stamp and that time in ctime form.
    const char* modulePath = "";
    uint32_t timeStamp = 0;
    const char* timeText = "";

    uint32_t launchHistory[kLaunchHistorySize] = {};
    const char* jobName = "";
    bool inMap = false;
    const char* mapName = "";
    int32_t cellX = 0;
    int32_t cellY = 0;
    const char* positionSource = "";
    int32_t positionStep = 0;
};

// Fills the game facts (history, provider's answers, last position) of facts
// and leaves the executable's fields alone.
void GatherCrashFacts(CrashFacts& facts);

}  // namespace tal
