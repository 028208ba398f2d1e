#pragma once
// The pictures, animations and sounds the effect kinds read under their
// fixed names, one function per family; each adds to the file set below
// "data/" (forward slashes).
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tal::tools {

// The level auras and energy orbs.
void AddAuraAndOrbAssets(std::map<std::string, std::vector<uint8_t>>& files);
// Thrown and orbiting items, and the bursts, walls and casting circles no id selects.
void AddItemAndBurstAssets(std::map<std::string, std::vector<uint8_t>>& files);
// Ground range markers, chain hoops and heal columns.
void AddMarkerAndHealAssets(std::map<std::string, std::vector<uint8_t>>& files);
// The light sphere, petals, ground decals and walls.
void AddSphereDecalAndWallAssets(std::map<std::string, std::vector<uint8_t>>& files);
// Clouds, projectiles and the sprite kinds.
void AddCloudProjectileAndSpriteAssets(std::map<std::string, std::vector<uint8_t>>& files);
// Sprite, smoke and scatter kinds, the poison cloud and the animation kinds.
void AddSmokePoisonAndStrAssets(std::map<std::string, std::vector<uint8_t>>& files);
// Orbiting and soul effects, spheres, pillars, thunder ball and warning planes.
void AddOrbitAndSphereAssets(std::map<std::string, std::vector<uint8_t>>& files);
// Ribbon rings, the storm funnel, and the zones, winds and storms no id selects.
void AddRibbonAndZoneAssets(std::map<std::string, std::vector<uint8_t>>& files);
// The skill effects the map's own sources play: a looping frost burst, a
// pond of water panels, drifting sparks, and the snow of the weather line.
void AddSkillEffectAssets(std::map<std::string, std::vector<uint8_t>>& files);
// After every painter: a skill effect's keyframe file that none drew plays
// the frost burst's keys, so that no effect a player starts finds it missing.
void AddMissingSkillKeyframes(std::map<std::string, std::vector<uint8_t>>& files);
// The torch flames and the waterfall curtain the map's sources play.
void AddTorchAndWaterfallAssets(std::map<std::string, std::vector<uint8_t>>& files);
// The data folder's "etcinfo.txt": snow on the sample map.
std::vector<uint8_t> SampleEtcInfo();

}  // namespace tal::tools
