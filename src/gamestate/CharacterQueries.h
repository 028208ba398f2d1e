#pragma once
// Look and combat questions the characters of a map ask about jobs, items
// and sprites: the frame an attack hits on, whether a job draws a weapon
// sprite, the special and disguise bodies, the top-layer robes and the hit
// sounds. Main thread only.
#include <string>

namespace tal {

// The frame of an attack's hit: 6 unless the job's motion is quicker.
float GetAttackHitFrame(int job, int sex, int weapon, bool secondMotion);
// A variant (riding or costume) job back to its base job; others unchanged.
int GetBaseJob(int job);
// True when the job draws a weapon sprite for the view pair.
bool IsWeaponDrawn(int job, int weaponView, int leftView);
// The bottom headgears that hide the head sprite.
bool IsId331Or1931(int top, int mid, int bottom);
// The body of a special outfit (kind 0 action, 1 sprite).
std::string GetSpecialBodyName(int kind, int job, int outfit, int sex);
// A disguise's monster sprite; "" when the file does not exist.
std::string GetDisguiseActName(int disguiseJob);
std::string GetDisguiseSprName(int disguiseJob);
// The script's answer whether a robe sorts above the other layers.
bool IsTopLayer(int view);
// Hidden NPC jobs (portal zones, emitters, click areas).
bool IsVisibleNpcJob(int job);
// Hit sounds: of a weapon class (-1: none; a generic hit when the class has
// no sound of its own) and of a player character's job.
std::string GetWeaponHitWave(int weaponClass);
std::string GetJobHitWave(int job);

}  // namespace tal
