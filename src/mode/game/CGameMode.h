#pragma once
// The in-map game mode. Least seam for the game mode: the companion commands
// that the timed jobs send, the current world and the current map name.
#include "app/CMode.h"

#include <string>

class CConnection;
class CWorld;

class CGameMode : public CMode {
public:
    static constexpr uint16_t kHomunCommandPacket = 0x022D;
    static constexpr uint16_t kPetCommandPacket = 0x01A1;

    explicit CGameMode(CConnection& connection) : connection_(connection) {}

    // 184: sends the homunculus command with arg1. 150: sends the pet command
    // with arg1, or prints message 591 with the food's name when the pet's
    // food is not in the inventory. Other messages do nothing yet. Answers 0.
    int SendMsg(int message, int arg1, int arg2, int arg3, int arg4);

    std::string GetMapName() const { return mapName; }

    CWorld* world = nullptr;  // null while no map is loaded
    std::string mapName;      // the world file name, such as "frost.rsw"
    // Stand-ins for the game state's inventory until it exists.
    std::string petFoodName;
    bool petFoodInInventory = false;

private:
    CConnection& connection_;
};
