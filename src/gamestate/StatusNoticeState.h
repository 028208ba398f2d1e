#pragma once
// What the status notices keep in the game state: the cooldown list that the
// shortcut bar and the quick slots read, and the values of a few statuses.
// The clock lists are node-based: a clock built in a frame is drawn from its
// own vertices after the windows are done, so it must not move meanwhile.
#include "gamestate/CCooltimer.h"

#include <cstdint>
#include <list>
#include <vector>

// One cooldown of the game state's list. The shortcut-bar and quick-slot
// clocks of a record join it with those windows.
struct CooldownRecord {
    CooldownRecord() = default;
    CooldownRecord(int32_t skill, int32_t end, int32_t totalMs) : skillId(skill), endTime(end), total(totalMs) {}

    int32_t skillId = 0;
    int32_t endTime = 0;  // client ms
    int32_t total = 0;    // ms
    std::list<CCooltimer> shortcutClocks;
    std::list<CCooltimer> quickSlotClocks;
};

// A skill icon the shortcut bar or the quick-slot window shows, as each
// lists them when it draws: a cooldown clock is placed over it.
struct SkillIconSlot {
    int32_t skillId = 0;
    int x = 0, y = 0, size = 0;
    int slot = 0;  // the window's own slot number
};

// The shortcut bar's clocks stand over their icons at (16 + 29 column,
// 4 + 33 row): the slot a clock covers, from its place.
int BarClockSlot(const CCooltimer& clock);
// A cool-down runs until its end time (client ms; the clock wraps).
bool CooldownRunning(const CooldownRecord& record, uint32_t now);
// Drops the ended cool-downs with their clocks; the windows call it before
// they draw, never while fans may be queued.
void PruneCooldowns(uint32_t now);
// Whether a cool-down covers a skill's icon: its own, the common one (577)
// every skill but the homunculus's, the companions' shared one (9999)
// theirs.
bool CooldownCovers(int32_t cooldownId, int32_t skillId);
// Gives every icon the cool-down covers that has no clock in the list yet a
// dark clock counting from the record's start; answers how many were made.
int AddSlotClocks(const CooldownRecord& record, const std::vector<SkillIconSlot>& icons,
                     std::list<CCooltimer>& clocks);

struct StatusNoticeValues {
    int32_t status260 = 0;
    uint32_t status373Time = 0;  // system ms when status 373 last came
    int32_t status373Value = 0;
};
