#pragma once
// Values of the local player and of the actor display options that the
// packet handlers, the options and the character selection keep for the
// characters of a map. One record each for the process. Main thread only.
#include <array>
#include <cstdint>

struct PlayerValues {
    // Milliseconds per cell, the attack range in cells and the measured
    // latency the local moves wait for (0 once a character enters a map).
    int32_t moveSpeed = 150;
    int32_t attackRange = 1;
    uint32_t latency = 0;
    int32_t direction = 0;
    // The three status words the server last sent for the player.
    int32_t bodyState = 0;
    int32_t optionWord = 0;
    int32_t healthState = 0;
    int32_t mountVariant = 0;
    int32_t costumeId = 0;
    int32_t emblemId = 0;
    // The value of status 856 kept across map changes (0: none).
    int32_t status856Value = 0;
    // 1 while the server waits for the end of a progress bar (message 83).
    uint8_t progressNoticeFlag = 0;
    // The own text style of the chat balloon.
    int8_t textStyle = 0;
    // The local player's poison and blind marks of the status words.
    uint8_t poisoned = 0;
    // Set by the effect notice of code 4; the crowd notice then shows effect 347.
    uint8_t effectCodeFourFlag = 0;
};

struct ActorViewOptions {
    uint8_t zeroDamageSign = 1;
    uint8_t abbreviateNumbers = 0;
    uint8_t showShopTitles = 1;
    uint8_t extraEffects = 1;
    uint8_t alternativeEffects = 0;
    // Set: the status words do not restore the player's status visuals.
    uint8_t keepStatusVisuals = 0;
    // The spirit spheres over actors (0 hides them).
    uint8_t sphereEffects = 1;
};

inline PlayerValues& GetPlayerValues() {
    static PlayerValues values;
    return values;
}

inline ActorViewOptions& GetActorViewOptions() {
    static ActorViewOptions options;
    return options;
}
