#pragma once
// What the quest windows share: their picture folder, their window ids and
// the activation request the list and the overlay both send.
#include "ui/framework/UIBitmapCache.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tal::quest {

inline constexpr int kQuestWindowId = 321;
inline constexpr int kQuestDetailWindowId = 322;
inline constexpr int kQuestDisplayWindowId = 204;
// Rebuild the lists (quest window) or the hunt lines (detail window).
inline constexpr int kMsgQuestRefresh = 23;
inline constexpr int kMsgQuestTab = 22;
inline constexpr uint16_t kQuestActivationId = 0x02B6;

inline std::string QuestPicture(const std::string& file) { return TAL_UI_FOLDER "renew_questui\\" + file; }

// 0x02B6: the quest id and 1 to activate, 0 to deactivate.
std::vector<uint8_t> BuildQuestActivation(uint32_t questId, bool activate);
void SendQuestActivation(uint32_t questId, bool activate);

}  // namespace tal::quest
