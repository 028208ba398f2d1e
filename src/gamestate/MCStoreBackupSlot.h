#pragma once
// The place of the merchant-store backup in the game state. The backup
// belongs to the content managers above the game state, so they attach it at
// start-up; it ends with the game state.
#include <memory>

class GameStateAttachment {
public:
    virtual ~GameStateAttachment() = default;
};

using MCStoreBackupSlot = std::unique_ptr<GameStateAttachment>;
