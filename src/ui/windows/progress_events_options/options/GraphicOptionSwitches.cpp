/*
 * Reads, writes and resets the switches and sound volumes of the graphic settings. A switch lives
 * in up to two places: a command value kept by the Lua host, and live state such as the option
 * block, the sound manager or the renderer. WriteOptionSwitch stores the command value first and
 * then applies the live effect, while ReadOptionSwitch prefers the live state where there is one
 * to ask. The helpers for map, world, renderer and sound return quietly when their object does not
 * exist.
 */
#include "ui/windows/progress_events_options/options/GraphicOptionSwitches.h"

#include "3dlib/renderer/CRenderer.h"
#include "3dlib/renderer/RenderPrimitives.h"
#include "actor/CGameActor.h"
#include "app/CSoundMgr.h"
#include "gamestate/CGameState.h"
#include "gamestate/OptionKeys.h"
#include "gamestate/ViewLimits.h"
#include "script/LuaHost.h"
#include "script/MsgStr.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"
#include "world/CWorld.h"
#include "world/MapWeather.h"
#include "world/WorldHost.h"

#include <cstdlib>
#include <string>

const OptionSwitchRow kFirstTabSwitches[kFirstTabSwitchCount] = {
    {OptionSwitch::kSnap, 1999, 48},        {OptionSwitch::kSkillSnap, 2000, 48},
    {OptionSwitch::kItemSnap, 2001, 48},    {OptionSwitch::kFog, 3169, 48},
    {OptionSwitch::kAura, 3170, 90},        {OptionSwitch::kAura2, 3171, 80},
    {OptionSwitch::kEffect, 3172, 48},      {OptionSwitch::kLightmap, 3173, 70},
    {OptionSwitch::kNoCtrl, 2002, 48},      {OptionSwitch::kNoShift, 3174, 60},
    {OptionSwitch::kMusic, 3089, 60},       {OptionSwitch::kSound, 3089, 60},
    {OptionSwitch::kCameraRange, 3089, 60}, {OptionSwitch::kExtendDamage, 3576, 60},
    {OptionSwitch::kMapName, 3577, 60},
};

