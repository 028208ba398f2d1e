#pragma once
// The option block of the game state: the values of "SaveData\OptionInfo.lua"
// that live in the game state while the program runs, and the display
// settings that the application shell reads when it makes the main window
// and the display device.
#include <cstdint>

struct DisplaySettings {
    int32_t trilinear = 0;
    int32_t fullScreen = 0;
    int32_t width = 1024;
    int32_t height = 768;
    int32_t oldWidth = 0;
    int32_t oldHeight = 0;
    int32_t bitPerPixel = 16;
    int32_t deviceCnt = 0;
    int32_t modeCnt = 0;
    int32_t spriteMode = 2;
    int32_t textureMode = 2;
    int32_t textureDivisor = 1;  // textures are made at 1/4, 1/2 or full size
};

struct OptionBlock {
    int32_t characterWord = 0;  // 1 after each character reset

    int32_t m_isShowWhisperWnd = 1;
    int32_t m_isShowWhisperWnd_Friend = 1;
    int32_t m_isPlayWhisperOpenSound = 1;
    int32_t m_isSimpleSkillWnd = 0;
    int32_t m_bShowSkillDescript = 0;
    uint8_t m_bLockMouse = 0;
    int32_t channelCopId = 0;
    int32_t zoomOut = 0;  // the "/zoom" switch
    int32_t monsterSnapNoSkill = 0;  // mirrors the game mode's toggle for the input code
    uint8_t m_bShowBattleFieldIcon = 1;
    uint8_t mouseExclusive = 1;
    DisplaySettings display;
    uint8_t lockItemDropFromItemWnd = 0;
    uint8_t skipPriceCheckWarning = 1;     // the option bWarningPriceCheck, inverted
    uint8_t muteItemSellSound = 1;         // the option bSoundEffectInItemSellWnd, inverted
    uint8_t guildMemberListSort = 1;
    uint8_t blockPrivateTab = 0;
    uint8_t itemDefaultSort = 0;
    uint8_t itemAscendingOrder = 0;
    uint8_t itemDescendingOrder = 0;
    uint8_t showMenuIcon = 1;
    int32_t emblemFrame = 0;  // a frame around guild emblems
    int32_t extendDamage = 1;
    int32_t showMapName = 1;
    uint8_t showGuildEmblem = 0;  // "Guild Emblem On" / "Guild Emblem Off"
    // The inventory's comparison check box: item information opens the worn item beside it.
    uint8_t equipCompare = 0;
    // Frame windows snap to each other's edges while set (a chat command flips it).
    uint8_t windowSnapping = 1;
    // The weather words of maps (snow, petals, fireworks) are shown.
    uint8_t mapWeatherEffects = 1;
    // A single click on a shop title opens the shop; a right click closes the shop windows.
    uint8_t oneClickShop = 0;
};
