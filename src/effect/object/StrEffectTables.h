#pragma once
// The data of the `.str` animation effect: the file each fixed id plays, the
// id groups that decide its life, loop, reuse and head placement, the head
// offsets by id, and the sound cues and render flags of its launch. Data
// only; CEZ2STREffect applies it.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tal {

// Ids from here up are hat effects, named by Lua with hat index id - 1934.
constexpr int32_t kHatEffectBaseId = 1934;

// The groups of the fixed ids (hat effects from 1934 up belong to all of them).
bool IsStrHatLikeId(int32_t effectId);
// Alive as long as the owner exists, whatever the animation does.
bool IsStrOwnerBoundId(int32_t effectId);
bool IsStrLoopingId(int32_t effectId);
// A second launch for the same owner returns the live effect.
bool IsStrReusedId(int32_t effectId);
// Moved to the owner's head each tick.
bool IsStrHeadPlacedId(int32_t effectId);

// The file a fixed id below the hat range plays: its table entry, or the
// computed name of 141 and 1163 (variant 1..3), 1244..1253 (numbered test
// files) and 1593 (reduced file while minEffect). Empty for 1412 (the
// effect tool names it), for hats and for ids without an entry.
std::string StrFileOfId(int32_t effectId, int32_t variant, bool minEffect);
// Every fixed id the kind serves, ascending.
std::vector<int32_t> StrFixedIds();

// The head offsets that depend on the id alone.
float StrHeadOffsetXOfId(int32_t effectId);
int32_t StrHeadAdjustYOfId(int32_t effectId);

struct StrCue {
    int32_t type;  // 0 a wave at the effect, 1 a camera shake
    const char* name;
    int32_t frame;
    float value;
};

struct StrLaunch {
    std::span<const StrCue> cues;
    int32_t renderFlags = 5;
    // The cues are added on one launch in oneIn (a random draw decides).
    int32_t oneIn = 1;
};

// The cues (in the order they are added) and render flags of a fixed id;
// no cues and flags 5 for an id without a row.
StrLaunch StrLaunchOfId(int32_t effectId);

}  // namespace tal
