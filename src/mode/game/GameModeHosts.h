#pragma once
// The game mode's part of the script and game-state hosts: the chat-command
// toggles, the greeting's whispers, the status display and the requests the
// game state hands up. They extend the shell's hosts, which install them.
// Main thread only.
#include "3dlib/ScreenQuads.h"
#include "app/ShellHosts.h"

#include <cstdint>

namespace tal {

class GameModeLuaHost : public ShellLuaHost {
public:
    int GetCmdOnOffValue(const std::string& command) override;
    void SetCmdOnOff(const std::string& command, int value) override;
};

class GameModeStateHost : public ShellGameStateHost {
public:
    bool IsMinEffectOn() override;
    bool IsMonsterSnapOnNoSkill() override;
    void RefreshStatusDisplay() override;
    void SetChatText(const std::string& text) override;
    void WhisperGreeting(const std::string& name) override;
    void RequestStatUp(int statCode, int amount) override;
    void RequestFriendDeletion(uint32_t accountId, uint32_t characterId) override;
    std::string GetActorName(uint32_t actorId) override;
};

// The ground grid's camera and ground: the game mode's view and the
// attribute grid of its world.
class GameModeGroundGrid : public GroundGridSource {
public:
    const Matrix* ViewMatrix() const override;
    bool GroundHeight(float x, float z, float& height) const override;
};

// The texture cache's size of a ".bik" texture: the frame size of that
// movie among the current game mode's world's videos, opened on first use.
bool GameModeVideoSize(const char* name, uint32_t& width, uint32_t& height);

}  // namespace tal
