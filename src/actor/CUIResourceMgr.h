#pragma once
// The resource names of a character's looks: the action and sprite files of
// each layer, the body and hair palettes and the layer-order file, by race,
// job, sex, hair, costume and item or style ids, in the client's code page.
// The rules are the game state's name tables and composers; this start-up
// singleton is the one place the drawing code and the windows ask.
#include <cstdint>
#include <string>

class CUIResourceMgr {
public:
    // Extension selectors.
    static constexpr int kAct = 0;
    static constexpr int kSpr = 1;

    static bool CreateInstance();
    static void DestroyInstance();
    // Null before CreateInstance.
    static CUIResourceMgr* GetInstance();

    virtual ~CUIResourceMgr() = default;

    std::string GetBodySprPath(int ext, int job, int sex, int costume, int mode) const;
    std::string GetBodySprPathByIndex(int ext, int job, int jobNameIndex, int sex, int costume) const;
    std::string GetBodyPalPath(int job, int sex, int palette, int costume, int mode) const;
    // The hair style is corrected into its table (written back).
    std::string GetHeadSprPath(int ext, int job, int sex, int& hair) const;
    std::string GetHeadPalPath(int hair, int job, int sex, int palette) const;
    std::string GetImfPath(int job, int sex) const;
    std::string GetAccessoryPath(int ext, int job, int sex, int hair, int view) const;
    std::string GetAccessoryPathByName(int ext, int sex, const std::string& name) const;
    std::string GetRobePath(int ext, int job, int sex, int view, int useVariant) const;
    std::string GetShieldPath(int ext, int job, int sex, int view) const;
    std::string GetWeaponPath(int ext, int job, int sex, int view, int classNumber) const;
    // kind 0 the swing trail, 1 the glow.
    std::string GetWeaponEffectPath(int ext, int job, int sex, int view, int classNumber, int kind) const;
    std::string GetRaceFolder(int job) const;
    std::string ReqRobSprName(int view) const;

    uint8_t valid = 1;
};
