/*
 * Answers requests for the file names of a character's layers, mostly by forwarding them to the
 * game state's composers. Where a method takes ext, it selects between the action and the sprite
 * variant of the same name. Three methods do more: one puts a race folder before a plain body
 * name, one formats an accessory path itself, and one asks a Lua function. No name is cached, so
 * each call reflects the game state at that moment. CreateInstance has to run before GetInstance
 * returns an object.
 */
#include "actor/CUIResourceMgr.h"

#include "foundation/StringUtils.h"
#include "gamestate/CGameState.h"
#include "script/LuaCall.h"

#include <memory>

namespace {

// Sole owner of the instance; GetInstance only lends the pointer, which dangles once
// DestroyInstance has run.
std::unique_ptr<CUIResourceMgr> g_instance;

// Every value other than kAct counts as a sprite, the same rule as the ext tests in the methods
// below.
const char* Ext(int ext) { return ext == CUIResourceMgr::kAct ? "act" : "spr"; }

}  // namespace

// A second call keeps the existing object and returns false, so pointers already handed out stay
// valid.
bool CUIResourceMgr::CreateInstance() {
    if (g_instance) return false;
    g_instance = std::make_unique<CUIResourceMgr>();
    return true;
}

void CUIResourceMgr::DestroyInstance() { g_instance.reset(); }

CUIResourceMgr* CUIResourceMgr::GetInstance() { return g_instance.get(); }

std::string CUIResourceMgr::GetBodySprPath(int ext, int job, int sex, int costume, int mode) const {
    CGameState& game = GetGameState();
    return ext == kAct ? game.GetBodyActName(job, sex, costume, mode) : game.GetBodySprName(job, sex, costume, mode);
}

std::string CUIResourceMgr::GetBodySprPathByIndex(int ext, int job, int index, int sex, int costume) const {
    const std::string plain = GetGameState().GetPlainBodyName(ext, 0, index, sex, costume);
    // An empty name is passed on as it is, since a folder prefix alone would look like a usable
    // path. No separator is inserted between the folder and the name.
    return plain.empty() ? plain : GetRaceFolder(job) + plain;
}

std::string CUIResourceMgr::GetBodyPalPath(int job, int sex, int palette, int costume, int mode) const {
    return GetGameState().GetBodyPalName(job, sex, palette, costume, mode);
}

// The composer gets the address of the caller's hair, so the caller's variable may change. Use the
// changed value for the palette and accessory names that belong to this head.
std::string CUIResourceMgr::GetHeadSprPath(int ext, int job, int sex, int& hair) const {
    CGameState& game = GetGameState();
    return ext == kAct ? game.GetHeadActName(job, sex, &hair) : game.GetHeadSprName(job, sex, &hair);
}

std::string CUIResourceMgr::GetHeadPalPath(int hair, int job, int sex, int palette) const {
    return GetGameState().GetHeadPalName(hair, job, sex, palette);
}

std::string CUIResourceMgr::GetImfPath(int job, int sex) const { return GetGameState().GetImfName(job, sex, 0); }

std::string CUIResourceMgr::GetAccessoryPath(int ext, int job, int sex, int hair, int view) const {
    CGameState& game = GetGameState();
    return ext == kAct ? game.GetAccessoryActName(job, sex, hair, view) : game.GetAccessorySprName(job, sex, hair, view);
}

std::string CUIResourceMgr::GetAccessoryPathByName(int ext, int sex, const std::string& name) const {
    // The sex name appears twice, as folder and as file prefix: with s "X", name "_hat" and kSpr
    // the path ends in "X\X_hat.spr". The name must come without an extension.
    const std::string s = GetGameState().GetSexSprName(sex);
    // "sprite\악세사리\<sex>\<sex><name>.<ext>"
    return FormatString("sprite\\\xbe\xc7\xbc\xbc\xbb\xe7\xb8\xae\\%s\\%s%s.%s", s.c_str(), s.c_str(), name.c_str(), Ext(ext));
}

std::string CUIResourceMgr::GetRobePath(int ext, int job, int sex, int view, int useVariant) const {
    CGameState& game = GetGameState();
    return ext == kAct ? game.GetRobeActName(job, sex, view, useVariant) : game.GetRobeSprName(job, sex, view, useVariant);
}

std::string CUIResourceMgr::GetShieldPath(int ext, int job, int sex, int view) const {
    CGameState& game = GetGameState();
    return ext == kAct ? game.GetShieldActName(job, sex, view) : game.GetShieldSprName(job, sex, view);
}

std::string CUIResourceMgr::GetWeaponPath(int ext, int job, int sex, int view, int classNumber) const {
    CGameState& game = GetGameState();
    return ext == kAct ? game.GetWeaponActPath(job, sex, view, classNumber)
                       : game.GetWeaponSprPath(job, sex, view, classNumber);
}

std::string CUIResourceMgr::GetWeaponEffectPath(int ext, int job, int sex, int view, int classNumber, int kind) const {
    CGameState& game = GetGameState();
    return ext == kAct ? game.GetWeaponGlowActPath(job, sex, view, classNumber, kind)
                       : game.GetWeaponGlowSprPath(job, sex, view, classNumber, kind);
}

std::string CUIResourceMgr::GetRaceFolder(int job) const {
    // "펠린족" for the Felyn jobs, else "인간족".
    return CGameState::IsJob4217To4221(job) ? "\xc6\xe7\xb8\xb0\xc1\xb7" : "\xc0\xce\xb0\xa3\xc1\xb7";
}

std::string CUIResourceMgr::ReqRobSprName(int view) const {
    std::string name;
    // One number goes in and one string comes out. A failed call gives an empty string, whatever
    // name holds by then.
    if (!CallLuaFunction(GetGameState().GetLuaMgr(), "ReqRobSprName", "d>s", view, &name)) return {};
    return name;
}
