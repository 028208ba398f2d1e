#pragma once
// Item change and broadcast notices: "!rates" announces the practice world's
// rates, "!temper" refines the speaker's blade one step (the changed record to
// the speaker, the refine announcement to the map), "!drop" lays a tonic on
// the ground beside the speaker (one per player: a second moves it).
#include "PracticeScenarioWords.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tal::practice {

inline constexpr uint16_t kRatesOld = 0x08CB;
inline constexpr uint16_t kRates = 0x097B;
inline constexpr uint16_t kItemChanged = 0x0B13;
inline constexpr uint16_t kBagItemChanged = 0x0AB9;
inline constexpr uint16_t kGroundItem = 0x0ADD;
inline constexpr uint16_t kRefineNews = 0x0ADA;
inline constexpr uint8_t kMostTemper = 10;
// Ground items of this server: above every actor id, one per account.
inline constexpr uint32_t kGroundItemBase = 0x40000000;
inline constexpr uint32_t kDroppedTonic = 11701;

ScenarioReply Rates(ScenarioPlayer& player, ScenarioMemory&, const std::string&);
ScenarioReply Temper(ScenarioPlayer& player, ScenarioMemory&, const std::string&);
ScenarioReply DropTonic(ScenarioPlayer& player, ScenarioMemory&, const std::string&);

// The first equipment of the bag that is a weapon; null without one.
tal::net::ListItem* FindBlade(PracticeItems& items);
// One refine more of the item; false when it is at the most.
bool RaiseRefine(tal::net::ListItem& item);
// The changed record of an item: 0x0B13 for a worn one, else 0x0AB9.
std::vector<uint8_t> BuildChangedItem(const tal::net::ListItem& item);
std::vector<uint8_t> BuildRefineNews(const std::string& name, uint32_t itemId, uint8_t refine, bool success);

}  // namespace tal::practice
