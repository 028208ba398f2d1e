#pragma once
// Synthetic character sprites for the tests, the benchmarks and the sample
// data: solid shapes in distinct colours so that what is drawn, and in which
// order, shows at a glance. Every part carries the actions of a player
// character (13 groups of 8 directions) or of a monster (5 groups), the
// attach points that hang a head on its body and a headgear on its head,
// and an "atk" event on the hit frame of the attack actions.
#include "ActWriter.h"
#include "SprWriter.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tal::tools {

enum class CharacterPartKind {
    Body,      // a torso with legs that step in the walk frames
    Head,      // a round head (drawn from clip 1, as heads are)
    Headgear,  // a hat over the head
    Weapon,    // a blade beside the body, in the weapon actions only
    Shield,    // a shield beside the body
    Monster,   // a one-piece creature with its own five action groups
    Shadow,    // the shadow under every sprite-drawn object
    Digits,    // the twelve frames of the number sprite: 0-9, thousands, millions
    Icon,      // a small sign of message effects, one action per kind
    Cursor,    // the mouse pointer: one action per cursor type, the tip at the origin
};

struct CharacterPart {
    std::vector<uint8_t> spr;
    std::vector<uint8_t> act;
};

// Sizes of the parts, in sprite pixels.
constexpr int kBodyWidth = 24;
constexpr int kBodyHeight = 40;
constexpr int kHeadSize = 18;
constexpr int kMonsterWidth = 36;
constexpr int kMonsterHeight = 28;
// The hit frame of the attack actions and their frame count.
constexpr int kAttackHitFrame = 2;
constexpr int kAttackFrames = 8;
// Cursor types the pointer sprite has an action for.
constexpr int kCursorActions = 16;

// hue 0..7 picks the part's main colour.
CharacterPart BuildCharacterPart(CharacterPartKind kind, int hue);
// Where a headgear sits: over the head, across the eyes, round the chin.
enum class HeadgearPlace { Top, Middle, Bottom };
// A headgear in the given colour (0xRRGGBB), drawn where its place is.
CharacterPart BuildHeadgearPart(HeadgearPlace place, uint32_t rgb);
// A palette whose colours differ from the sprites' own (a body palette).
std::vector<uint8_t> BuildCharacterPalette(int hue);
// A layer-order file: the body before the head in every action and frame.
std::vector<uint8_t> BuildCharacterImf();

// The script functions that name the sample set's parts (headgear view 5,
// weapon class 1, monster job 1002) and answer the drawing's questions.
const char* CharacterScript();

// The sample set of sprtool make-characters: file paths under the data
// folder (as on disk) and their contents, with invented headgear, weapon and
// monster names.
std::vector<std::pair<std::string, std::vector<uint8_t>>> BuildSampleCharacters();

}  // namespace tal::tools