namespace {

constexpr int kCommandListWnd = 112;
constexpr uint32_t kNoticeColour = 0x64FFFF;
constexpr int kEmblemFrameOn = 3527;
constexpr int kEmblemFrameOff = 3528;

// The toggle's command word and its default when the scripts give none.
struct ToggleKey {
    OptionSwitch which;
    const char* command;
    int fallback;
};

// Switches missing from this table, such as the camera range or the map name, have no command and
// are kept in the option block alone. Music and sound are in the table and in the sound manager as
// well.
constexpr ToggleKey kToggles[] = {
    {OptionSwitch::kSnap, "/snap", 0},     {OptionSwitch::kSkillSnap, "/skillsnap", 0},
    {OptionSwitch::kItemSnap, "/itemsnap", 0}, {OptionSwitch::kFog, "/fog", 1},
    {OptionSwitch::kAura, "/aura", 1},     {OptionSwitch::kAura2, "/aura2", 0},
    {OptionSwitch::kEffect, "/effect", 1}, {OptionSwitch::kLightmap, "/lightmap", 1},
    {OptionSwitch::kNoCtrl, "/noctrl", 1}, {OptionSwitch::kNoShift, "/noshift", 0},
    {OptionSwitch::kMusic, "/bgm", 1},     {OptionSwitch::kSound, "/sound", 1},
};

const ToggleKey* ToggleOf(OptionSwitch which) {
    for (const ToggleKey& key : kToggles)
        if (key.which == which) return &key;
    return nullptr;
}

// The two aura commands hold the opposite of their check box: a checked box is stored as 0 and an
// unchecked one as 1. Reading and writing must both go through this, or the box would flip each
// time it is read back.
bool Inverted(OptionSwitch which) { return which == OptionSwitch::kAura || which == OptionSwitch::kAura2; }

// A negative answer counts as 0, which is off for a plain switch but reads as checked for an
// inverted one.
int ToggleValue(const char* command) {
    const int value = tal::GetLuaHost().GetCmdOnOffValue(command);
    return value < 0 ? 0 : value;
}

std::string CurrentMapName() {
    tal::WorldHost* host = tal::GetWorldHost();
    return host ? host->GetMapName() : std::string();
}

// The current map's fog entry (near, far, colour, density) turns the
// renderer's fog on; a map without one stays clear.
void SetMapFog(bool on) {
    if (!g_renderer) return;
    if (!on) {
        g_renderer->SetFog(false);
        return;
    }
    int found = 0;
    const std::vector<std::string>& values = GetGameState().GetFogParameters(CurrentMapName(), &found);
    // Without an entry, or with fewer than four values, the fog settings are left untouched.
    if (!found || values.size() < 4) return;
    g_fogSettings.start = std::strtof(values[0].c_str(), nullptr);
    g_fogSettings.end = std::strtof(values[1].c_str(), nullptr);
    // Base 0 lets the prefix decide: "0xFF" and "255" give the same colour value.
    g_fogSettings.colour = static_cast<uint32_t>(std::strtoul(values[2].c_str(), nullptr, 0));
    g_fogSettings.density = std::strtof(values[3].c_str(), nullptr);
    g_renderer->SetFog(true);
}

// Rebuilds the aura of each actor in the world, so a changed switch shows at once.
// WriteOptionSwitch calls it after storing the command value, so the rebuild comes after the
// change. Objects that are not a CGameActor are skipped by the cast.
void RefreshAuraEffects() {
    tal::WorldHost* host = tal::GetWorldHost();
    CWorld* world = host ? host->GetWorld() : nullptr;
    if (!world) return;
    for (CGameObject* object : world->actors)
        if (auto* actor = dynamic_cast<CGameActor*>(object)) {
            actor->ClearAuraEffects();
            actor->UpdateLevelAura();
        }
}

// The snow maps show their weather only while effects are on.
void FollowEffectsWeather(bool on) {
    const std::string map = CurrentMapName();
    // The names are compared whole, with the extension, so on other maps the switch leaves the
    // weather alone.
    if (map != "frost_fild01.rsw" && map != "frost.rsw") return;
    if (on)
        GetMapWeather().StartSnow();
    else
        GetMapWeather().ExtendEffect();
}

void SetMusic(bool on) {
    CSoundMgr* sound = CSoundMgr::GetInstance();
    if (!sound) return;
    sound->musicOn = on ? 1 : 0;
    // The map's own track starts again, or the stream closes.
    if (on)
        sound->PlayStream(nullptr, 0);
    else
        sound->CloseStream();
}

void SetSound(bool on) {
    CSoundMgr* sound = CSoundMgr::GetInstance();
    if (!sound) return;
    sound->effectsOn = on ? 1 : 0;
    // Turning the effects on also lifts the limit to button sounds; turning them off leaves that
    // flag as it is.
    if (on) sound->buttonSoundOnly = 0;
}

// The saved flag and the outdoor view limit are set together so that they agree: 480 when on, 400
// when off.
void SetCameraRange(bool on) {
    GetGameState().m_options.zoomOut = on ? 1 : 0;
    g_outdoorViewMaxDistance = on ? 480.0f : 400.0f;
}

void SetEmblemFrame(bool on) {
    GetGameState().m_options.emblemFrame = on ? 1 : 0;
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    windows.SendMsg(3);
    windows.SendMsg(1, MsgStr(on ? kEmblemFrameOn : kEmblemFrameOff), kNoticeColour);
}

int Clamp127(int v) { return v < 0 ? 0 : v > 127 ? 127 : v; }

}  // namespace

// Music and sound are asked of the sound manager first; if there is none, the break leads to their
// command values below. A switch with neither live state nor a command reads as false.
bool ReadOptionSwitch(OptionSwitch which) {
    const OptionBlock& o = GetGameState().m_options;
    const CSoundMgr* sound = CSoundMgr::GetInstance();
    switch (which) {
        case OptionSwitch::kMusic:
            if (sound) return sound->musicOn != 0;
            break;
        case OptionSwitch::kSound:
            if (sound) return sound->effectsOn != 0;
            break;
        case OptionSwitch::kCameraRange: return o.zoomOut != 0;
        case OptionSwitch::kExtendDamage: return o.extendDamage != 0;
        case OptionSwitch::kMapName: return o.showMapName != 0;
        case OptionSwitch::kEmblemFrame: return o.emblemFrame != 0;
        default: break;
    }
    const ToggleKey* key = ToggleOf(which);
    if (!key) return false;
    const bool on = ToggleValue(key->command) != 0;
    return Inverted(which) ? !on : on;
}

