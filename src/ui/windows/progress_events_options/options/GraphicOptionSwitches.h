#pragma once
// The on/off options of the graphic settings window, read from and written to
// where the rest of the program keeps them (the chat-command toggles, the
// sound manager, the game state's options), each with the effect a change
// has at once.
#include <cstdint>

enum class OptionSwitch {
    kSnap,
    kSkillSnap,
    kItemSnap,
    kFog,
    kAura,
    kAura2,
    kEffect,
    kLightmap,
    kNoCtrl,
    kNoShift,
    kMusic,
    kSound,
    kCameraRange,
    kExtendDamage,
    kMapName,
    kEmblemFrame,  // the option of message 3526
};

struct OptionSwitchRow {
    OptionSwitch which;
    int label;       // message number of the box's label
    int labelWidth;  // pixels
};

// The fifteen boxes of the first tab, in creation order.
inline constexpr int kFirstTabSwitchCount = 15;
extern const OptionSwitchRow kFirstTabSwitches[kFirstTabSwitchCount];

// The box's state as shown (the aura options are shown inverted).
bool ReadOptionSwitch(OptionSwitch which);
// Stores the option from the box's new state and applies its effect.
void WriteOptionSwitch(OptionSwitch which, bool checked);

// Every toggle back to its scripted default (fallbacks when the script has
// none), the music and sound switches, both volumes.
void ResetOptionSwitches();

// The sound manager's volumes moved by an amount, clamped to 0..127; each
// answers the part of the move that was applied. The music's fade target
// follows the music volume; the 3D volume follows the effect volume.
int MoveMusicVolume(int amount);
int MoveEffectVolume(int amount);
int GetMusicVolume();
int GetEffectVolume();