// The command value is inverted where needed, but the live effects take the box's own state. The
// emblem frame returns early, as it has no command and the command list window needs no redraw for
// it.
void WriteOptionSwitch(OptionSwitch which, bool checked) {
    OptionBlock& o = GetGameState().m_options;
    if (const ToggleKey* key = ToggleOf(which)) {
        const bool on = Inverted(which) ? !checked : checked;
        tal::GetLuaHost().SetCmdOnOff(key->command, on ? 1 : 0);
    }
    switch (which) {
        case OptionSwitch::kFog: SetMapFog(checked); break;
        case OptionSwitch::kAura:
        case OptionSwitch::kAura2: RefreshAuraEffects(); break;
        case OptionSwitch::kEffect: FollowEffectsWeather(checked); break;
        case OptionSwitch::kLightmap:
            if (g_renderer) g_renderer->lightmapOption = checked;
            break;
        case OptionSwitch::kMusic: SetMusic(checked); break;
        case OptionSwitch::kSound: SetSound(checked); break;
        case OptionSwitch::kCameraRange: SetCameraRange(checked); break;
        case OptionSwitch::kExtendDamage: o.extendDamage = checked ? 1 : 0; break;
        case OptionSwitch::kMapName: o.showMapName = checked ? 1 : 0; break;
        case OptionSwitch::kEmblemFrame: SetEmblemFrame(checked); return;
        default: break;
    }
    if (UIWindow* list = UIWindowMgr::GetInstance().GetWindow(kCommandListWnd)) list->Invalidate();
}

// Defaults are command values, so they are stored without inversion: the fallback 1 for "/aura"
// leaves its box unchecked, and 0 for "/aura2" leaves that one checked. Music and sound are also
// switched live, because ReadOptionSwitch asks the sound manager for them.
void ResetOptionSwitches() {
    CGameState& state = GetGameState();
    for (const ToggleKey& key : kToggles) {
        const int value = state.GetDefaultOptionValue(key.command, key.fallback);
        tal::GetLuaHost().SetCmdOnOff(key.command, value);
        if (key.which == OptionSwitch::kMusic) SetMusic(value != 0);
        if (key.which == OptionSwitch::kSound) SetSound(value != 0);
    }
    const int music = state.GetDefaultOptionValue("Bgm_Volume", 100);
    const int effect = state.GetDefaultOptionValue("Effect_Volume", 100);
    if (CSoundMgr* sound = CSoundMgr::GetInstance()) {
        sound->SetStreamVolume(music);
        // The target is set from the volume read back, so both hold the value the sound manager
        // accepted.
        sound->SetStreamTargetVolume(sound->GetStreamVolume());
        sound->SetEffectVolume(effect);
        sound->Set3DVolume(effect);
    }
}

int GetMusicVolume() {
    const CSoundMgr* sound = CSoundMgr::GetInstance();
    return sound ? sound->GetStreamVolume() : 0;
}

int GetEffectVolume() {
    const CSoundMgr* sound = CSoundMgr::GetInstance();
    return sound ? sound->GetEffectVolume() : 0;
}

// Returns how far the volume really moved, which can be less than asked: from 120, a step of 10
// stops at 127 and gives 7. Without a sound manager it gives 0.
int MoveMusicVolume(int amount) {
    CSoundMgr* sound = CSoundMgr::GetInstance();
    if (!sound) return 0;
    const int before = sound->GetStreamVolume();
    sound->SetStreamVolume(Clamp127(before + amount));
    sound->SetStreamTargetVolume(sound->GetStreamVolume());
    return sound->GetStreamVolume() - before;
}

// Works like MoveMusicVolume, with the 3D volume following the effect volume: from 3, a step of
// -10 stops at 0 and gives -3.
int MoveEffectVolume(int amount) {
    CSoundMgr* sound = CSoundMgr::GetInstance();
    if (!sound) return 0;
    const int before = sound->GetEffectVolume();
    sound->SetEffectVolume(Clamp127(before + amount));
    sound->Set3DVolume(sound->GetEffectVolume());
    return sound->GetEffectVolume() - before;
}
